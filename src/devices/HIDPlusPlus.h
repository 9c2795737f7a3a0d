#pragma once

#include "platform/HidrawDevices.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What asking one device for its battery over HID++ gave.
struct HIDPlusPlusOutcome {
    enum class Kind { percent, openFailed, notPermitted, unsupported, noResponse };
    Kind kind = Kind::noResponse;
    int value = 0;  // the percent, or the open error

    static HIDPlusPlusOutcome fromOpenError(int error);
    // The case name, with the code in parentheses for openFailed.
    std::string description() const;
    friend bool operator==(const HIDPlusPlusOutcome&, const HIDPlusPlusOutcome&) = default;
};

// Asks one HID++ 2.0 device for its battery: the root feature for the
// index of the unified battery feature (0x1004), else of the battery level
// feature (0x1000), then that feature for the level. Each request waits up to
// `timeoutSeconds` for its reply, checked every 50 ms; an error reply ends
// the wait at once. Blocking; one read per session.
class HIDPlusPlusSession {
public:
    using Report = std::array<std::uint8_t, 20>;

    HIDPlusPlusSession(HIDReportChannel& channel, double timeoutSeconds);

    HIDPlusPlusOutcome readBattery();
    std::optional<Report> request(std::uint8_t featureIndex, std::uint8_t function,
                                  const std::vector<std::uint8_t>& parameters);

    // A report as stored: the report id put in front when it is missing,
    // padded with zeros or cut to 20 bytes.
    static Report stored(const std::vector<std::uint8_t>& raw);
    static Report requestReport(std::uint8_t featureIndex, std::uint8_t function,
                                const std::vector<std::uint8_t>& parameters);

private:
    HIDReportChannel& channel_;
    double timeout_;
    std::vector<Report> responses_;
};

}  // namespace vantry
