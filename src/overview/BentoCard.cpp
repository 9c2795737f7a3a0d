#include "overview/BentoCard.h"

namespace vantry {

WidgetTone BentoCard::tone() const {
    if (reading.needsYou) return WidgetTone::amber;
    if (reading.isGain) return WidgetTone::green;
    if (reading.isNeutral) return WidgetTone::neutral;
    return ownTone(reading.widget);
}

}  // namespace vantry
