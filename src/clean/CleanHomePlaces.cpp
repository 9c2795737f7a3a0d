#include "clean/CleanHomePlaces.h"

#include "platform/SystemRoot.h"
#include "platform/PlaceFitness.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vantry {

namespace {

struct Prefix {
    std::string_view subpath;
    Place place;
};

constexpr Prefix kPrefixes[] = {
    {"Library/Caches", Place::userCaches},       {"Library/Application Support", Place::userApplicationSupport},
    {"Library/Preferences", Place::userPreferences}, {"Library/Logs", Place::userLogs},
    {"Downloads", Place::downloads},             {"Desktop", Place::desktop},
    {"Documents", Place::documents},
};

// The XDG defaults below the home: a subpath in one answers that base only
// where it is fit, never the default's literal path.
constexpr BaseFolder kBases[] = {BaseFolder::cache, BaseFolder::config, BaseFolder::data, BaseFolder::state};

std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer)) return buffer;
    return path;
}

void appendOnce(std::vector<std::string>& list, std::string path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

// The rest of `subpath` after `prefix` ("" or "/..."), when it begins with it.
std::optional<std::string_view> restAfter(std::string_view subpath, std::string_view prefix) {
    if (subpath == prefix) return std::string_view();
    if (subpath.size() > prefix.size() && subpath.starts_with(prefix) && subpath[prefix.size()] == '/') {
        return subpath.substr(prefix.size());
    }
    return std::nullopt;
}

}  // namespace

CleanHomePlaces::CleanHomePlaces(std::string home) : home_(std::move(home)) { adopt(nullptr); }

CleanHomePlaces::CleanHomePlaces(const CleanScanContext& context) : home_(context.homeDirectory) {
    adopt(context.places.get());
}

void CleanHomePlaces::adopt(const Places* given) {
    if (given) {
        places_ = given;
        return;
    }
    const Places& current = Places::current();
    if (realPath(home_) == current.home()) {
        places_ = &current;
        return;
    }
    Places::Sources sources;
    sources.home = home_;
    sources.systemRoot = SystemRoot::root();
    sources.uid = ::getuid();
    own_.emplace(sources);
    places_ = &*own_;
}

std::vector<std::string> CleanHomePlaces::paths(std::string_view subpath) const {
    for (BaseFolder which : kBases) {
        auto rest = restAfter(subpath, baseDefault(which));
        if (!rest) continue;
        auto base = removableBase(*places_, which);
        if (!base) return {};
        return {*base + std::string(*rest)};
    }
    std::vector<std::string> result{home_ + "/" + std::string(subpath)};
    // The same place reached through the resolved home (a home behind a link)
    // is no counterpart: it would be offered twice.
    const std::string resolvedLiteral = places_->home() + "/" + std::string(subpath);
    for (const auto& prefix : kPrefixes) {
        auto rest = restAfter(subpath, prefix.subpath);
        if (!rest) continue;
        for (const auto& counterpart : places_->counterparts(prefix.place)) {
            std::string path = counterpart + std::string(*rest);
            if (path != resolvedLiteral) appendOnce(result, std::move(path));
        }
    }
    return result;
}

std::vector<std::string> CleanHomePlaces::paths(Place place) const {
    std::vector<std::string> result{places_->literal(place)};
    // Home places are reached from the scan's home as given, like every
    // home-relative subpath.
    for (const auto& prefix : kPrefixes) {
        if (prefix.place == place) result.front() = home_ + "/" + std::string(prefix.subpath);
    }
    if (place == Place::userTrash) result.front() = home_ + "/.Trash";
    for (auto& counterpart : places_->counterparts(place)) appendOnce(result, std::move(counterpart));
    return result;
}

}  // namespace vantry
