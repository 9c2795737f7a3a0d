#include "helper/LocalSnapshots.h"

#include "helper/HelperReadings.h"
#include "platform/Log.h"

#include <limits>

namespace vantry::LocalSnapshots {

std::optional<int> count(HelperReadings& readings) {
    auto read = readings.read();
    if (!read) {
        static const Log log("disk");
        log.info("local snapshots are not counted: {}", pub(read.error()));
        return std::nullopt;
    }
    const auto& section = read->snapshots;
    if (section.state == HelperSection::State::absent) return 0;
    if (section.state != HelperSection::State::read) return std::nullopt;
    if (section.count < 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(section.count, std::numeric_limits<int>::max()));
}

}  // namespace vantry::LocalSnapshots
