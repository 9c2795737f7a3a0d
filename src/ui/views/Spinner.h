#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

class KitAnimation;
class WindowVisibilityWatcher;

// The kit's one indeterminate progress spinner: a short arc (0.28 of the
// circle) over a faint track, turning clockwise once every 0.9 s. It turns
// only while it can be seen and Reduce Motion is off; otherwise it stands
// still from twelve o'clock.
class Spinner : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // The platform's control sizes: mini 10, small 16, regular 32 pixels.
    enum class Size { mini, small, regular };

    explicit Spinner(Size size = Size::small, QWidget* parent = nullptr);

    void setTint(const Color& tint);
    void setTrack(const Color& track);

    bool isTurning() const;
    // The arc's start, degrees clockwise from twelve o'clock.
    double angle() const;

    static int side(Size size);

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshTurning(bool visible);

    Size size_;
    Color tint_;
    Color track_;
    KitAnimation* turn_;
    WindowVisibilityWatcher* watcher_;
};

}  // namespace vantry
