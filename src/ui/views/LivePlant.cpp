#include "ui/views/LivePlant.h"

#include <cstdlib>
#include <string>

namespace vantry::LivePlant {

bool planted(std::string_view fault) {
    static const std::string named = [] {
        const char* probe = std::getenv(kProbeVariable);
        const char* plant = std::getenv(kVariable);
        return probe && *probe && plant ? std::string(plant) : std::string();
    }();
    return !named.empty() && named == fault;
}

}  // namespace vantry::LivePlant
