#pragma once

#include "platform/Log.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/services/KeyboardSettingsServicing.h"

namespace vantry {

class SystemTweakService;

// The three keyboard keys, read and written as the desktop's own keys that
// `DesktopTweakKeys` names for this desktop, converted to and from the
// page's units. Reads run on the tweak service's lane, so they are ordered
// with its writes; every write goes through the tweak service's `apply`,
// so the ledger holds the desktop key and its old value in desktop units.
class KeyboardSettingsService final : public KeyboardSettingsServicing {
public:
    KeyboardSettingsService(SystemTweakService& tweaks, DesktopFamily family);

    QCoro::Task<std::vector<KeyboardKey>> availableKeys() override;
    QCoro::Task<KeyboardConfiguration> load() override;
    QCoro::Task<TweakOutcome> set(KeyboardKey key, std::optional<PreferenceValue> value) override;

private:
    SystemTweakService& tweaks_;
    DesktopFamily family_;
    Log log_{"system-keyboard"};
};

}  // namespace vantry
