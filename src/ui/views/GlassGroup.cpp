/*
 * Holds content and a spacing value, and works out the card look from the current environment
 * whenever it is asked, storing none.
 */
#include "ui/views/GlassGroup.h"

#include "ui/views/KitEnvironment.h"

namespace vantry {

GlassGroup::GlassGroup(double spacing, QWidget* parent) : SurfaceContainer(parent), spacing_(spacing) {}

GlassLooks::Look GlassGroup::look() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return GlassLooks::card(environment.cardStyle, environment.reduceTransparency);
}

}  // namespace vantry
