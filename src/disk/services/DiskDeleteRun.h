#pragma once

#include "disk/services/DiskServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

class DiskRemovalNotices;
class DiskReview;
class DiskServiceCore;

// The delete run: what the review approved goes item by item through the
// removal funnel, what only an administrator may remove goes to the helper,
// and the outcome reaches the lists, the ledger, the selection, the clean
// history, the audit log and one sentence for the user. The remover sits in
// its slot while it runs; a run that lost its slot only records what it
// removed. Main thread; the removal runs in the background lane.
class DiskDeleteRun : public QObject {
public:
    // The evidence of each offered file of the review, by path (the first wins).
    using EvidenceIndex = std::map<std::string, std::pair<EvidenceKind, DiskCategoryID>>;

    DiskDeleteRun(DiskServiceCore& core, DiskReview& review, DiskRemovalNotices& notices);

    void deleteReviewed(const std::vector<std::string>& shownPaths);
    void stopDeleting();
    // The clean history record of an applied run.
    static CleanRecord historyRecord(const RemovalProgress& run, const EvidenceIndex& index, Date now);

    const std::shared_ptr<DiskRemover>& activeRemover() const { return activeRemover_; }

private:
    static QCoro::Task<> runDelete(QPointer<DiskDeleteRun> self, std::shared_ptr<DiskRemover> remover,
                                   std::vector<FileCandidate> items, EvidenceIndex index);
    static QCoro::Task<AdminRemovalOutcome> removeAdminItemsViaHelper(QPointer<DiskDeleteRun> self,
                                                                      std::vector<TrashCan::Blocked> items);
    void applyRemoval(const RemovalProgress& run, const EvidenceIndex& index, const AdminRemovalOutcome& admin);

    DiskServiceCore& core_;
    DiskReview& review_;
    DiskRemovalNotices& notices_;
    std::shared_ptr<DiskRemover> activeRemover_;
};

}  // namespace vantry
