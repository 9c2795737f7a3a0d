#pragma once

#include "ui/Rgba.h"
#include "ui/ViewEnvironment.h"

class QWidget;

namespace vantry {

// For surfaces that are the ground of their content (cards, floating
// panels, bars, a screen's ground): what lies around the surface, and the
// publishing of the colour its content stands on. A surface republishes
// when `KitEnvironment::changedFor` an event.
struct PublishedGround {
    // The widget's environment without the ground it publishes itself.
    static ViewEnvironment surroundings(const QWidget* widget);

    // Makes `ground` (opaque) the ground of the widget's content; does
    // nothing when it already is.
    static void publish(QWidget* widget, const Rgba& ground);
};

}  // namespace vantry
