#pragma once

#include "disk/ReclaimOutcome.h"
#include "disk/RemovalProgress.h"
#include "files/FileCandidate.h"
#include "files/WalkStop.h"
#include "removal/DisposalFunnel.h"
#include "removal/TrashCan.h"

#include <functional>
#include <string>
#include <vector>

namespace vantry {

class AuditLog;

// The two ways the disk side removes things, both through the removal funnel:
// `reclaim` takes a labelled group of paths in one go for a service, and
// `remove` is the loop of a disk delete run, which can be stopped between two
// items. One remover serves one delete run.
class DiskRemover {
public:
    // Screens the paths with the deletion guard (a leading "~" allowed),
    // disposes of those that exist (for good, or to the Trash), writes one
    // audit record when something was freed, and answers the sentence the
    // caller shows. `provenance` says who chose the paths (a removed app's
    // leftovers the user picked, or a finding). A folder emptied down to a
    // mount inside it stays, among the failed paths, and what left beside
    // the mount counts as freed. Blocking; never throws; keeps no state.
    static ReclaimOutcome reclaim(const std::vector<std::string>& paths, const std::string& label, AuditLog& audit,
                                  bool permanent, const std::vector<std::string>& scope,
                                  DisposalFunnel::Provenance provenance = DisposalFunnel::Provenance::vantryFinding);
    // The same through a funnel judging against the given places.
    static ReclaimOutcome reclaim(const std::vector<std::string>& paths, const std::string& label, AuditLog& audit,
                                  bool permanent, const std::vector<std::string>& scope,
                                  const DisposalFunnel::Context& funnel, const DeletionGuard::Lists& guard,
                                  DisposalFunnel::Provenance provenance = DisposalFunnel::Provenance::vantryFinding);

    using Publish = std::function<void(const RemovalProgress&)>;

    // Deletes the approved items one at a time, for good. Stops before the
    // next item once `stop` was called, even when that was before the run
    // began. An item the walk identified goes only while it is still that
    // object (a file rewritten in place, or a disk mounted over a folder
    // above it since, is refused). An item already gone is reported apart
    // and forgotten; items this account may not unlink are set aside in
    // `needsAdministrator`. Publishes throttled copies of the record (a
    // failure, the first item and the end always) and writes one audit record
    // when something was removed.
    RemovalProgress remove(const std::vector<FileCandidate>& items, const Publish& publish, AuditLog& audit);
    RemovalProgress remove(const std::vector<FileCandidate>& items, const Publish& publish, AuditLog& audit,
                           const DisposalFunnel::Context& funnel);
    // The same without the audit record: the caller writes one for the whole
    // run (with what an administrator removed besides).
    RemovalProgress removeUnrecorded(const std::vector<FileCandidate>& items, const Publish& publish,
                                     const DisposalFunnel::Context& funnel);

    // Callable from any thread; the run notices it before its next item.
    void stop() { stopFlag_.stop(); }
    bool isStopped() const { return stopFlag_.stopped(); }

    // The audit detail of a removal run.
    static std::string removalDetail(const RemovalProgress& record);

    // The items of the last run that failed for lack of permission.
    const std::vector<TrashCan::Blocked>& needsAdministrator() const { return needsAdministrator_; }

    // The audit detail of a reclaim: failed paths, then refusals, joined by " · ".
    static std::string reclaimDetail(const std::vector<std::string>& failed, std::size_t existing,
                                     const std::vector<DeletionGuard::Refusal>& refused);

private:
    RemovalProgress run(const std::vector<FileCandidate>& items, const Publish& publish, AuditLog* audit,
                        const DisposalFunnel::Context& funnel);

    WalkStop stopFlag_;
    std::vector<TrashCan::Blocked> needsAdministrator_;
};

}  // namespace vantry
