/*
 * Keeps the traffic history in memory and saves it from a background thread. Global ticks feed
 * three series of growing coarseness, app ticks feed per-day totals, and both credit only what
 * happened since the previous tick. lock_ guards the history and writerLock_ guards the queue of
 * snapshots; where both are needed, lock_ is taken first. The writer thread takes only
 * writerLock_, which lets flush() wait for it while holding lock_. Of the series, only the hour
 * one is saved; the live and minute series start empty with each store.
 */
#include "network/NetworkHistoryStore.h"

#include "base/Text.h"
#include "platform/OwnFolders.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vantry {

namespace {

double secondsOf(Date date) { return secondsSinceReferenceDate(date); }

// Rates that are negative or not numbers move nothing.
double bytesOver(double rate, double interval) { return rate >= 0 ? rate * interval : 0; }

// The first bucket starting at or after `cutoff`.
std::vector<NetBucket>::const_iterator firstFrom(const std::vector<NetBucket>& series, double cutoff) {
    // A binary search, so the series must be ordered by start.
    return std::lower_bound(series.begin(), series.end(), cutoff,
                            [](const NetBucket& bucket, double value) { return bucket.start < value; });
}

void addTo(std::vector<NetBucket>& series, double start, double interval, double down, double up,
           std::size_t keep) {
    // Exact comparison of doubles works here because starts are floored to whole minutes or hours.
    // Only the last bucket is looked at, as time normally moves forward.
    if (!series.empty() && series.back().start == start) {
        series.back().seconds += interval;
        series.back().downBytes += down;
        series.back().upBytes += up;
        return;
    }
    // Makes room before the push so that the series ends at exactly `keep`. With keep 5, a series
    // of 5 loses one bucket and a longer one of 8 loses four; both hold 5 afterwards.
    if (series.size() >= keep) series.erase(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(series.size() - keep + 1));
    series.push_back({start, interval, down, up});
}

// A day key read as a number; a key that is not one counts as 0.
std::int64_t dayOf(const std::string& key) {
    return wholeNumber<std::int64_t>(key).value_or(0);
}

// Unlike dayOf, tells a key that is no number apart from day 0, so that appTotals can skip it.
std::optional<std::int64_t> numericDay(const std::string& key) {
    return wholeNumber<std::int64_t>(key);
}

}  // namespace

std::string NetworkHistoryStore::defaultPath() { return applicationSupportFolder() + "/network-history.json"; }

NetworkHistoryStore::NetworkHistoryStore(std::string path, std::string everythingElse)
    : everythingElse_(std::move(everythingElse)), file_(std::move(path), Log("network")) {
    if (auto bytes = file_.load()) {
        if (auto decoded = NetworkHistoryFile::decode(*bytes)) {
            hour_ = std::move(decoded->hour);
            appDays_ = NetworkHistoryFile::normalised(decoded->appDays, everythingElse_);
            // If folding changed anything, the tidied history counts as unsaved and goes out with
            // the next save.
            dirty_ = appDays_ != decoded->appDays;
        } else {
            // Kept for whoever wants it back; the history starts afresh.
            file_.setAside(AsideReason::damaged, "could not be decoded");
        }
    }
    // Started last, once the history is loaded, so the file is not read and written at the same
    // time.
    writer_ = std::thread([this] { writeLoop(); });
}

NetworkHistoryStore::~NetworkHistoryStore() {
    {
        std::lock_guard lock(writerLock_);
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    writerWake_.notify_all();
    // The writer finishes a queued snapshot before it returns, and a thread must be joined before
    // it is destroyed. Changes that were not yet queued are not written here; flush() queues them.
    writer_.join();
}

void NetworkHistoryStore::setEverythingElseName(std::string name) {
    std::lock_guard lock(lock_);
    // Applies to entries made from now on; days already recorded keep the name they have until
    // their entry is rebuilt.
    everythingElse_ = std::move(name);
}

void NetworkHistoryStore::recordGlobal(Date at, double downBps, double upBps) {
    std::lock_guard lock(lock_);
    const double now = secondsOf(at);
    if (!lastGlobalAt_) {
        lastGlobalAt_ = now;
        return;
    }
    const double interval = now - *lastGlobalAt_;
    // A clock that stood still or went back, or a pause longer than kMaxGap, gives no usable
    // interval: the tick credits nothing and becomes the new starting point. The rates of one
    // moment would say little about a long sleep.
    if (!(interval > 0 && interval <= kMaxGap)) {
        lastGlobalAt_ = now;
        return;
    }
    const double down = bytesOver(downBps, interval);
    const double up = bytesOver(upBps, interval);
    // Live slices start at the previous tick, whereas minute and hour buckets are chosen by the
    // current one. Ticks at 118 and 121 seconds give a live slice starting at 118 and put all 3
    // seconds into the minute bucket of 120.
    live_.push_back({*lastGlobalAt_, interval, down, up});
    live_.erase(live_.begin(), live_.begin() + (firstFrom(live_, now - kLiveKeepSeconds) - live_.cbegin()));
    addTo(minute_, std::floor(now / 60) * 60, interval, down, up, kMinuteKeep);
    addTo(hour_, std::floor(now / 3600) * 3600, interval, down, up, kHourKeep);
    dirty_ = true;
    saveIfDue(now);
    lastGlobalAt_ = now;
}

void NetworkHistoryStore::recordApps(const std::vector<AppBandwidth>& apps, Date at) {
    std::lock_guard lock(lock_);
    const double now = secondsOf(at);
    // Each app's cumulative counters as this tick read them; the next tick
    // credits what they grew by.
    std::map<std::string, Totals> totals;
    for (const AppBandwidth& app : apps) {
        const bool unidentified = isUnidentifiedApp(app.id, app.name);
        // All unidentified rows share one sum, so bytes moving from one such row to another do not
        // look like new traffic.
        Totals& sum = totals[unidentified ? kUnidentifiedAppKey : app.id];
        sum.down += app.totalDownBytes;  // unsigned: wraps as the counters do
        sum.up += app.totalUpBytes;
        sum.localDown += app.localDownBytes;
        sum.localUp += app.localUpBytes;
    }
    // The negated test also catches a clock that went back.
    const bool baseline = !lastAppsAt_ || !(now - *lastAppsAt_ > 0 && now - *lastAppsAt_ <= kMaxGap);
    std::map<std::string, Totals> before = std::move(lastAppTotals_);
    // Copied, not moved, because the loop below removes each key from totals as it is credited.
    lastAppTotals_ = totals;
    lastAppsAt_ = now;
    // The first tick (and one after a gap) only sets where counting starts.
    if (baseline) return;
    // What a counter grew by; one that went back (a socket gone, an inode
    // reused) restarts from zero and credits nothing this time.
    auto grown = [](std::uint64_t current, std::uint64_t previous) -> double {
        return current >= previous ? static_cast<double>(current - previous) : 0;
    };
    const std::int64_t today = dayNumber(now);
    // A working copy: it is extended and capped here, then put back whole.
    auto day = appDays_[std::to_string(today)];
    for (const AppBandwidth& app : apps) {
        const bool unidentified = isUnidentifiedApp(app.id, app.name);
        const std::string key = unidentified ? kUnidentifiedAppKey : app.id;
        const auto current = totals.find(key);
        if (current == totals.end()) continue;
        // An app not seen last tick started since: all of its bytes are new.
        const Totals previous = before.contains(key) ? before.at(key) : Totals{};
        const Totals& now = current->second;
        const double down = grown(now.down, previous.down);
        const double up = grown(now.up, previous.up);
        // Local growth is held to the growth of the whole, so an entry's local share cannot exceed
        // its total even when just one of the two counters restarted.
        const double localDown = std::min(down, grown(now.localDown, previous.localDown));
        const double localUp = std::min(up, grown(now.localUp, previous.localUp));
        totals.erase(current);  // several rows under "unidentified" count once
        if (down == 0 && up == 0) continue;
        // Name and path come from the current tick and replace those recorded earlier today; the
        // bytes are then added up.
        AppDayEntry entry{unidentified ? everythingElse_ : app.name, unidentified ? std::nullopt : app.bundlePath,
                          down, up, localDown, localUp};
        if (auto found = day.find(key); found != day.end()) {
            entry.down += found->second.down;
            entry.up += found->second.up;
            entry.localDown += found->second.localDown;
            entry.localUp += found->second.localUp;
        }
        day[key] = std::move(entry);
    }
    // Runs on every tick, so the day never grows past its limit in the stored history. An app
    // already folded into the rest starts a new entry if it moves bytes again.
    cap(day, everythingElse_);
    appDays_[std::to_string(today)] = std::move(day);
    // The day exactly kAppDaysKeep back is still kept. A key that is not a number counts as day 0
    // and so goes as soon as the cutoff is above 0.
    std::erase_if(appDays_, [&](const auto& entry) { return dayOf(entry.first) < today - kAppDaysKeep; });
    dirty_ = true;
}

void NetworkHistoryStore::cap(std::map<std::string, AppDayEntry>& apps, const std::string& everythingElse) {
    if (apps.size() <= kAppDaysMaxEntries) return;
    std::vector<std::pair<std::string, AppDayEntry>> ordered(apps.begin(), apps.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.second.down + a.second.up > b.second.down + b.second.up;
    });
    AppDayEntry rest{everythingElse, std::nullopt, 0, 0};
    std::map<std::string, AppDayEntry> kept;
    for (std::size_t index = 0; index < ordered.size(); ++index) {
        auto& [key, entry] = ordered[index];
        // One place is reserved for the folded rest. With a limit of 4 and six identified apps,
        // the three largest stay and the other three are summed under "unidentified". An existing
        // unidentified entry is always folded, however large it is, so its bytes are not lost when
        // that key is set below.
        if (index < kAppDaysMaxEntries - 1 && key != kUnidentifiedAppKey) {
            kept.emplace(std::move(key), std::move(entry));
        } else {
            rest.down += entry.down;
            rest.up += entry.up;
            rest.localDown += entry.localDown;
            rest.localUp += entry.localUp;
        }
    }
    kept[kUnidentifiedAppKey] = std::move(rest);
    apps = std::move(kept);
}

std::vector<NetBucket> NetworkHistoryStore::series(NetRange range, Date now) const {
    std::lock_guard lock(lock_);
    // Five minutes read the live slices, an hour or a day the minute buckets, a week or a month
    // the hour buckets. A bucket that began before the window is left out entirely, even if part
    // of it falls inside.
    const std::vector<NetBucket>& chosen =
        range == NetRange::fiveMin ? live_ : (range == NetRange::hour || range == NetRange::day) ? minute_ : hour_;
    return {firstFrom(chosen, secondsOf(now) - windowSeconds(range)), chosen.cend()};
}

std::vector<AppUsageTotal> NetworkHistoryStore::appTotals(NetRange range, Date now) const {
    std::lock_guard lock(lock_);
    // App traffic is stored by day, so a range widens to every whole day it touches. At noon on
    // day 100, the 24-hour range starts at noon on day 99 and sums days 99 and 100 in full, while
    // the five-minute range sums all of day 100.
    const std::int64_t cutoff = dayNumber(secondsOf(now) - windowSeconds(range));
    std::map<std::string, AppUsageTotal> totals;
    for (const auto& [key, apps] : appDays_) {
        const auto day = numericDay(key);
        if (!day || *day < cutoff) continue;
        for (const auto& [app, entry] : apps) {
            AppUsageTotal& total = totals[app];
            total.id = app;
            total.name = entry.name;
            total.bundlePath = entry.bundlePath;
            total.downBytes += entry.down;
            total.upBytes += entry.up;
            total.localDownBytes += entry.localDown;
            total.localUpBytes += entry.localUp;
        }
    }
    std::vector<AppUsageTotal> list;
    list.reserve(totals.size());
    for (auto& [key, total] : totals) list.push_back(std::move(total));
    std::stable_sort(list.begin(), list.end(), [](const AppUsageTotal& a, const AppUsageTotal& b) {
        return a.downBytes + a.upBytes > b.downBytes + b.upBytes;
    });
    return list;
}

void NetworkHistoryStore::saveIfDue(double at) {
    // Expects lock_ to be held. The first call finds no earlier save and goes straight on.
    if (lastSaveAt_ && at - *lastSaveAt_ < kSaveInterval) return;
    lastSaveAt_ = at;
    if (!dirty_) return;
    dirty_ = false;
    scheduleSave();
}

std::uint64_t NetworkHistoryStore::scheduleSave() {
    std::lock_guard writer(writerLock_);
    const std::uint64_t number = ++scheduled_;
    // The snapshot is a copy, so the writer can encode it while new ticks change the history. The
    // caller must hold lock_ for the copy to be consistent.
    pending_.emplace_back(number, NetworkHistoryFile{hour_, appDays_});
    writerWake_.notify_all();
    return number;
}

void NetworkHistoryStore::flush() {
    std::lock_guard lock(lock_);
    if (!dirty_) return;
    dirty_ = false;
    const std::uint64_t number = scheduleSave();
    std::unique_lock writer(writerLock_);
    // Waiting releases writerLock_ but not lock_, so recording and reading pause until the
    // snapshot is dealt with. An older snapshot finishing first does not end the wait, as its
    // number is lower.
    writerDone_.wait(writer, [&] { return written_ >= number; });
}

void NetworkHistoryStore::writeLoop() {
    std::unique_lock writer(writerLock_);
    for (;;) {
        writerWake_.wait(writer, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, and everything written
        // Only the newest snapshot is worth writing.
        auto [number, snapshot] = std::move(pending_.back());
        pending_.clear();
        // Encoding and disk work run unlocked, so a slow disk does not hold up a tick that queues
        // the next snapshot.
        writer.unlock();
        if (auto text = snapshot.encode()) {
            const std::string folder = std::filesystem::path(file_.path()).parent_path().string();
            makeFolders(folder);
            // A failed write leaves the previous file; the next change writes again.
            file_.write(*text);
        }
        writer.lock();
        // Advances even if encoding or writing failed, otherwise flush() would wait forever. It
        // therefore tells that a snapshot was handled, not that it reached the disk.
        written_ = number;
        writerDone_.notify_all();
    }
}

std::vector<NetBucket> NetworkHistoryStore::liveSeries() const {
    std::lock_guard lock(lock_);
    return live_;
}

std::vector<NetBucket> NetworkHistoryStore::minuteSeries() const {
    std::lock_guard lock(lock_);
    return minute_;
}

std::vector<NetBucket> NetworkHistoryStore::hourSeries() const {
    std::lock_guard lock(lock_);
    return hour_;
}

AppDays NetworkHistoryStore::appDays() const {
    std::lock_guard lock(lock_);
    return appDays_;
}

bool NetworkHistoryStore::dirty() const {
    std::lock_guard lock(lock_);
    return dirty_;
}

std::uint64_t NetworkHistoryStore::savesDone() const {
    std::lock_guard writer(writerLock_);
    // The number of the newest snapshot handled; it jumps ahead when older ones were dropped in
    // its favour.
    return written_;
}

}  // namespace vantry
