#pragma once

#include "privileged/CheckupReadings.h"

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace vantry {

// What the helper reads as root for this computer (its "checkupReadings"
// operation: firewall, listeners, drive health, snapshots, crash records),
// one call shared by every reader for 30 s, so the Checkup and Disk's System
// Data say the same of the same snapshots. Blocking: call it away from the
// main thread. The error says why the helper did not answer.
class HelperReadings {
public:
    using Fetch = std::function<std::expected<CheckupReadings, std::string>()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kReuse{30};

    explicit HelperReadings(Fetch fetch, Clock clock = {});

    // The installed helper over its socket, 60 s at most.
    static std::shared_ptr<HelperReadings> system();

    std::expected<CheckupReadings, std::string> read();

private:
    Fetch fetch_;
    Clock clock_;
    std::mutex mutex_;
    std::optional<std::pair<std::chrono::steady_clock::time_point, std::expected<CheckupReadings, std::string>>> held_;
};

}  // namespace vantry
