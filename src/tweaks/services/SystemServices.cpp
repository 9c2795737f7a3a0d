#include "tweaks/services/SystemServices.h"

#include "platform/OwnFolders.h"
#include "tweaks/DesktopSettingsStore.h"

#include <cstdlib>

namespace vantry {

namespace {
DesktopFamily currentFamily() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktopFamily(desktop ? desktop : "");
}
}  // namespace

SystemServices::SystemServices(Parts parts) : family_(parts.family ? *parts.family : currentFamily()) {
    auto commands = parts.commands ? parts.commands : systemCommandRunner();
    prefs_ = parts.prefs;
    if (!prefs_) prefs_ = std::make_shared<DesktopSettingsStore>(commands);
    tweaks_ = std::make_unique<SystemTweakService>(prefs_, std::make_shared<FileSystemLedgerStore>(parts.ledgerPath));
    // The desktop's store: what the desktop does to the keys Vantry changed is followed.
    if (parts.desktopBus || !parts.prefs)
        tweaks_->watchDesktop(parts.desktopBus ? *parts.desktopBus : QDBusConnection::sessionBus(), xdgConfigHome());
    keyboard_ = std::make_unique<KeyboardSettingsService>(*tweaks_, family_);
    auto dockRunning = parts.dockRunning;
    if (!dockRunning) dockRunning = [commands] { return gnomeDockRunning(*commands); };
    dock_ = std::make_unique<DockSettingsService>(*tweaks_, family_, std::move(dockRunning));
    finder_ = std::make_unique<FinderSettingsService>(*tweaks_, family_);
    dialogs_ = std::make_unique<DialogSettingsService>(*tweaks_, family_);
    if (family_ == DesktopFamily::gnome)
        dockTiles_ = std::make_shared<FavoriteAppsTileStore>(commands, *tweaks_, FavoriteAppsTileStore::standardEntryPath);
    else
        dockTiles_ = std::make_shared<NoDockTiles>();
    screenshots_ = std::make_unique<ScreenshotPipelineService>(
        *tweaks_, family_,
        parts.screenshots ? std::move(*parts.screenshots) : ScreenshotPipelineService::currentParts(commands));
}

}  // namespace vantry
