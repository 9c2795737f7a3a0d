/*
 * Groups per-process byte counters by app and derives rates from two consecutive folds. `fold`
 * compares the given counters with `prev_` and `prevTime_`, asks `appIdentity` for each pid's app
 * key, sums the pids that share a key, then stores the counters as the next baseline.
 * `currentCounters` takes no lock of its own, so waiting for the source does not hold up the other
 * methods. Folds need whole counter maps in time order, because a pid absent from one fold is
 * treated as new in the next.
 */
#include "network/NetworkUsageScanner.h"

#include "base/PathText.h"
#include "base/Text.h"

#include <algorithm>
#include <set>

namespace vantry {

NetworkUsageScanner::NetworkUsageScanner(std::shared_ptr<NstatNetworkSource> nstat) : nstat_(std::move(nstat)) {}

void NetworkUsageScanner::setEverythingElseName(std::string name) {
    std::lock_guard lock(mutex_);
    everythingElse_ = std::move(name);
}

NetworkUsageScanner::CounterMap NetworkUsageScanner::currentCounters() {
    CounterMap counters;
    if (!nstat_ || !nstat_->live()) return counters;
    for (const auto& [pid, bytes] : nstat_->snapshot()) counters[pid] = {bytes.rx, bytes.tx, bytes.localRx, bytes.localTx};
    return counters;
}

NetworkUsageScanner::Identity NetworkUsageScanner::appIdentity(const TrackedProcess* process,
                                                               const ProcessAppLookup& desktopApp) const {
    const Identity unidentified{kUnidentifiedAppKey, everythingElse_, std::nullopt};
    if (!process) return unidentified;
    if (desktopApp) {
        // A result without a bundle path or a name is ignored, and the executable path decides
        // instead.
        if (auto app = desktopApp(*process); app && !app->bundlePath.empty() && !app->name.empty())
            return {app->bundlePath, app->name, app->bundlePath};
    }
    const std::string& path = process->executablePath;
    if (path.empty()) return unidentified;
    if (const auto at = path.find(".app/"); at != std::string::npos) {
        // The 4 keeps ".app" and drops the slash. The first match wins, so "/opt/A.app/x/B.app/y"
        // gives "/opt/A.app" and the name "A".
        const std::string bundle = path.substr(0, at + 4);
        std::string name = lastPathComponent(bundle);
        name.resize(name.size() - 4);
        if (name.empty()) return unidentified;
        return {bundle, name, bundle};
    }
    std::string name = lastPathComponent(path);
    if (name.empty()) return unidentified;
    return {path, name, std::nullopt};
}

bool NetworkUsageScanner::hasReading() const {
    std::lock_guard lock(mutex_);
    return prevTime_.has_value();
}

std::vector<AppBandwidth> NetworkUsageScanner::fold(const CounterMap& counters, const ProcessSnapshot* snapshot,
                                                    Date now, const ProcessAppLookup& desktopApp,
                                                    const LoneProcessRead& readMissing) {
    struct Acc {
        std::string name;
        std::optional<std::string> bundlePath;
        std::optional<SpawnerKind> kind;
        std::set<std::int32_t> pids;
        double down = 0;
        double up = 0;
        std::uint64_t totalDown = 0;
        std::uint64_t totalUp = 0;
        std::uint64_t localDown = 0;
        std::uint64_t localUp = 0;
    };
    // Both callbacks run with the lock held, so they must not call a method here that takes it.
    std::lock_guard lock(mutex_);
    // Without a previous time, or with a clock that stood still or went back, no rate is measured,
    // but the totals are still summed.
    const double dt = prevTime_ ? std::chrono::duration<double>(now - *prevTime_).count() : 0;
    std::map<std::string, Acc> accumulators;
    std::map<std::int32_t, TrackedProcess> readNow;  // processes born since the snapshot
    for (const auto& [pid, current] : counters) {
        double down = 0;
        double up = 0;
        if (dt > 0) {
            // From 2000 to 5000 bytes over 2 s is 1500 per second. Each direction is judged alone,
            // so a receive counter that went back leaves the send rate standing.
            if (const auto before = prev_.find(pid); before != prev_.end()) {
                // A counter that went backwards measures nothing this time.
                if (current.inB >= before->second.inB) down = static_cast<double>(current.inB - before->second.inB) / dt;
                if (current.outB >= before->second.outB) up = static_cast<double>(current.outB - before->second.outB) / dt;
            } else {
                // First seen since the last reading: all of it flowed since.
                down = static_cast<double>(current.inB) / dt;
                up = static_cast<double>(current.outB) / dt;
            }
        }
        const TrackedProcess* process = snapshot ? snapshot->process(pid) : nullptr;
        if (!process && readMissing) {
            // `readNow` owns the process, so the pointer stays valid after `lone` goes out of
            // scope.
            if (auto lone = readMissing(pid)) process = &readNow.insert_or_assign(pid, std::move(*lone)).first->second;
        }
        Identity identity = appIdentity(process, desktopApp);
        std::optional<SpawnerKind> kind;
        if (identity.key != kUnidentifiedAppKey && process) kind = process->spawner.kind;
        auto [entry, added] = accumulators.try_emplace(identity.key);
        Acc& acc = entry->second;
        // Counters come in pid order, so the app's lowest pid sets its name, path and kind.
        if (added) {
            acc.name = std::move(identity.name);
            acc.bundlePath = std::move(identity.bundlePath);
            acc.kind = kind;
        }
        acc.pids.insert(pid);
        acc.down += down;
        acc.up += up;
        acc.totalDown += current.inB;  // unsigned: wraps
        acc.totalUp += current.outB;
        acc.localDown += current.localInB;
        acc.localUp += current.localOutB;
    }
    // Replaced whole, not merged, and only after the loop has read the old values.
    prev_ = counters;
    prevTime_ = now;

    std::vector<AppBandwidth> apps;
    for (auto& [key, acc] : accumulators) {
        AppBandwidth app{key, std::move(acc.name), std::move(acc.bundlePath), acc.kind,
                         std::vector<std::int32_t>(acc.pids.begin(), acc.pids.end()),
                         acc.down, acc.up, acc.totalDown, acc.totalUp, acc.localDown, acc.localUp};
        if (app.totalDownBytes + app.totalUpBytes == 0 && !(app.downBps + app.upBps > 0)) continue;
        apps.push_back(std::move(app));
    }
    // Equal rates, as on a first fold, fall back to total bytes; full ties stay in key order.
    std::stable_sort(apps.begin(), apps.end(), [](const AppBandwidth& a, const AppBandwidth& b) {
        const double rateA = a.downBps + a.upBps;
        const double rateB = b.downBps + b.upBps;
        if (rateA != rateB) return rateA > rateB;
        return a.totalDownBytes + a.totalUpBytes > b.totalDownBytes + b.totalUpBytes;
    });
    return apps;
}

}  // namespace vantry
