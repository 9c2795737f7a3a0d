#pragma once

#include "platform/CommandRunner.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/FileSystemLedgerStore.h"
#include "tweaks/services/DialogSettingsService.h"
#include "tweaks/services/DockSettingsService.h"
#include "tweaks/services/FavoriteAppsTileStore.h"
#include "tweaks/services/FinderSettingsService.h"
#include "tweaks/services/KeyboardSettingsService.h"
#include "tweaks/services/ScreenshotPipelineService.h"
#include "tweaks/services/SystemTweakService.h"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

// The system tweaks built together around one desktop settings store, one
// change ledger and one shared tweak service. Built once; nothing in it is
// ever replaced, and building it reads no file.
class SystemServices {
public:
    struct Parts {
        // The tools the store runs; the system's runner when empty.
        std::shared_ptr<CommandRunner> commands;
        // The store of the desktop's settings; a DesktopSettingsStore over `commands` when empty.
        std::shared_ptr<PreferenceDomainWriting> prefs;
        // The ledger file; the default place when empty.
        std::optional<std::string> ledgerPath;
        // $XDG_CURRENT_DESKTOP when empty.
        std::optional<DesktopFamily> family;
        // Whether the dock extension is on; asked over the bus with `commands` when empty.
        std::function<bool()> dockRunning;
        // The screenshot service's reader, probe and folders; this session's when empty.
        std::optional<ScreenshotPipelineService::Parts> screenshots;
        // The bus dconf tells the desktop's changes on, which the keys Vantry
        // changed are followed by: the session's own when `prefs` is empty,
        // else only when given.
        std::optional<QDBusConnection> desktopBus;
    };

    explicit SystemServices(Parts parts = {});

    SystemTweakService& tweaks() { return *tweaks_; }
    KeyboardSettingsService& keyboard() { return *keyboard_; }
    DockSettingsService& dock() { return *dock_; }
    FinderSettingsService& finder() { return *finder_; }
    DialogSettingsService& dialogs() { return *dialogs_; }
    // The dash's favourites as pinned tiles, for uninstalling; none off GNOME.
    const std::shared_ptr<DockTileStoring>& dockTiles() const { return dockTiles_; }
    ScreenshotPipelineService& screenshots() { return *screenshots_; }
    PreferenceDomainWriting& prefs() { return *prefs_; }
    DesktopFamily family() const { return family_; }

private:
    DesktopFamily family_;
    std::shared_ptr<PreferenceDomainWriting> prefs_;
    std::unique_ptr<SystemTweakService> tweaks_;
    std::unique_ptr<KeyboardSettingsService> keyboard_;
    std::unique_ptr<DockSettingsService> dock_;
    std::unique_ptr<FinderSettingsService> finder_;
    std::unique_ptr<DialogSettingsService> dialogs_;
    std::shared_ptr<DockTileStoring> dockTiles_;
    std::unique_ptr<ScreenshotPipelineService> screenshots_;
};

}  // namespace vantry
