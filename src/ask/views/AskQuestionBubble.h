#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// The owner's question at the head of a turn: the text as asked, in a
// "surface-fill" bubble (radius 18, hairline edge, at least 38 high, 16 on
// either side) at the trailing edge, kept at least 24 from the leading edge.
// A long question wraps and the bubble grows downwards. Read as one
// element: "You asked: <question>".
class AskQuestionBubble : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit AskQuestionBubble(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Where the bubble sits at a width.
    QRectF bubbleRect(int width) const;

    static constexpr int kMinHeight = 38;
    static constexpr int kSidePadding = 16;
    static constexpr int kLeadingGap = 24;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;
    QString text_;
};

}  // namespace vantry
