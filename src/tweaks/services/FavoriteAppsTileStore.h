#pragma once

#include "model/DockTiles.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class SystemTweakService;

// The favourites of GNOME's dash and dock ("org.gnome.shell favorite-apps",
// desktop ids) as pinned tiles: a tile's bundle identifier is its desktop
// id, its URL the file URL of the entry the id names, when one is there.
// Removal rewrites the list outside the change ledger, on the tweak
// service's lane so it never races a tweak, and reads it back to verify.
// The shell follows the list live: nothing is restarted.
class FavoriteAppsTileStore final : public DockTileStoring {
public:
    // `entryPath` finds the desktop entry file of an id (none: no URL).
    FavoriteAppsTileStore(std::shared_ptr<CommandRunner> commands, SystemTweakService& tweaks,
                          std::function<std::optional<std::string>(const std::string& id)> entryPath);

    std::vector<DockTileRef> pinnedTiles() override;
    // Off the main thread only: it waits for the tweak service's lane.
    DockTileRemoval removeTiles(const std::vector<DockTileTarget>& targets) override;

    // `gsettings get` text of a string array; none when it is anything else.
    static std::optional<std::vector<std::string>> parseStringArray(const std::string& text);
    static std::string stringArrayText(const std::vector<std::string>& items);

    // The entry file of a desktop id in the applications folders of
    // $XDG_DATA_HOME and $XDG_DATA_DIRS, the first found.
    static std::optional<std::string> standardEntryPath(const std::string& id);

private:
    std::optional<std::vector<std::string>> readFavourites();
    std::vector<DockTileRef> tilesOf(const std::vector<std::string>& ids) const;

    std::shared_ptr<CommandRunner> commands_;
    SystemTweakService& tweaks_;
    std::function<std::optional<std::string>(const std::string&)> entryPath_;
    Log log_{"dock-tiles"};
};

}  // namespace vantry
