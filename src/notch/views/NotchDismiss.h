#pragma once

#include "model/WidgetGround.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>

#include <functional>

namespace vantry {

class MotionScope;

// The small round close button at the top-right corner of the panel's card:
// an "xmark" on a faint disc, 24 square. Invisible and inert until the card
// reveals it (the pointer is over the panel and no move is under way); a
// click waves the panel away. Hovering darkens the disc (0.09 to 0.16) and
// brings the glyph to full ink; showing, hiding and hovering ease over
// 0.12 s, at once under Reduce Motion. Read as "Close".
class NotchDismiss : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr int kSide = 24;

    NotchDismiss(std::function<void()> action, WidgetGround ground = WidgetGround::ink, QWidget* parent = nullptr);

    void setRevealed(bool revealed);
    bool revealed() const { return revealed_; }
    bool hovering() const { return hovering_; }
    // What is drawn now (the reveal's opacity already applied to neither).
    QColor discColor() const;
    QColor glyphColor() const;
    double drawnOpacity() const;

    QSize sizeHint() const override { return {kSide, kSide}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return tr("Close"); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);

    std::function<void()> action_;
    WidgetGround ground_;
    bool revealed_ = false;
    bool hovering_ = false;
    MotionScope* reveal_;
    MotionScope* hover_;
};

}  // namespace vantry
