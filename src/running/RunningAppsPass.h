#pragma once

#include "running/AppBentoHeadline.h"
#include "running/AppBentoScope.h"
#include "running/AppTile.h"
#include "system/AwakeDay.h"
#include "system/SleepAssertions.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The claims of the apps holding the computer awake: for each app, the
// longest held of the sleep holders among its pids whose kind keeps the
// computer awake (`SleepAssertions::preventingKinds`; the first of equal ones),
// `since` = now - held. Nothing before the holders are read.
std::map<std::string, AppBentoEvidence::AwakeClaim> awakeClaims(
    const std::vector<RunningApp>& apps, const std::optional<std::vector<SleepAssertions::Holder>>& holders, Date now);

// Today's awake share per holder id: 24 slots, each hour's share set (not
// added); hours outside 0..23 are skipped. Empty before the history is read.
std::map<std::string, std::vector<double>> awakeHours(const std::optional<std::vector<AwakeHour>>& hours);

// The bundle paths of the apps with a pid among the audio pids.
std::set<std::string> playingApps(const std::vector<RunningApp>& apps, const std::set<std::int32_t>& audioPids);

// Whether an app's name holds the search text, trimmed, case folded; an
// empty (or blank) search keeps every name.
bool nameMatchesSearch(const std::string& name, const std::string& search);

// One drawing of the running-apps page: every app's tile, the tiles shown
// (narrowed by scope and search, then arranged while the user selects), and
// the headline and ledger of every app.
struct SelectedAppRecord {
    std::string id;
    std::string name;
    std::string bundlePath;
    bool pausable = false;
    friend bool operator==(const SelectedAppRecord&, const SelectedAppRecord&) = default;
};

struct RunningAppsPass {
    std::vector<AppTile> all;
    std::vector<AppTile> tiles;
    AppBentoHeadline headline;
    AppBentoLedger ledger;

    // `arrange` puts the shown tiles in the selection's pinned order (the
    // identity when absent).
    static RunningAppsPass compute(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                   RunningReading reading, AppBentoScope scope, const std::string& search, Date now,
                                   const icu::Calendar& calendar,
                                   const std::function<std::vector<AppTile>(std::vector<AppTile>)>& arrange = {});

    // The shown tiles' ids in order.
    std::vector<std::string> ids() const;
    // Of the shown tiles whose ids are in the set, in tile order.
    std::vector<SelectedAppRecord> selectedApps(const std::set<std::string>& ids) const;
    std::vector<ProcessToken> pausableProcesses(const std::set<std::string>& ids) const;
    std::vector<RunningApp> apps(const std::set<std::string>& ids) const;
    // The paused processes of every app, shown or not (so resuming them all
    // reaches apps the scope or the search hides).
    std::vector<ProcessToken> pausedProcesses() const;
};

}  // namespace vantry
