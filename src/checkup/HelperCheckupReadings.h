#pragma once

#include "checkup/CheckupProbes.h"
#include "checkup/ProbeError.h"
#include "base/Dates.h"
#include "privileged/CheckupReadings.h"

#include <chrono>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The helper's root-only readings, asked for once and shared by the checks
// of one run: the first check to ask waits for the helper's answer and the
// others of the next half minute read the same one. Each section comes back
// as a reading or the probe error its state stands for.
class HelperCheckupReadings {
public:
    // One call of the helper's "checkupReadings" operation.
    using Fetch = std::function<std::expected<CheckupReadings, std::string>()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kReuse{30};

    explicit HelperCheckupReadings(Fetch fetch, Clock clock = {});

    // The product's: the installed helper over its socket, 60 s at most.
    static std::shared_ptr<HelperCheckupReadings> system();

    std::expected<bool, ProbeError> firewallIsOn();
    std::expected<CheckupProbes::ListeningReading, ProbeError> listeners();
    // Failing when any drive under "/" says so.
    std::expected<bool, ProbeError> driveFailing();
    std::expected<std::int64_t, ProbeError> snapshotCount();
    std::expected<std::vector<Date>, ProbeError> crashRecords();

    // The error a section that is not read stands for.
    static ProbeError errorOf(const HelperSection& section);

private:
    std::expected<CheckupReadings, ProbeError> readings();

    Fetch fetch_;
    Clock clock_;
    std::mutex mutex_;
    std::optional<std::pair<std::chrono::steady_clock::time_point, std::expected<CheckupReadings, ProbeError>>> held_;
};

}  // namespace vantry
