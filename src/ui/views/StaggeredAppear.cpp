/*
 * Plays a one-time entrance on a widget, started by its first Show event, or at once if it is
 * already visible when attached. An event filter owned by the widget does the watching, and a
 * dynamic property on the widget records the arrival for hasArrived().
 */
#include "ui/views/StaggeredAppear.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"

#include <QEvent>
#include <QWidget>

namespace vantry {

namespace {

constexpr const char* kArrived = "vantry.arrived";

class Arrival : public QObject {
public:
    Arrival(QWidget* widget, int index) : QObject(widget), index_(index) {
        widget->installEventFilter(this);
        if (widget->isVisible()) arrive(widget);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) arrive(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void arrive(QWidget* widget) {
        if (widget->property(kArrived).toBool()) return;
        // Set before the Reduce Motion check, so a widget shown without animation also counts as
        // arrived and stays still on later showings.
        widget->setProperty(kArrived, true);
        if (KitEnvironment::of(widget).reduceMotion) return;
        MotionEffect* effect = MotionEffect::on(widget);
        if (!effect) return;
        // The start look is applied at once, so the item waits out its delay unseen: index 2 holds
        // for 0.11 s.
        effect->setLook({0, QPointF(0, 6), 1});
        effect->animateTo({}, tokens::settleSpring.delayed(StaggeredAppear::delay(index_)));
    }

    int index_;
};

}  // namespace

void StaggeredAppear::attach(QWidget* widget, int index) {
    new Arrival(widget, index);
}

bool StaggeredAppear::hasArrived(const QWidget* widget) {
    return widget->property(kArrived).toBool();
}

}  // namespace vantry
