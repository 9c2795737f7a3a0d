/*
 * Separates the ground a widget publishes for its content from the one it stands on itself, by
 * reading and rewriting the widget's own environment overrides.
 */
#include "ui/views/PublishedGround.h"

#include "ui/views/KitEnvironment.h"

#include <QWidget>

namespace vantry {

ViewEnvironment PublishedGround::surroundings(const QWidget* widget) {
    EnvironmentOverrides own = KitEnvironment::overridesOf(widget);
    // Left in place, the widget would take its own ground for the one around it.
    own.cardGround.reset();
    const ViewEnvironment around =
        widget->parentWidget() ? KitEnvironment::of(widget->parentWidget()) : KitEnvironment::shared().base();
    return own.appliedTo(around);
}

void PublishedGround::publish(QWidget* widget, const Rgba& ground) {
    EnvironmentOverrides overrides = KitEnvironment::overridesOf(widget);
    if (overrides.cardGround == ground) return;
    overrides.cardGround = ground;
    KitEnvironment::setOverrides(widget, overrides);
}

}  // namespace vantry
