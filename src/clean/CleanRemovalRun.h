#pragma once

#include "clean/CleanDisposalOrder.h"
#include "clean/CleanReceipt.h"
#include "clean/CleanScanSnapshot.h"
#include "clean/CleanStopFlag.h"
#include "clean/CleanTally.h"
#include "privileged/PrivilegedRemoval.h"
#include "privileged/PrivilegedRemovalResult.h"
#include "removal/DisposalFunnel.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// The pieces of a removal run that do not wait on anything: cutting the
// orders into batches, the local lane that hands each order to the removal
// funnel on a background thread, tallying what came back, and the two ends
// of a helper batch (the screen before the call, the settling of its reply).
// The clean service awaits the batches and the helper call in between.
struct CleanRemovalRun {
    static constexpr std::size_t kBatchSize = 32;
    // Progress of a local batch is reported at most this often (seconds of
    // uptime), or every kBatchSize orders.
    static constexpr double kProgressInterval = 0.1;

    using Dispose = std::function<DisposalFunnel::Disposal(const DisposalFunnel::Request&)>;
    using Progress = std::function<void(int handled)>;
    using Uptime = std::function<double()>;
    using Target = PrivilegedRemoval::Target;
    using Screen = std::function<PrivilegedRemoval::Verdict(const std::vector<std::string>&, Target)>;
    // Whether anything is at the path (lstat, no link followed).
    using Exists = std::function<bool(const std::string&)>;
    using Reply = std::optional<std::vector<PrivilegedRemovalResult>>;

    // Consecutive slices of at most kBatchSize, in order; none for none.
    static std::vector<std::vector<CleanDisposalOrder>> batches(const std::vector<CleanDisposalOrder>& orders);

    // Hands the orders to `dispose` one by one, reading the stop flag before
    // each, and returns one disposition per order handled: fewer than the
    // orders when the flag cut the batch short. Never retries or reorders.
    // Progress goes to `progress` on this thread: after the first order,
    // then at most every kProgressInterval or every kBatchSize orders, and
    // once more with the final count however the loop ends.
    static std::vector<DisposalFunnel::Disposal> disposeLocally(const std::vector<CleanDisposalOrder>& batch,
                                                                const CleanStopFlag& stopFlag,
                                                                const Progress& progress, const Dispose& dispose,
                                                                const Uptime& uptime = monotonicSeconds);

    // Tallies a batch's (order, disposition) pairs by position, except the
    // Trash items that failed for want of write permission: those are
    // returned for the helper, in order. Orders past the last disposition
    // stay untouched.
    static std::vector<std::pair<Target, CleanDisposalOrder>> tallyBatch(
        const std::vector<CleanDisposalOrder>& orders, const std::vector<DisposalFunnel::Disposal>& dispositions,
        CleanTally& tally);

    // The orders of each request path, in order.
    static std::map<std::string, std::vector<CleanDisposalOrder>> ordersByPath(
        const std::vector<CleanDisposalOrder>& orders);

    // Before a helper call: without approval every order stays (needs your
    // permission); otherwise the distinct paths are screened by the helper's
    // own rules and each refused path's orders stay (not permitted). Returns
    // the allowed paths, distinct and in first-seen order; the call is made
    // only when there are some.
    static std::vector<std::string> screenForHelper(const std::vector<CleanDisposalOrder>& orders, Target target,
                                                    bool approved, const Screen& screen, CleanTally& tally);

    // The screen the app makes before a helper call: the helper's own rules
    // (without a uid: the app does not know which user the helper binds),
    // then the removal funnel's last line, so what is always protected is
    // never handed to the helper either. Distinct paths, in order.
    static PrivilegedRemoval::Verdict helperPreScreen(const std::vector<std::string>& paths, Target target,
                                                      const DisposalFunnel::Context& funnel);

    // After a helper call with the allowed paths. A result for a path never
    // sent, or a second one for a path, is ignored. A path with no answer
    // (no reply at all, or one that leaves it out) is looked at: when
    // nothing is there any more it went (at the scan's estimate), otherwise
    // it stays with no answer. So every allowed order settles exactly once.
    static void settleHelperReply(const std::vector<CleanDisposalOrder>& orders, Target target,
                                  const std::vector<std::string>& allowed, const Reply& reply, const Exists& exists,
                                  CleanTally& tally);

    // The free-space line of a finished clean.
    static void logSpaceCheck(const CleanReceipt& receipt);

    // The findings of `looked` that the run emptied down to a mount inside
    // them: their paths, by id.
    static std::map<std::string, std::string> keptAtMounts(const CleanScanSnapshot& looked, const CleanTally& tally);
    // Each at what the look's own sizer reads of it now (0 when it cannot
    // size it): what the review offers of them afterwards. Blocking; off the
    // main thread.
    static std::map<std::string, std::int64_t> sizesNow(const std::map<std::string, std::string>& paths);

    static double monotonicSeconds();
    static bool existsWithoutFollowing(const std::string& path);
};

}  // namespace vantry
