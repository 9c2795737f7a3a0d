#pragma once

#include <string>

namespace vantry {

// One launchd job property list.
struct StartupItem {
    // Which launchd folder the plist lives in.
    enum class Kind {
        userAgent,    // ~/Library/LaunchAgents
        globalAgent,  // /Library/LaunchAgents
        daemon,       // /Library/LaunchDaemons
    };

    std::string id;
    std::string label;
    std::string program;
    std::string path;
    Kind kind = Kind::userAgent;
    bool enabled = false;  // the job is not disabled in launchd; changes in place
};

}  // namespace vantry
