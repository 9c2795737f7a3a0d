#pragma once

#include "tweaks/PreferenceLedgerEntry.h"
#include "tweaks/SystemTweakLedger.h"
#include "tweaks/TweakOutcome.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

#include <string>
#include <vector>

namespace vantry {

// The tweak service as the pages reach it: the change ledger and the ways
// to put its entries back.
class SystemTweakServicing {
public:
    virtual ~SystemTweakServicing() = default;

    // The ledger in file order; reading it first loads it if needed.
    virtual std::vector<PreferenceLedgerEntry> entries() = 0;
    virtual QCoro::Task<TweakOutcome> apply(std::vector<PreferenceChange> changes, std::string domain) = 0;
    // True when the previous value was written back and confirmed.
    virtual QCoro::Task<bool> revert(PreferenceLedgerEntry entry) = 0;
    virtual QCoro::Task<RestoreCounts> restoreAll() = 0;
    // Runs `changed` on `receiver`'s thread, for `receiver`'s life, whenever
    // the desktop changed a key Vantry changed (a value put back, say).
    virtual void followDesktop(QObject* receiver, std::function<void()> changed) = 0;
};

}  // namespace vantry
