#include "ui/CapacitySegment.h"

namespace vantry {

std::string CapacitySegment::tooltip() const {
    return label + " \u00B7 " + value;
}

std::string CapacitySegment::summary(const std::vector<CapacitySegment>& segments) {
    std::string text;
    for (const CapacitySegment& segment : segments) {
        if (!(segment.weight > 0)) continue;
        if (!text.empty()) text += ", ";
        text += segment.label + " " + segment.value;
    }
    return text;
}

}  // namespace vantry
