#pragma once

#include <string>
#include <vector>

namespace vantry {

class Places;

// The Linux folders the apps inventory looks into, taken from the place
// table: the counterparts of the Library folders where an app keeps data
// under its own name, the folders of startup units and autostart entries,
// and the place folders themselves, which never belong to one app.
struct AppPlaceRoots {
    std::string home;
    std::vector<std::string> applicationSupport;  // $XDG_DATA_HOME, $XDG_CONFIG_HOME
    std::vector<std::string> caches;              // $XDG_CACHE_HOME
    std::vector<std::string> preferences;         // $XDG_CONFIG_HOME
    std::vector<std::string> containers;          // ~/.var/app, ~/snap
    std::vector<std::string> logs;                // $XDG_STATE_HOME
    std::vector<std::string> autostart;           // $XDG_CONFIG_HOME/autostart
    std::vector<std::string> userUnits;           // $XDG_CONFIG_HOME/systemd/user
    std::vector<std::string> systemUnits;         // /etc/systemd/system
    // Every folder of the place table below the home and the folders of
    // desktop entries; an app's place is never one of them nor holds one.
    std::vector<std::string> structural;

    // No Linux counterparts: the literal Library places only.
    static AppPlaceRoots literalOnly(std::string home);
    // From the place table.
    static AppPlaceRoots from(const Places& places);
    // From this process's place table.
    static AppPlaceRoots current();

    // True when the path is a structural folder or lies above one.
    bool isStructural(const std::string& path) const;
};

}  // namespace vantry
