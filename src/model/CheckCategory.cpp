#include "model/CheckCategory.h"

namespace vantry {

std::string_view checkCategoryTitle(CheckCategory category) {
    switch (category) {
        case CheckCategory::driveHealth: return "Drive health";
        case CheckCategory::battery: return "Battery";
        case CheckCategory::thermal: return "Heat & cooling";
        case CheckCategory::memory: return "Memory";
        case CheckCategory::startup: return "Startup apps & services";
        case CheckCategory::security: return "Security";
        case CheckCategory::stability: return "Stability";
        case CheckCategory::storage: return "Storage & maintenance";
        case CheckCategory::network: return "Network";
    }
    return {};
}

}  // namespace vantry
