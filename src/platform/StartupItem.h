#pragma once

#include <string>

namespace vantry {

// One launchd job property list, or on Linux one systemd unit file.
struct StartupItem {
    // Which launchd folder the plist lives in (the unit's folder on Linux).
    enum class Kind {
        userAgent,    // ~/Library/LaunchAgents (~/.config/systemd/user)
        globalAgent,  // /Library/LaunchAgents
        daemon,       // /Library/LaunchDaemons (/etc/systemd/system)
    };

    std::string id;
    std::string label;
    std::string program;
    std::string path;
    Kind kind = Kind::userAgent;
    bool enabled = false;  // the job is not disabled in launchd; changes in place
    // A unit's state as `systemctl is-enabled` says it ("enabled", "masked",
    // "static"…), or as its files show it where systemctl does not answer;
    // "" for a launchd property list.
    std::string state;

    friend bool operator==(const StartupItem&, const StartupItem&) = default;
};

}  // namespace vantry
