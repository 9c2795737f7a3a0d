#pragma once

#include "platform/Log.h"
#include "platform/ProcessControl.h"
#include "platform/StoreFile.h"

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vantry {

// The one place the app stops and continues other processes. Every process it
// stopped is remembered on disk with its start time, so nothing stays frozen
// after a quit, a crash or a sleep, and a pid that now names another process
// is never continued. Synchronous; callable from any thread.
class SuspensionManager {
public:
    // pid -> start time (clock ticks since boot, as ProcessToken holds it).
    using Registry = std::map<pid_t, std::uint64_t>;

    struct ReconcileSummary {
        long resumed = 0;
        long stale = 0;
        friend bool operator==(const ReconcileSummary&, const ReconcileSummary&) = default;
    };

    // The registry file is "suspended-processes.json" in the app's data folder.
    // What a previous run left there is read at once and kept in every write
    // until the launch reconcile has dealt with it, so a pause made before the
    // reconcile never drops the entries of a run that crashed.
    SuspensionManager();
    explicit SuspensionManager(std::string storePath);

    static std::string defaultStorePath();

    // Stops the process and records it. The start time is read (or, when the
    // caller took the pid from a snapshot, compared with the one it saw)
    // before the stop signal, so a process whose identity cannot be proven is
    // never stopped. pid < 2 and the app's own processes are refused.
    std::expected<void, SignalRefusal> suspend(pid_t pid, std::optional<std::uint64_t> expectedStartTime = {});

    // Forgets the pid and continues it. The continue signal goes only to the
    // process that was recorded (or that the caller saw); a pid that now names
    // another process is left alone. True when continued or already gone.
    bool resume(pid_t pid, std::optional<std::uint64_t> expectedStartTime = {});

    // Empties the registry and continues every recorded process that is still
    // the same process (an entry of the last run only while it is still
    // stopped). Runs on quit, on sleep and for "resume everything".
    void resumeAll();

    // The app is quitting: nothing is stopped any more. A stop still under
    // way on another thread is undone at once rather than left behind, so
    // with resumeAll nothing stays stopped after the app has gone.
    void endPausing();

    // At launch: continues what the previous run left stopped (only a process
    // with the recorded start time that is still stopped), then rewrites the
    // file with what this run has paused so far.
    ReconcileSummary reconcileAtLaunch();

    // Drops the entries of processes that have ended. A pid missing from the
    // scan is dropped only when its pid is free or names another process, so
    // an empty scan after a failed table read forgets nothing.
    void pruneExited(const std::set<pid_t>& livePids);

    // What this run has paused (the last run's entries are not included).
    Registry paused() const;
    const std::string& storePath() const { return storePath_; }

    // The file's form: one compact JSON object, pid in decimal -> start time.
    static std::string encode(const Registry& registry);
    // Nothing when the text is not such an object (a value that is not an
    // unsigned integer spoils the whole file); member names that are not
    // 32-bit decimal integers are skipped.
    static std::optional<Registry> decode(std::string_view text);

private:
    void persistLocked();
    Registry loadStored();

    mutable std::mutex lock_;
    Registry paused_;
    Registry stored_;  // left by the last run, not yet reconciled
    bool pausingEnded_ = false;
    std::string storePath_;
    Log log_{"suspension"};
    StoreFile file_;
};

}  // namespace vantry
