#pragma once

#include "ui/views/VantryButtonStyle.h"

#include <QAbstractButton>

namespace vantry {

class MotionScope;

// A button drawn in the app's button style. Its label is either its text
// (callout, "ink-body", padded 8 by 4) or a content widget (a row of icon and
// texts) laid out inside it; subclasses that draw their own label override
// `paintLabel`. The wash lies over the label; hover changes fade with the
// hover ease (at once when the desktop reduces motion), press changes with
// the tap ease (none under Reduce Motion). Its text is also what assistive
// technology reads, so a button with a content label still sets it (or an
// accessible name).
class VantryButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit VantryButton(const VantryButtonStyle& style = {}, QWidget* parent = nullptr);

    // The widget becomes the label (the button takes ownership).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    const VantryButtonStyle& buttonStyle() const { return style_; }
    // A button whose label stands on a plate of its own draws the wash
    // under the label (a filled plate then hides it); text labels have it over.
    void setWashUnderLabel(bool under);
    bool washUnderLabel() const { return washUnderLabel_; }
    bool isHovering() const { return hovering_; }
    double washOpacity() const;
    double pressScale() const;

    QSize sizeHint() const override;
    // What its content can give up (a declared cut), else its whole label.
    QSize minimumSizeHint() const override;

protected:
    virtual void paintLabel(QPainter& painter, const QRectF& rect);
    // Where the label is drawn, before the press scale.
    QRectF labelRect() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);
    void refreshPressed();
    void applyContentScale();

    VantryButtonStyle style_;
    QWidget* content_ = nullptr;
    QWidget* overlay_ = nullptr;
    bool washUnderLabel_ = false;
    bool hovering_ = false;
    bool pressed_ = false;
    MotionScope* wash_;
    MotionScope* scale_;
};

}  // namespace vantry
