#pragma once

#include <QWidget>

#include <string>

class QStackedLayout;

namespace vantry {

class KitText;

// What a page shows in place of content it cannot show: a symbol, a title,
// a description and, when given, one action widget under them, centred.
// The texts are plain text.
class ContentUnavailableView : public QWidget {
    Q_OBJECT
public:
    ContentUnavailableView(const std::string& symbol, const QString& title, const QString& description,
                           QWidget* action = nullptr, QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }
    KitText* title() const { return title_; }
    KitText* description() const { return description_; }
    QWidget* action() const { return action_; }

    static constexpr int kSymbolSize = 40;

    // Puts `next` (null: none) over the content of `overlay` (stacking all)
    // in place of `shown`, and points `shown` at it. A face that comes or goes
    // fades with the transaction open now, at once outside one; a face taking
    // another's place swaps at once.
    static void replaceOver(QStackedLayout* overlay, ContentUnavailableView*& shown, ContentUnavailableView* next);

private:
    std::string symbol_;
    KitText* title_;
    KitText* description_;
    QWidget* action_;
};

}  // namespace vantry
