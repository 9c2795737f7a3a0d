#include "apps/AppPlaceRoots.h"

#include "platform/PlaceFitness.h"
#include "platform/Places.h"

#include <algorithm>

namespace vantry {

namespace {

bool endsWithFolder(const std::string& path, std::string_view tail) {
    return path.size() > tail.size() && path.ends_with(tail) && path[path.size() - tail.size() - 1] == '/';
}

}  // namespace

AppPlaceRoots AppPlaceRoots::literalOnly(std::string home) {
    AppPlaceRoots roots;
    roots.home = std::move(home);
    return roots;
}

AppPlaceRoots AppPlaceRoots::from(const Places& places) {
    AppPlaceRoots roots;
    roots.home = places.home();
    roots.applicationSupport = places.counterparts(Place::userApplicationSupport);
    roots.caches = places.counterparts(Place::userCaches);
    roots.preferences = places.counterparts(Place::userPreferences);
    roots.containers = places.counterparts(Place::userContainers);
    roots.logs = places.counterparts(Place::userLogs);
    for (const auto& folder : places.counterparts(Place::userLaunchAgents)) {
        if (endsWithFolder(folder, "autostart")) roots.autostart.push_back(folder);
        if (endsWithFolder(folder, "systemd/user")) roots.userUnits.push_back(folder);
    }
    roots.systemUnits = places.counterparts(Place::systemLaunchDaemons);
    for (Place place : allPlaces()) {
        if (place == Place::home || place == Place::temporaryItems || place == Place::volumes ||
            place == Place::userHomes) {
            continue;
        }
        for (const auto& path : places.paths(place)) roots.structural.push_back(path);
    }
    for (const auto& data : protectedBases(places, BaseFolder::data)) {
        roots.structural.push_back(data + "/applications");
        roots.structural.push_back(data + "/flatpak");
    }
    return roots;
}

AppPlaceRoots AppPlaceRoots::current() { return from(Places::current()); }

bool AppPlaceRoots::isStructural(const std::string& path) const {
    return std::any_of(structural.begin(), structural.end(), [&](const std::string& folder) {
        return folder == path ||
               (folder.size() > path.size() && folder.starts_with(path) && folder[path.size()] == '/');
    });
}

}  // namespace vantry
