#pragma once

#include "base/Dates.h"
#include "clean/CleanDetecting.h"
#include "clean/CleanRemovalRun.h"
#include "clean/CleanScanContext.h"
#include "clean/SmartPlungeLedger.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace vantry {

class CleanLedgerStore;
class CleanScanner;
class OwnedWork;
class UserNotifying;
struct CleanRecord;

// What the scheduled clean reads and writes of the clean service it runs for:
// the service's parts a run uses, its scanner and plunge ledger, and the
// fields a run sets through the service, so the page hears of them as of any
// clean.
struct SmartPlungeReach {
    // The service the run belongs to; once it is gone a run stops at its next step.
    QPointer<QObject> owner;
    const std::function<CleanDetectorFleet()>& detectors;
    const std::shared_ptr<CleanLedgerStore>& ledgers;
    const CleanRemovalRun::Dispose& dispose;
    const std::function<Date()>& now;
    const std::shared_ptr<UserNotifying>& notifications;
    std::shared_ptr<CleanScanner> scanner;
    OwnedWork& offMain;
    const SmartPlungeLedger& ledger;
    // Whether a scan, a clean or a plunge runs now.
    std::function<bool()> isBusy;
    std::function<bool()> isPlunging;
    // Reads the ledgers in unless they are read.
    std::function<QCoro::Task<>()> hydrate;
    // The scan context, without the helper: nothing of a plunge needs root.
    std::function<CleanScanContext()> scanContext;
    std::function<void(bool)> setPlunging;
    std::function<void(SmartPlungeLedger)> publishLedger;
    // Starts the count of what a run frees from nothing.
    std::function<void()> startFreedCount;
    std::function<void(std::int64_t total, Date at, bool force)> noteFreed;
    std::function<void(const CleanRecord&)> appendHistory;
};

// The scheduled clean, and the one asked for from the page: a look limited
// to the enabled groups, then everything it found through the removal funnel,
// with no review, into the plunge ledger and the history. A scheduled run
// stays quiet below the floor and tells the desktop what it freed.
class SmartPlungeRunner {
public:
    explicit SmartPlungeRunner(SmartPlungeReach reach);

    QCoro::Task<> plunge(bool scheduled);
    // Runs a scheduled plunge when the stored schedule says one is due.
    QCoro::Task<> dueCheck();

private:
    SmartPlungeReach reach_;
};

}  // namespace vantry
