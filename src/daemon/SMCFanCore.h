#pragma once

#include "daemon/FanHandBackRecord.h"
#include "privileged/FanCapability.h"

#include <cstdint>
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
// - other chips: pwmN_enable (1 manual) and fanN_target (speed) where the
//   chip has it, else pwmN (duty 0..255, the fan's maximum speed standing for
//   full duty).
// Minimum, maximum and present speeds are fanN_min, fanN_max, fanN_input. A
// forced target is clamped to the maximum and raised to the forced floor.
// There is no unlock key on Linux, so a refused mode write is final.
//
// Other programs drive fans on Linux too (fancontrol and the like), so the
// daemon hands back only what it forced: before forcing a fan it records the
// fan (its chip's device and channel), the mode it had and the mode written,
// in the hand-back record; handing back puts a recorded fan's mode back only
// while the fan still has the mode the daemon wrote (a later change is
// someone else's), and never touches a fan it did not record. A fan that
// cannot be recorded is not forced.
//
// Not thread-safe: every call runs under the engine's lock.
class SMCFanCore {
public:
    // What a hand-back did.
    struct HandBack {
        int restored = 0;    // fans put back to the mode they had
        int leftAlone = 0;   // recorded fans whose mode someone else changed since
    };

    // Absent when the root cannot be opened (no fan access at all).
    static std::optional<SMCFanCore> open(std::string hwmonRoot, std::string recordPath);

    // A forced fan never runs below this: the board's minimum when it is
    // above 0, else a safe share of the maximum (a fan whose minimum reads 0
    // would otherwise be stopped while it is held).
    static constexpr double kFloorShare = 0.3;
    static std::int64_t forcedFloor(std::int64_t minimum, std::int64_t maximum);

    // The fan's folder and number as the log names it ("<root>/hwmon2/fan1").
    std::optional<std::string> fanPath(std::int64_t index) const;

    std::vector<FanCapability> capabilities();
    FanAnswer setFan(std::int64_t index, bool manual, std::int64_t targetRPM);
    // Hands back every fan the daemon forced; always success.
    FanAnswer resetAllToAuto();
    HandBack handBackForced();

private:
    SMCFanCore(std::string root, std::string recordPath) : root_(std::move(root)), record_(std::move(recordPath)) {}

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
    // The chip's device as the record names it.
    std::string deviceOf(const Fan& fan) const;
    // Puts one recorded fan back; `failed` when the write was refused (the
    // entry is kept for a later hand-back).
    enum class Restore { restored, leftAlone, failed };
    Restore restore(const Fan& fan, const ForcedFan& entry);

    std::string root_;
    FanHandBackRecord record_;
};

}  // namespace vantry::daemon
