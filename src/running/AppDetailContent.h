#pragma once

#include "platform/ProcessControl.h"
#include "processes/AppUsageGathering.h"
#include "processes/ProcessSnapshot.h"
#include "running/AppStanding.h"

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// One running app condensed from the latest scan for its detail sheet: the
// processes that count for the app (`owningApp`; the session's own
// processes never do), taken together.
struct AppReading {
    std::string name;
    std::string bundlePath;
    double residentGB = 0;
    double cpuPct = 0;
    bool cpuSampled = false;  // every process carries a processor sample
    int helpers = 0;          // processes, the main one included
    std::int64_t idleSeconds = 0;  // the smallest among them
    bool isPaused = false;
    bool canPause = false;
    std::vector<std::int32_t> allPids;
    std::vector<std::int32_t> pausablePids;
    std::vector<std::int32_t> quittablePids;  // what the user may end (isUserPausable), paused or not
    std::vector<std::int32_t> pausedPids;
    std::vector<std::uint64_t> startTimes;  // of `allPids`, as the scan read them

    // The processes of these pids as the scan saw them (pid and start time).
    std::vector<ProcessToken> tokens(const std::vector<std::int32_t>& pids) const;

    // Nothing without a snapshot or without a process of the app in it.
    static std::optional<AppReading> gather(const std::string& bundlePath, const std::optional<ProcessSnapshot>& snapshot,
                                            const std::set<std::int32_t>& suspended,
                                            const ProcessAppLookup& desktopApp = {}, std::uint32_t userID = ::getuid());
    friend bool operator==(const AppReading&, const AppReading&) = default;
};

// What the detail sheet says about one app: an eyebrow, the title, a
// headline, three or four readings, the actions on offer with what each
// will do, a paragraph about the situation and where the numbers come from.
struct AppDetailContent {
    struct Reading {
        std::string label;
        std::string value;
        std::string detail;
        std::optional<AppStanding> standing;
        std::optional<int> count;
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    struct Action {
        enum class Kind { resume, pause, quit };
        Kind kind;
        std::string label;
        std::string outcome;
        friend bool operator==(const Action&, const Action&) = default;
    };

    std::string eyebrow;
    std::string title;
    std::string headline;
    std::vector<Reading> readings;
    std::vector<Action> actions;
    std::string about;
    std::string provenance;

    // The processor standing is used only for a sampled reading.
    static AppDetailContent compose(const AppReading& reading, const std::optional<AppStanding>& memory,
                                    const std::optional<AppStanding>& processor);
    friend bool operator==(const AppDetailContent&, const AppDetailContent&) = default;
};

// "1st", "2nd"... in the sentence language; the plain number when it has no
// ordinal form.
std::string ordinalText(int value);

}  // namespace vantry
