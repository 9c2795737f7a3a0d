#pragma once

#include "base/Dates.h"
#include "network/AppBandwidth.h"
#include "network/NstatNetworkSource.h"
#include "processes/AppUsageGathering.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Turns cumulative per-process byte counters into per-app rates and totals.
// Each scan takes the counters of every process that used the network (the
// kernel source while it is live, else nothing), folds the processes into
// apps and measures bytes per second against the previous scan; the list
// comes busiest first.
//
// A process belongs to the desktop application decision 13 names for it (its
// app scope or the entry whose Exec= it runs; key and bundle path: the entry
// file), else to the outermost ".app" bundle around its executable, else to
// its executable; a pid the process snapshot lacks is read on its own, and
// goes to "unidentified" ("Everything else") only when that read fails.
//
// Thread-safe. `currentCounters` blocks (up to the source's deadline) and
// runs off the main thread; `fold` is quick.
class NetworkUsageScanner {
public:
    struct Counters {
        std::uint64_t inB = 0;
        std::uint64_t outB = 0;
        // Of those, the bytes of connections within this computer.
        std::uint64_t localInB = 0;
        std::uint64_t localOutB = 0;
        friend bool operator==(const Counters&, const Counters&) = default;
    };
    using CounterMap = std::map<std::int32_t, Counters>;

    // No source (sock_diag could not be opened) measures nothing.
    explicit NetworkUsageScanner(std::shared_ptr<NstatNetworkSource> nstat);

    CounterMap currentCounters();

    // A process the snapshot lacks, read on its own (nothing: it has ended).
    using LoneProcessRead = std::function<std::optional<TrackedProcess>(std::int32_t pid)>;

    // One scan over counters gathered at `now`: updates the previous
    // counters and time. A process the previous reading lacked moved all its
    // bytes since then (its sockets were not open at that reading), so its
    // rate is its total over the time between the two. A pid the snapshot lacks (a process born since the
    // last process scan) is read on the spot through `readMissing`, so its
    // bytes are its app's from the first tick; only one that cannot be read
    // goes to "unidentified".
    std::vector<AppBandwidth> fold(const CounterMap& counters, const ProcessSnapshot* snapshot, Date now,
                                   const ProcessAppLookup& desktopApp = {}, const LoneProcessRead& readMissing = {});

    std::vector<AppBandwidth> scan(const ProcessSnapshot* snapshot, Date now, const ProcessAppLookup& desktopApp = {},
                                   const LoneProcessRead& readMissing = {}) {
        return fold(currentCounters(), snapshot, now, desktopApp, readMissing);
    }

    // Whether a reading was folded already: the next fold measures rates. A
    // first fold is the baseline alone; its rates say nothing.
    bool hasReading() const;

    // The name shown for "unidentified" (the app sets its translation).
    void setEverythingElseName(std::string name);

    struct Identity {
        std::string key;
        std::string name;
        std::optional<std::string> bundlePath;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    // The app of one process (nullptr: a process the snapshot lacks).
    Identity appIdentity(const TrackedProcess* process, const ProcessAppLookup& desktopApp) const;

    const std::shared_ptr<NstatNetworkSource>& source() const { return nstat_; }

private:
    std::shared_ptr<NstatNetworkSource> nstat_;
    mutable std::mutex mutex_;
    CounterMap prev_;
    std::optional<Date> prevTime_;
    std::string everythingElse_ = "Everything else";
};

}  // namespace vantry
