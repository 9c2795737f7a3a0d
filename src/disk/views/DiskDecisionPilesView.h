#pragma once

#include "disk/DiskHomeReadout.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vantry {

class DiskScanState;
class DiskServicing;

// "Sort It Out": the measured files no rule judged, one pile per category,
// biggest first. Opening a pile starts the Quick Look walk-through over its
// files, biggest first (it sets the scan state's walk; a walk needs the disk
// service to answer its verdicts, so without one nothing opens). The piles
// are worked out again whenever a new scan or a removal changes one of the
// three lists they come from.
class DiskDecisionPilesView : public QWidget {
    Q_OBJECT
public:
    // The three lists by identity and count: a new scan is a new list even
    // with the same number of files.
    struct PoolKey {
        const void* everythingList = nullptr;
        const void* safeList = nullptr;
        const void* needsYouList = nullptr;
        std::size_t everything = 0;
        std::size_t safe = 0;
        std::size_t needsYou = 0;

        friend bool operator==(const PoolKey&, const PoolKey&) = default;
        static PoolKey of(const DiskScanState& scan);
    };

    DiskDecisionPilesView(DiskScanState& scan, std::function<DiskServicing*()> service, QWidget* parent = nullptr);

    const std::vector<DecisionPile>& piles() const { return piles_; }
    // What a pile's row does.
    void openPile(DiskCategoryID category);

private:
    void scanChanged();
    void rebuild();

    DiskScanState& scan_;
    std::function<DiskServicing*()> service_;
    std::optional<PoolKey> key_;
    std::vector<DecisionPile> piles_;
    QPointer<QWidget> content_;
};

// One pile: its category's icon and title, its files, its bytes and "Look through".
QWidget* decisionPileRow(const DecisionPile& pile, std::function<void()> action);

}  // namespace vantry
