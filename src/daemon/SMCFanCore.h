#pragma once

#include "privileged/FanCapability.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantry::daemon {

// (success, the user's error text)
using FanAnswer = std::pair<bool, std::optional<std::string>>;

// The daemon's only contact with the fans: the hwmon attribute files under a
// root folder ("/sys/class/hwmon"). Fans are the fanN_input files of every
// hwmonM chip, in chip order and then fan order; fan i of the protocol is the
// i-th of them.
//
// A fan is forced through its mode file and driven through its target file:
// - the Apple SMC driver (applesmc): fanN_manual (1 forced, 0 automatic) and
//   fanN_output (target speed);
// - other chips: pwmN_enable (1 manual; the value it had before is what
//   automatic means for that fan, 2 when unknown) and fanN_target (speed)
//   where the chip has it, else pwmN (duty 0..255, the fan's maximum speed
//   standing for full duty).
// Minimum, maximum and present speeds are fanN_min, fanN_max, fanN_input.
// There is no unlock key on Linux, so a refused mode write is final.
//
// Not thread-safe: every call runs under the engine's lock.
class SMCFanCore {
public:
    // Absent when the root cannot be opened (no fan access at all).
    static std::optional<SMCFanCore> open(std::string hwmonRoot);

    std::vector<FanCapability> capabilities();
    FanAnswer setFan(std::int64_t index, bool manual, std::int64_t targetRPM);
    FanAnswer resetAllToAuto();

private:
    explicit SMCFanCore(std::string root) : root_(std::move(root)) {}

    enum class ModeKind { none, appleSMC, pwm };
    struct Fan {
        std::string chip;  // "hwmon2"
        int number = 0;    // N of fanN_*
    };

    std::vector<Fan> fans() const;
    std::optional<std::string> read(const Fan& fan, const std::string& attribute) const;
    std::optional<std::int64_t> readNumber(const Fan& fan, const std::string& attribute) const;
    bool write(const Fan& fan, const std::string& attribute, const std::string& value) const;

    ModeKind modeKind(const Fan& fan) const;
    std::string modeAttribute(const Fan& fan, ModeKind kind) const;
    std::optional<std::string> targetAttribute(const Fan& fan, ModeKind kind) const;
    bool isManual(const Fan& fan, ModeKind kind) const;
    FanCapability capability(std::int64_t index, const Fan& fan) const;
    void rememberAutomatic(const Fan& fan);
    FanAnswer setAutomatic(const Fan& fan, ModeKind kind);

    std::string root_;
    // pwmN_enable values from before the daemon forced a fan, per "chip/N".
    std::map<std::string, std::string> automaticEnable_;
};

}  // namespace vantry::daemon
