#pragma once

#include "model/AwakeConfig.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The child that holds Keep Awake and what it holds, for one start. The
// child lives as long as Keep Awake: `sleep <seconds>` for a timed one,
// `tail --pid=<app> -f /dev/null` otherwise (it ends with the app). With
// the desktop portal the app holds the inhibition itself while the child
// runs; without it the child runs under logind's `systemd-inhibit`, which
// holds idle and sleep as long as it lives.
struct KeepAwakePlan {
    std::string program;
    std::vector<std::string> arguments;
    std::optional<Date> until;
    // The portal's Inhibit flags (4 suspend, 8 idle); 0 when logind holds it.
    unsigned portalFlags = 0;
    friend bool operator==(const KeepAwakePlan&, const KeepAwakePlan&) = default;

    static constexpr unsigned kSuspend = 4;
    static constexpr unsigned kIdle = 8;

    // `now` is read once by the caller; a timed end is at least one second away.
    static KeepAwakePlan make(const AwakeConfig& config, Date now, const icu::Calendar& calendar, pid_t appPid,
                              bool portal);
};

}  // namespace vantry
