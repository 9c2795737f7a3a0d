#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vantry {

// What this process itself just moved or deleted, so that watchers of the
// application folders do not take the app's own removals for the user's.
// The removal funnel and the uninstaller note each path they change (the
// old place and, for a move, the new one); a note holds for five seconds on
// the monotonic clock. Process-wide; thread-safe.
class OwnFileChanges {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kHold{5};

    static void note(const std::string& path, Clock::time_point at = Clock::now());
    // True for a noted path and for anything inside one, while the note holds.
    static bool isOwn(std::string_view path, Clock::time_point at = Clock::now());
    static void resetForTesting();
};

}  // namespace vantry
