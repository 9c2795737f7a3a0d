#pragma once

#include "platform/DesktopSession.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantry {

// What the scan knows of the desktop session it runs in.
struct SessionFacts {
    // The processes that hold the session together (display server, window
    // manager, panels, bus...).
    std::vector<SessionAnchor> anchors;
    // This app's own process: its ancestors (the terminal and shell it was
    // started from, the session's launcher) and the leader of its session.
    std::optional<std::int32_t> self;
    std::optional<std::int32_t> selfSessionLeader;

    // The session of this process, read afresh at most once a minute.
    static SessionFacts ofThisProcess();
};

// The processes of the session itself, never the user's to pause or quit:
// every anchor; the ancestors of the display server, the window manager, the
// login sessions' leaders and this app (and the leader of this app's
// session with its ancestors); the direct children of the session bus (its
// activated services); and the processes whose control group is one of the
// session's (`inSessionGroup`). `parents` maps each pid of the table to its
// parent. Pids below 2 are never members.
std::unordered_set<std::int32_t> sessionMembers(const SessionFacts& facts,
                                                const std::unordered_map<std::int32_t, std::int32_t>& parents,
                                                const std::unordered_set<std::int32_t>& inSessionGroup);

}  // namespace vantry
