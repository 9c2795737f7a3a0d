#pragma once

#include "base/Dates.h"
#include "network/AppBandwidth.h"
#include "network/NetHistoryRecords.h"
#include "network/NetworkHistoryFile.h"
#include "platform/StoreFile.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantry {

// The traffic history of this computer: the machine's bytes down and up over
// time (live samples, clock minutes and UTC hours) and each app's bytes per
// UTC day. The machine's rates become bytes by the time since the previous
// sample; an app's bytes are what its cumulative counters grew by since the
// previous app tick (an app new since then counts all of its bytes; a counter
// that went back counts nothing and restarts there), its bytes between this
// computer's own addresses kept apart as local. A first sample, or one more
// than 30 s after the previous (a pause, a sleep, a clock that went back),
// only sets where counting starts.
//
// The hour series and the app days survive restarts in
// "network-history.json" (NetworkHistoryFile) in the app's data folder
// (0700), written 0600 and atomically: at the first recorded machine sample,
// then at most every 120 s, and by `flush` at quit and sleep. All writes go
// through one serial writer, so the newest snapshot is the one left on disk;
// `flush` waits for it. A damaged file is kept aside, never overwritten.
//
// One non-recursive lock guards everything and is held for the whole of each
// operation; safe from any thread.
class NetworkHistoryStore {
public:
    // Loads the file at `path`.
    explicit NetworkHistoryStore(std::string path = defaultPath(),
                                 std::string everythingElse = "Everything else");
    ~NetworkHistoryStore();
    NetworkHistoryStore(const NetworkHistoryStore&) = delete;
    NetworkHistoryStore& operator=(const NetworkHistoryStore&) = delete;

    // <data folder>/network-history.json
    static std::string defaultPath();

    void recordGlobal(Date at, double downBps, double upBps);
    void recordApps(const std::vector<AppBandwidth>& apps, Date at);

    // The range's series (live, minute or hour) from `now` minus its window.
    std::vector<NetBucket> series(NetRange range, Date now) const;
    // Per app over the range's days, largest first.
    std::vector<AppUsageTotal> appTotals(NetRange range, Date now) const;

    // Writes now if anything changed since the last save, and waits for it.
    void flush();

    // The name "unidentified" is written with (the app's translation).
    void setEverythingElseName(std::string name);

    // What is held, for tests.
    std::vector<NetBucket> liveSeries() const;
    std::vector<NetBucket> minuteSeries() const;
    std::vector<NetBucket> hourSeries() const;
    AppDays appDays() const;
    bool dirty() const;
    // Saves the writer has finished (written or failed).
    std::uint64_t savesDone() const;

    static constexpr double kLiveKeepSeconds = 900;
    static constexpr std::size_t kMinuteKeep = 1500;
    static constexpr std::size_t kHourKeep = 2400;
    static constexpr std::int64_t kAppDaysKeep = 90;
    static constexpr std::size_t kAppDaysMaxEntries = 200;
    static constexpr double kSaveInterval = 120;
    static constexpr double kMaxGap = 30;

private:
    // Holding the lock: hands a copy of the data to the writer.
    std::uint64_t scheduleSave();
    void saveIfDue(double at);
    void writeLoop();
    static void cap(std::map<std::string, AppDayEntry>& apps, const std::string& everythingElse);

    mutable std::mutex lock_;
    std::vector<NetBucket> live_;
    std::vector<NetBucket> minute_;
    std::vector<NetBucket> hour_;
    AppDays appDays_;
    std::optional<double> lastGlobalAt_;
    std::optional<double> lastAppsAt_;
    // Each app's cumulative counters at the last app tick.
    struct Totals {
        std::uint64_t down = 0;
        std::uint64_t up = 0;
        std::uint64_t localDown = 0;
        std::uint64_t localUp = 0;
    };
    std::map<std::string, Totals> lastAppTotals_;
    std::optional<double> lastSaveAt_;
    bool dirty_ = false;
    std::string everythingElse_;

    // The writer: its own lock, never taken with `lock_` released in between.
    StoreFile file_;
    mutable std::mutex writerLock_;
    std::condition_variable writerWake_;
    std::condition_variable writerDone_;
    std::deque<std::pair<std::uint64_t, NetworkHistoryFile>> pending_;
    std::uint64_t scheduled_ = 0;
    std::uint64_t written_ = 0;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace vantry
