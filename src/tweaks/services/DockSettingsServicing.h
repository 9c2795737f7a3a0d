#pragma once

#include "tweaks/DockSettings.h"
#include "tweaks/PreferenceLedgerEntry.h"
#include "tweaks/TweakOutcome.h"

#include <QCoro/QCoroTask>

#include <string>
#include <vector>

namespace vantry {

// The dock or panel settings as the dock page reaches them, in the page's keys.
class DockSettingsServicing {
public:
    virtual ~DockSettingsServicing() = default;

    // The page's key names with a counterpart on this desktop now, in the
    // page's order; none while no dock is running.
    virtual QCoro::Task<std::vector<std::string>> availableKeys() = 0;
    // Never fails: what cannot be read is absent.
    virtual QCoro::Task<DockConfiguration> load() = 0;
    // The changes as one write through the tweak service. The desktop
    // applies them live, so nothing is restarted.
    virtual QCoro::Task<TweakOutcome> write(std::vector<PreferenceChange> changes) = 0;
    virtual QCoro::Task<TweakOutcome> setRevealSpeed(DockRevealSpeed speed) = 0;
};

}  // namespace vantry
