#include "model/Prediction.h"

#include <fmt/format.h>

#include <cmath>

namespace vantry {

std::string approximateMinutesText(double minutes) {
    if (std::isnan(minutes) || minutes == INFINITY) return "a while";
    if (minutes < 1) return "under a minute";
    return fmt::format("about {:.0f} min", std::round(minutes));
}

}  // namespace vantry
