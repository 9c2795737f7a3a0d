#include "processes/SessionProcesses.h"

#include <unistd.h>

namespace vantry {

SessionFacts SessionFacts::ofThisProcess() {
    // Asking the display and the sockets costs a round trip each: the answer
    // is kept for a minute, which is how long a new panel waits to be known.
    static std::mutex lock;
    static std::optional<std::chrono::steady_clock::time_point> readAt;
    static std::vector<SessionAnchor> anchors;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard guard(lock);
    if (!readAt || now - *readAt >= std::chrono::minutes(1)) {
        anchors = desktopSessionAnchors(SessionPlaces::ofThisProcess());
        readAt = now;
    }
    SessionFacts facts;
    facts.anchors = anchors;
    facts.self = static_cast<std::int32_t>(::getpid());
    if (const pid_t leader = ::getsid(0); leader > 1) facts.selfSessionLeader = static_cast<std::int32_t>(leader);
    return facts;
}

std::unordered_set<std::int32_t> sessionMembers(const SessionFacts& facts,
                                                const std::unordered_map<std::int32_t, std::int32_t>& parents,
                                                const std::unordered_set<std::int32_t>& inSessionGroup) {
    std::unordered_set<std::int32_t> members;
    auto add = [&members](std::int32_t pid) {
        if (pid >= 2) members.insert(pid);
    };
    // The process and every ancestor above it (the walk ends at a pid it met).
    auto withAncestors = [&](std::int32_t pid) {
        std::unordered_set<std::int32_t> walked;
        for (std::int32_t current = pid; current >= 2 && walked.insert(current).second;) {
            add(current);
            auto parent = parents.find(current);
            if (parent == parents.end()) break;
            current = parent->second;
        }
    };

    std::unordered_set<std::int32_t> buses;
    for (const auto& anchor : facts.anchors) {
        switch (anchor.role) {
            case SessionRole::displayServer:
            case SessionRole::windowManager:
            case SessionRole::sessionLeader: withAncestors(anchor.pid); break;
            case SessionRole::sessionBus:
                buses.insert(anchor.pid);
                add(anchor.pid);
                break;
            default: add(anchor.pid); break;
        }
    }
    if (facts.self) {
        // The app itself is not tracked; what it was started from is the session's.
        if (auto parent = parents.find(*facts.self); parent != parents.end()) withAncestors(parent->second);
    }
    if (facts.selfSessionLeader && facts.selfSessionLeader != facts.self) withAncestors(*facts.selfSessionLeader);
    if (!buses.empty()) {
        for (const auto& [pid, parent] : parents)
            if (buses.contains(parent)) add(pid);
    }
    for (std::int32_t pid : inSessionGroup) add(pid);
    return members;
}

}  // namespace vantry
