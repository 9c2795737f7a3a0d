#pragma once

#include "ask/AskTurn.h"
#include "ui/views/VantryButton.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;

namespace vantry {

class AskField;
class AskState;

// One suggested question: caption text in "ink-body" on a "surface-card"
// capsule 24 high with a hairline edge and the kit's hover wash.
class AskSuggestionChip : public VantryButton {
    Q_OBJECT
public:
    explicit AskSuggestionChip(const AskSuggestion& suggestion, QWidget* parent = nullptr);
    const AskSuggestion& suggestion() const { return suggestion_; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;

private:
    AskSuggestion suggestion_;
};

// Asking from the Overview: the Ask field bound to the assistant's composer
// ("Ask about this computer"), and under it a row of suggested questions
// while there are any. Focusing the field warms the model and asks for
// suggestions while the model is ready (focus only otherwise); Return or a
// chip asks through the assistant, which opens the Ask page. `collapse`
// (0...1, kept in range by the host) folds the chip row away as the page
// scrolls: its height (1 − c) × 24 under (1 − c) × 12, its opacity
// 1 − 1.6 c, no clicks at 1. Without the app's services the field and chips
// still show and do nothing.
class AskEntryBand : public QWidget {
    Q_OBJECT
public:
    explicit AskEntryBand(AskState& state, QWidget* parent = nullptr);

    void setCollapse(double collapse);
    double collapse() const { return collapse_; }

    AskField* field() const { return field_; }
    QWidget* chipRow() const { return chips_; }
    std::vector<AskSuggestionChip*> chipButtons() const;

    static constexpr double kRowHeight = 24;
    static constexpr double kRowGap = 12;

private:
    void warmUp();
    void ask(const QString& question);
    void rebuildChips();
    void applyCollapse();

    AskState& state_;
    AskField* field_;
    QWidget* chips_;
    QHBoxLayout* chipLine_;
    double collapse_ = 0;
};

}  // namespace vantry
