#pragma once

#include "base/Dates.h"
#include "clean/CleanDetecting.h"
#include "clean/CleanFinding.h"
#include "clean/CleanKeepList.h"
#include "clean/CleanScanContext.h"
#include "clean/CleanScanProgress.h"
#include "clean/CleanScanSnapshot.h"
#include "processes/ScanDurationEstimate.h"
#include "removal/CleanTarget.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

class ProcessTable;

// Runs one look for cleanable items: sets aside the targets the context
// cannot reach, runs the other detectors a few at a time, drops what the user
// keeps, resolves overlaps and returns one snapshot. It never removes
// anything and never fails: a detector that fails is listed as incomplete
// and the others go on. A stopped look shows nothing and records nothing.
// Nothing of a look stays in the scanner; one scanner may run looks one
// after another from any thread.
class CleanScanner {
public:
    using Durations = std::function<ScanDurationEstimate()>;
    using Record = std::function<void(const std::map<CleanTarget, double>&)>;
    using Progress = std::function<void(const CleanScanProgress&)>;

    // What a look reads of the machine; tests replace it.
    struct Environment {
        std::function<double()> uptime;  // seconds of the monotonic clock
        std::function<Date()> now;       // the wall clock
        std::function<int()> processorCount;

        static Environment system();
    };

    struct DetectorOutcome {
        enum class Failure { cancelled, errored };

        std::size_t index = 0;  // the detector's position in the fleet
        CleanTarget target = CleanTarget::trash;
        std::vector<CleanFinding> findings;  // empty when it failed
        double seconds = 0;
        std::optional<Failure> failure;
    };

    // The findings that survived the keep list, in fleet order as they come
    // in, held once: the byte total is resolved where they lie (and cached
    // until the next insertion), and the resolved findings are handed over at
    // the end, so a look's memory is about one copy of its findings.
    class KeptFindings {
    public:
        struct Chunk {
            std::size_t fleetIndex = 0;
            std::vector<CleanFinding> findings;
        };

        // Takes the outcome's findings; failed outcomes and outcomes left
        // empty by the keep list add nothing.
        void insert(DetectorOutcome&& outcome, const CleanKeepList& keepList);
        // Resolved bytes without purgeable space.
        std::int64_t headlineBytes();
        // The resolved findings in fleet order, moved out; nothing is kept.
        std::vector<CleanFinding> takeResolvedFindings();
        const std::vector<Chunk>& chunks() const { return chunks_; }

    private:
        // Every held finding, in fleet order.
        std::vector<const CleanFinding*> held() const;

        std::vector<Chunk> chunks_;
        std::optional<std::int64_t> headline_;
    };

    CleanScanner(Durations durations, Record record, Environment environment = Environment::system());

    // `progress` is called on the calling thread and must return quickly.
    // The look stops when `stop` is requested.
    CleanScanSnapshot scan(const CleanDetectorFleet& detectors, const CleanScanContext& context,
                           const Progress& progress, std::stop_token stop = {}) const;

    // Detectors at once: 2 under 4 processors, else half of them, at most 6.
    static int width(int processorCount);

    // Targets the context cannot reach: needing Full Disk Access without it,
    // or the privileged helper without it.
    static bool isLocked(CleanTarget target, const CleanScanContext& context);

    // The identifiers of what runs for the user: the bundle identifiers of
    // running app bundles, the desktop ids of running desktop apps, the
    // base names of the user's running programs and the names of the snaps
    // they run from; nothing when none is found. Read from the system's
    // process table, or from `table`.
    static std::optional<std::set<std::string>> runningBundleIDs();
    static std::optional<std::set<std::string>> runningBundleIDs(const ProcessTable& table, uid_t user);

private:
    Durations durations_;
    Record record_;
    Environment environment_;
};

}  // namespace vantry
