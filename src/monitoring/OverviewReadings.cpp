#include "monitoring/OverviewReadings.h"

namespace vantry {

bool awakeReadingDue(const std::optional<Date>& awakeReadAt, Date now, bool inFlight) {
    if (awakeReadAt && now - *awakeReadAt < std::chrono::seconds(300)) return false;
    return !inFlight;
}

}  // namespace vantry
