#pragma once

#include "platform/Log.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/services/DialogSettingsServicing.h"

namespace vantry {

class SystemTweakService;

// The window and save-panel keys, as the desktop keys `DesktopTweakKeys`
// names here. Reads run on the tweak service's lane; writes go through its
// `apply`, so the ledger holds each old value. Nothing is restarted: the
// desktop applies its keys at once.
class DialogSettingsService final : public DialogSettingsServicing {
public:
    DialogSettingsService(SystemTweakService& tweaks, DesktopFamily family);

    QCoro::Task<std::vector<DialogKey>> availableKeys() override;
    QCoro::Task<DialogConfiguration> load() override;
    QCoro::Task<TweakOutcome> set(DialogKey key, std::optional<PreferenceValue> value) override;

private:
    SystemTweakService& tweaks_;
    DesktopFamily family_;
    Log log_{"system-dialogs"};
};

}  // namespace vantry
