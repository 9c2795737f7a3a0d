#pragma once

#include "platform/Log.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/services/FinderSettingsServicing.h"

namespace vantry {

class SystemTweakService;

// The file manager keys, as the desktop keys `DesktopTweakKeys` names
// here. Reads run on the tweak service's lane; writes go through its
// `apply`, so the ledger holds each old value. The file manager reads its
// settings live and is never signalled.
class FinderSettingsService final : public FinderSettingsServicing {
public:
    FinderSettingsService(SystemTweakService& tweaks, DesktopFamily family);

    QCoro::Task<std::vector<FinderKey>> availableKeys() override;
    QCoro::Task<FinderConfiguration> load() override;
    QCoro::Task<TweakOutcome> set(FinderKey key, std::optional<PreferenceValue> value) override;
    PipelineStep relaunchFinder() override;

private:
    SystemTweakService& tweaks_;
    DesktopFamily family_;
    Log log_{"system-finder"};
};

}  // namespace vantry
