#pragma once

#include "disk/DiskLedger.h"
#include "disk/DiskUrgency.h"

#include <QWidget>

#include <functional>

namespace vantry {

class DiskScanState;
class DiskServicing;
class PrimaryPillButton;

// The amber card of a disk short of space: the free space in large type
// with " available" and the urgency's sentence. Read as one element: the
// urgency's title (spoken, never shown), the free space and the sentence.
class DiskRescueBanner : public QWidget {
    Q_OBJECT
public:
    // `waitingUpdateBytes`: the download size of the updates waiting, when
    // the Updates reading has it; the sentence names no update without it.
    DiskRescueBanner(DiskUrgency urgency, const DiskLedger& ledger,
                     std::optional<std::int64_t> waitingUpdateBytes = std::nullopt, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A category worth reviewing: its icon and title, "<files> here, <bytes> of
// it removable.", the bytes and "Review". The whole row runs `action`.
QWidget* diskRecommendationRow(const DiskCategoryTotals& totals, std::function<void()> action);

// What to remove first on a disk short of space: the (at most four)
// categories with the most bytes the scan can show to be recoverable, what
// removing all of them would leave available, and one "Review <bytes>" for
// all of them; or, with none, a plain sentence that nothing qualifies.
class DiskHomeRescue : public QWidget {
    Q_OBJECT
public:
    DiskHomeRescue(const DiskScanState& scan, const DiskLedger& ledger, std::function<DiskServicing*()> service,
                   std::function<void(DiskCategoryID)> onOpenCategory, QWidget* parent = nullptr);

    const std::vector<DiskCategoryTotals>& recommendations() const { return recommendations_; }
    PrimaryPillButton* reviewButton() const { return review_; }

    // The categories the panel may offer on the selected disk (every one without a disk).
    static std::set<DiskCategoryID> eligible(const DiskScanState& scan);

private:
    std::vector<DiskCategoryTotals> recommendations_;
    PrimaryPillButton* review_ = nullptr;
};

}  // namespace vantry
