#pragma once

#include "ask/AskAnswer.h"
#include "ui/views/VantryButton.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace vantry {

class AskEvidenceTile;
class AskReadingLink;
class KitText;

// The answer's action: white semibold text on a "brand-2" capsule 31 high,
// padded 20 on either side, drawn at 0.85 opacity while pressed.
class AskPrimaryButton : public VantryButton {
    Q_OBJECT
public:
    explicit AskPrimaryButton(const QString& title, QWidget* parent = nullptr);
    // 0.85 while pressed, else 1.
    double drawnOpacity() const { return isDown() ? 0.85 : 1.0; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
};

// A wrapping text no wider than `maxWidth` at the leading edge, whose
// height follows the width it is actually set at (a layout asks heights
// for the full width it has).
class AskCappedText : public QWidget {
    Q_OBJECT
public:
    AskCappedText(KitText* text, int maxWidth, QWidget* parent = nullptr);
    KitText* text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KitText* text_;
    int maxWidth_;
};

// The links of a declined answer: one row (24 apart) when it fits the
// width, else a column (8 apart).
class AskLinkFlow : public QWidget {
    Q_OBJECT
public:
    explicit AskLinkFlow(std::vector<AskReadingLink*> links, QWidget* parent = nullptr);
    bool isRow() const { return row_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowWidth() const;
    std::vector<AskReadingLink*> links_;
    bool row_ = true;
};

// One finished answer under its question: the summary (plain, wrapping
// within 760), its evidence (tiles for a measured answer, links for a
// declined one, none for a conversational one), the action button, and the
// provenance line. Opening a reading goes to its page through `navigate`;
// the action goes to the assistant. Without the app's services nothing
// reacts.
class AskAnswerView : public QWidget {
    Q_OBJECT
public:
    AskAnswerView(AskAnswer answer, std::function<void(DesktopSection)> navigate, QWidget* parent = nullptr);

    const AskAnswer& answer() const { return answer_; }
    KitText* summary() const { return summary_; }
    std::vector<AskEvidenceTile*> tiles() const { return tiles_; }
    std::vector<AskReadingLink*> links() const { return links_; }
    AskLinkFlow* linkFlow() const { return flow_; }
    AskPrimaryButton* actionButton() const { return action_; }
    KitText* provenance() const { return provenance_; }

    static constexpr int kTextWidth = 760;

private:
    void open(const AskReading& reading);
    void perform();

    AskAnswer answer_;
    std::function<void(DesktopSection)> navigate_;
    KitText* summary_;
    std::vector<AskEvidenceTile*> tiles_;
    std::vector<AskReadingLink*> links_;
    AskLinkFlow* flow_ = nullptr;
    AskPrimaryButton* action_ = nullptr;
    KitText* provenance_ = nullptr;
};

}  // namespace vantry
