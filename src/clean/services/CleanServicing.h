#pragma once

#include "clean/CleanComparison.h"
#include "clean/CleanFinding.h"
#include "clean/CleanHistory.h"
#include "clean/CleanKeepList.h"
#include "clean/CleanReceipt.h"
#include "clean/CleanScanProgress.h"
#include "clean/CleanScanSnapshot.h"
#include "clean/CleanStage.h"
#include "clean/SmartPlungeLedger.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class CleanSelectionStore;

// What the Clean page asks of the clean service: its state, a scan, a clean
// of what the review approved, the keep list and the scheduled clean.
class CleanServicing {
public:
    virtual ~CleanServicing() = default;

    virtual const std::optional<CleanScanSnapshot>& snapshot() const = 0;
    virtual const std::optional<CleanScanProgress>& scanProgress() const = 0;
    virtual bool isScanning() const = 0;
    virtual bool isCleaning() const = 0;
    virtual int cleanedCount() const = 0;
    virtual int cleanTotal() const = 0;
    virtual const std::optional<CleanReceipt>& lastReceipt() const = 0;
    virtual std::int64_t freedSoFar() const = 0;
    virtual std::int64_t diskCapacityBytes() const = 0;
    virtual const CleanKeepList& keepList() const = 0;
    virtual const CleanHistory& history() const = 0;
    virtual void reveal(const CleanFinding& finding) = 0;
    virtual void stopScan() = 0;
    virtual bool isPlunging() const = 0;
    virtual const SmartPlungeLedger& plungeLedger() const = 0;

    virtual CleanStage stage() const = 0;
    virtual CleanSelectionStore& review() = 0;
    virtual void startScan() = 0;
    // Returns when the clean has finished.
    virtual QCoro::Task<> clean(std::vector<CleanFinding> approved) = 0;
    virtual void stopClean() = 0;
    virtual void dismissReceipt() = 0;
    virtual void reloadHistory() = 0;
    virtual void keepAlways(const std::vector<CleanFinding>& findings) = 0;
    virtual void offerAgain(const std::string& path) = 0;
    virtual std::vector<CleanComparison> snapshotComparisons() const = 0;
    virtual std::vector<CleanComparison> receiptComparisons() const = 0;
    virtual void setPlungeSchedule(SmartPlungeSchedule schedule) = 0;
    virtual void setPlungeGroup(SmartPlungeGroup group, bool enabled) = 0;
};

}  // namespace vantry
