#include "clean/CleanRemovalRun.h"

#include "clean/CleanRemovalBatching.h"
#include "clean/CleanLog.h"
#include "files/DirectorySizer.h"
#include "files/ScanScope.h"
#include "platform/Log.h"
#include "platform/UptimeClock.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

namespace vantry {

double CleanRemovalRun::monotonicSeconds() { return static_cast<double>(uptimeNanos()) / 1e9; }

bool CleanRemovalRun::existsWithoutFollowing(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::vector<CleanDisposalOrder>> CleanRemovalRun::batches(const std::vector<CleanDisposalOrder>& orders) {
    std::vector<std::vector<CleanDisposalOrder>> result;
    for (std::size_t start = 0; start < orders.size(); start += kBatchSize) {
        const std::size_t end = std::min(orders.size(), start + kBatchSize);
        result.emplace_back(orders.begin() + static_cast<std::ptrdiff_t>(start),
                            orders.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return result;
}

std::vector<DisposalFunnel::Disposal> CleanRemovalRun::disposeLocally(const std::vector<CleanDisposalOrder>& batch,
                                                                      const CleanStopFlag& stopFlag,
                                                                      const Progress& progress, const Dispose& dispose,
                                                                      const Uptime& uptime) {
    std::vector<DisposalFunnel::Disposal> dispositions;
    dispositions.reserve(batch.size());
    double lastReport = 0;
    std::size_t sinceReport = 0;
    auto report = [&] {
        if (progress) progress(static_cast<int>(dispositions.size()));
        lastReport = uptime();
        sinceReport = 0;
    };
    for (const auto& order : batch) {
        if (stopFlag.isSet()) break;
        dispositions.push_back(dispose(order.request));
        ++sinceReport;
        if (dispositions.size() == 1 || sinceReport >= kBatchSize || uptime() - lastReport >= kProgressInterval) {
            report();
        }
    }
    report();
    return dispositions;
}

std::vector<std::pair<CleanRemovalRun::Target, CleanDisposalOrder>> CleanRemovalRun::tallyBatch(
    const std::vector<CleanDisposalOrder>& orders, const std::vector<DisposalFunnel::Disposal>& dispositions,
    CleanTally& tally) {
    auto escalations = CleanRemovalBatching::trashRetries(orders, dispositions);
    std::set<std::string> escalated;
    for (const auto& [target, order] : escalations) escalated.insert(order.findingID);
    for (std::size_t index = 0; index < orders.size() && index < dispositions.size(); ++index) {
        if (escalated.contains(orders[index].findingID)) continue;
        tally.recordLocal(orders[index], dispositions[index]);
    }
    return escalations;
}

std::map<std::string, std::vector<CleanDisposalOrder>> CleanRemovalRun::ordersByPath(
    const std::vector<CleanDisposalOrder>& orders) {
    std::map<std::string, std::vector<CleanDisposalOrder>> byPath;
    for (const auto& order : orders) byPath[order.request.path].push_back(order);
    return byPath;
}

std::vector<std::string> CleanRemovalRun::screenForHelper(const std::vector<CleanDisposalOrder>& orders, Target target,
                                                          bool approved, const Screen& screen, CleanTally& tally) {
    const auto name = rawValue(target);
    if (!approved) {
        cleanLog().error("daemon batch {} failed: helper not approved", pub(name));
        for (const auto& order : orders) tally.recordFailure(order, CleanFailureReason::needsYourPermission);
        return {};
    }
    auto byPath = ordersByPath(orders);
    std::vector<std::string> paths;
    paths.reserve(orders.size());
    for (const auto& order : orders) paths.push_back(order.request.path);
    auto verdict = screen(paths, target);
    for (const auto& path : verdict.refused) {
        cleanLog().error("daemon batch {} pre-screen refused {}", pub(name), priv(path));
        for (const auto& order : byPath[path]) tally.recordFailure(order, CleanFailureReason::notPermitted);
    }
    return verdict.allowed;
}

PrivilegedRemoval::Verdict CleanRemovalRun::helperPreScreen(const std::vector<std::string>& paths, Target target,
                                                            const DisposalFunnel::Context& funnel) {
    auto verdict = PrivilegedRemoval::screen(paths, target, std::nullopt);
    std::vector<std::string> allowed;
    for (auto& path : verdict.allowed) {
        if (auto held = DisposalFunnel::alwaysProtected(path, funnel)) {
            cleanLog().error("{} is inside or is {}, which no removal takes; the helper is not asked", priv(path),
                             pub(held->name));
            verdict.refused.push_back(std::move(path));
        } else {
            allowed.push_back(std::move(path));
        }
    }
    verdict.allowed = std::move(allowed);
    return verdict;
}

void CleanRemovalRun::settleHelperReply(const std::vector<CleanDisposalOrder>& orders, Target target,
                                        const std::vector<std::string>& allowed, const Reply& reply,
                                        const Exists& exists, CleanTally& tally) {
    const auto name = rawValue(target);
    auto byPath = ordersByPath(orders);
    const std::set<std::string> sent(allowed.begin(), allowed.end());
    // A missing answer does not mean the helper did nothing: a call that
    // timed out may still have removed the item, so what is gone counts.
    auto settleUnanswered = [&](const std::string& path) {
        const bool gone = !exists(path);
        for (const auto& order : byPath[path]) {
            if (gone) {
                tally.recordRemovedAtEstimate(order);
            } else {
                tally.recordFailure(order, CleanFailureReason::noAnswer);
            }
        }
        return gone;
    };
    if (!reply) {
        std::size_t gone = 0;
        for (const auto& path : allowed) gone += settleUnanswered(path) ? 1 : 0;
        cleanLog().error("daemon batch {} got no reply; {} findings failed", pub(name), pub(allowed.size() - gone));
        if (gone > 0) cleanLog().notice("daemon batch {}: {} sent items are gone all the same", pub(name), pub(gone));
        return;
    }
    std::set<std::string> seen;
    for (const auto& result : *reply) {
        if (!sent.contains(result.path) || seen.contains(result.path)) continue;
        seen.insert(result.path);
        bool first = true;
        for (const auto& order : byPath[result.path]) {
            if (result.removed && result.freedBytes) {
                // What the helper read leaving the disk, once per path.
                tally.recordRemovedMeasured(order, first ? *result.freedBytes : 0);
            } else if (result.removed) {
                tally.recordRemovedAtEstimate(order);
            } else {
                tally.recordFailure(order, CleanFailureReason::notPermitted);
                cleanLog().error("daemon refused {} removal: {}", pub(name), pub(result.problem.value_or("unspecified")));
            }
            first = false;
        }
    }
    for (const auto& path : allowed) {
        if (seen.contains(path)) continue;
        cleanLog().error("daemon batch {} never answered about {}", pub(name), priv(path));
        settleUnanswered(path);
    }
}

void CleanRemovalRun::logSpaceCheck(const CleanReceipt& receipt) {
    std::visit(
        [&](const auto& check) {
            using Check = std::decay_t<decltype(check)>;
            if constexpr (std::is_same_v<Check, CleanSpaceCheck::Confirmed>) {
                cleanLog().info("free-space check: the disk moved by {} bytes, which covers the {} claimed",
                                pub(check.deltaBytes), pub(receipt.freedBytes()));
            } else if constexpr (std::is_same_v<Check, CleanSpaceCheck::Short>) {
                cleanLog().notice(
                    "free-space check: the disk moved by {} bytes against {} claimed \u2014 a local snapshot or "
                    "another process writing can both do this; the claim is what was removed, and it stands",
                    pub(check.deltaBytes), pub(check.claimedBytes));
            } else {
                cleanLog().info("free-space check skipped: the volume did not report POSIX free space");
            }
        },
        receipt.spaceCheck().value);
}

std::map<std::string, std::string> CleanRemovalRun::keptAtMounts(const CleanScanSnapshot& looked,
                                                                 const CleanTally& tally) {
    std::set<std::string> kept;
    for (const auto& failure : tally.failures) {
        if (failure.reason == CleanFailureReason::keptMountPoint) kept.insert(failure.findingID);
    }
    std::map<std::string, std::string> paths;
    if (kept.empty()) return paths;
    for (const auto& finding : looked.findings) {
        if (kept.contains(finding.id())) paths.emplace(finding.id(), finding.path);
    }
    return paths;
}

std::map<std::string, std::int64_t> CleanRemovalRun::sizesNow(const std::map<std::string, std::string>& paths) {
    std::vector<std::string> toSize;
    for (const auto& [id, path] : paths) toSize.push_back(path);
    const auto sizes = DirectorySizer::reaches(toSize, ScanScope::current());
    std::map<std::string, std::int64_t> now;
    for (const auto& [id, path] : paths) {
        const auto size = sizes.find(path);
        now[id] = size == sizes.end() ? 0 : size->second.bytes;
    }
    return now;
}

}  // namespace vantry
