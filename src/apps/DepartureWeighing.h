#pragma once

#include "apps/AppLedgerRecord.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// How the departure watch decides, app by app, that a remembered app has
// left: a missing app waits 20 seconds (on the monotonic clock, so sleep
// does not count), or while a copy of it runs, unless it was seen arriving
// in the Trash. Pure; the apps service logs and acts on the verdicts.
namespace DepartureWeighing {

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds kWindow{20};

struct Pending {
    AppLedgerRecord record;
    Clock::time_point noticedAt;
    bool inTheTrash = false;
    friend bool operator==(const Pending&, const Pending&) = default;
};

// The names of the items that arrived directly inside the Trash folder.
std::set<std::string> trashedNames(const std::set<std::string>& paths, std::string_view trashFolder);

// A trashed item is the bundle when its name is the bundle's name, or the
// name a copy takes ("Foo 2.app", "Foo copy.app", "Foo copy 2.app"), with
// the same extension in any case. (An item whose identifier could be read
// in the Trash matches by identifier too: see Input.trashedBundleIDs.)
bool nameMatchesBundle(std::string_view trashedName, std::string_view bundlePath);

struct Input {
    std::vector<AppLedgerRecord> records;  // the whole ledger
    std::vector<BundleOnDisk> onDisk;
    Clock::time_point now;
    std::set<std::string> running;  // lowercased identifiers
    std::set<std::string> trashedNames;
    // Identifier (lowercased) of each trashed item that could be read.
    std::map<std::string, std::string> trashedBundleIDs;
    std::map<std::string, Pending> pending;  // by ledger key
    std::set<std::string> departedKeys;      // already published as departed
    std::optional<std::string> ownBundleID;
};

enum class WaitReason { stillRunning, window };

struct Verdict {
    std::map<std::string, Pending> pending;
    std::vector<AppLedgerRecord> gone;  // later lastSeen first, then name
    std::vector<std::pair<AppLedgerRecord, std::string>> moved;  // record, new path
    std::vector<AppLedgerRecord> back;  // pending apps back at their path
    std::vector<std::pair<std::string, WaitReason>> startedWaiting;  // names
    std::vector<AppLedgerRecord> waiting;  // surveyed while they wait
};

Verdict weigh(const Input& input);

// When the next weighing is due: the earliest window end of the departures
// that do not wait for their app to stop, plus a quarter second, never
// sooner than half a second; nothing when no such departure waits.
std::optional<Clock::duration> recheckDelay(const std::map<std::string, Pending>& pending, Clock::time_point now,
                                            const std::set<std::string>& running);

std::string_view reasonText(WaitReason reason);

}  // namespace DepartureWeighing
}  // namespace vantry
