#pragma once

#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/services/DockSettingsServicing.h"

#include <functional>

namespace vantry {

class SystemTweakService;

// The dock keys, as the desktop keys `DesktopTweakKeys` names here. They
// count only while the dock extension is on (`dockRunning`, asked on the
// tweak service's lane): a dock that is off reads nothing, so its rows
// hide. Writes go through the tweak service's `apply`.
class DockSettingsService final : public DockSettingsServicing {
public:
    DockSettingsService(SystemTweakService& tweaks, DesktopFamily family, std::function<bool()> dockRunning);

    QCoro::Task<std::vector<std::string>> availableKeys() override;
    QCoro::Task<DockConfiguration> load() override;
    QCoro::Task<TweakOutcome> write(std::vector<PreferenceChange> changes) override;
    QCoro::Task<TweakOutcome> setRevealSpeed(DockRevealSpeed speed) override;

private:
    SystemTweakService& tweaks_;
    DesktopFamily family_;
    std::function<bool()> dockRunning_;
    Log log_{"system-dock"};
};

// Whether GNOME Shell has Dash to Dock or Ubuntu Dock enabled, asked over
// the session bus with `gdbus`.
bool gnomeDockRunning(CommandRunner& commands);

}  // namespace vantry
