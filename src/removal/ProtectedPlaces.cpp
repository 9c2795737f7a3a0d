#include "removal/ProtectedPlaces.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/PathResolution.h"
#include "platform/PlaceFitness.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace vantry {

namespace {

// The form every comparison uses: one final "/" dropped, letter case folded,
// Unicode composed. Plain ASCII, the common case, is folded without ICU.
std::string folded(std::string_view path) {
    if (path.size() >= 2 && path.back() == '/') path.remove_suffix(1);
    const bool ascii = std::all_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) return composed(lowercased(composed(path)));
    std::string result(path);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string nameOf(std::string_view entry) {
    if (entry == "/") return "the system";
    auto slash = entry.rfind('/');
    return std::string(slash == std::string_view::npos ? entry : entry.substr(slash + 1));
}

template <class Map>
const std::string* find(const Map& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

std::shared_ptr<const ProtectedPlaces> ProtectedPlaces::build(const Places& places) {
    return build(DeletionGuard::Lists::build(places));
}

std::shared_ptr<const ProtectedPlaces> ProtectedPlaces::build(const DeletionGuard::Lists& lists) {
    auto made = std::make_shared<ProtectedPlaces>();
    made->places_ = lists.places ? lists.places : std::make_shared<const Places>(Places::current());
    const Places& places = *made->places_;
    made->uid_ = std::to_string(places.uid());
    auto itself = [&](const std::string& entry) {
        if (!entry.empty()) made->itself_.emplace(folded(entry), nameOf(entry));
    };

    // The home Trash in every spelling: its folder, files/ and info/ stay
    // while the items inside go.
    std::vector<std::string> trashes{places.literal(Place::userTrash), places.home() + "/.Trash",
                                     places.home() + "/.local/share/Trash"};
    for (const auto& data : protectedBases(places, BaseFolder::data)) trashes.push_back(data + "/Trash");
    for (auto& trash : places.counterparts(Place::userTrash)) trashes.push_back(std::move(trash));
    // As the guard's lists hold them: links resolved when the lists were made
    // (~/.Trash may lead to the freedesktop Trash or its files/).
    for (std::size_t index = 0, count = trashes.size(); index < count; ++index) {
        trashes.push_back(resolveSymbolicLinks(trashes[index]));
    }
    std::vector<std::string> trashKeys;
    for (const auto& trash : trashes) {
        trashKeys.push_back(folded(trash));
        for (const char* suffix : {"", "/files", "/info"}) itself(trash + suffix);
    }

    // By identity: a protected folder as the file system knows it. Below
    // wins over itself when one folder is both.
    auto identities = std::make_shared<ProtectedIdentities>();
    auto identify = [&](const std::string& entry, bool below) {
        struct stat info {};
        if (entry.empty() || ::stat(entry.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
        const ProtectedHomeFolder* profile = nullptr;
        for (const auto& folder : made->profileFolders_) {
            if (folder.path == entry) profile = &folder;
        }
        identities->protect(info.st_dev, info.st_ino, entry, nameOf(entry), below, profile);
    };
    for (auto& folder : protectedHomeFolders(places)) {
        if (!folder.cacheFolders.empty()) made->profileFolders_.push_back(std::move(folder));
    }
    for (const auto& folder : made->profileFolders_) made->profiles_.emplace(folded(folder.path), &folder);

    for (const auto& entry : lists.alwaysProtected) {
        const std::string key = folded(entry);
        const bool trash = std::find(trashKeys.begin(), trashKeys.end(), key) != trashKeys.end();
        identify(entry, !trash);
        if (trash) continue;
        made->below_.emplace(key, nameOf(entry));
    }
    for (const auto& trash : trashes) {
        for (const char* suffix : {"", "/files", "/info"}) identify(trash + suffix, false);
    }
    for (const auto& entry : lists.expectedFolders) {
        itself(entry);
        identify(entry, false);
    }
    std::vector<std::string> personal = lists.personalFolders;
    for (const auto& folder : places.userFolders()) {
        if (std::find(personal.begin(), personal.end(), folder) == personal.end()) personal.push_back(folder);
    }
    for (const auto& entry : personal) {
        itself(entry);
        identify(entry, false);
        made->personal_.emplace(folded(entry), nameOf(entry));
        struct stat info {};
        if (::stat(entry.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            identities->protectPersonal(info.st_dev, info.st_ino, entry, nameOf(entry));
        }
    }
    // Every folder above the home (the place table keeps it standard).
    for (std::string folder = places.home(); !folder.empty();) {
        itself(folder);
        if (folder == "/") break;
        auto slash = folder.rfind('/');
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    if (!identities->empty()) made->identities_ = std::move(identities);
    return made;
}

std::optional<ProtectedPlaces::Match> ProtectedPlaces::personalFolder(std::string_view path) const {
    if (!path.starts_with('/')) return std::nullopt;
    const std::string key = folded(path);
    // Every folder above the path, deepest first; the path itself is `match`'s.
    for (std::size_t end = key.rfind('/'); end != std::string::npos && end > 0; end = key.rfind('/', end - 1)) {
        if (const auto* name = find(personal_, std::string_view(key).substr(0, end))) return Match{*name, true};
    }
    return std::nullopt;
}

std::optional<ProtectedPlaces::Match> ProtectedPlaces::match(std::string_view path) const {
    if (!path.starts_with('/')) return std::nullopt;
    const std::string key = folded(path);
    if (const auto* name = find(itself_, key)) return Match{*name, false};
    // The path itself and every folder above it, deepest first.
    for (std::size_t end = key.size(); end > 0; end = key.rfind('/', end - 1)) {
        const std::string_view prefix = std::string_view(key).substr(0, end);
        if (const auto* name = find(below_, prefix)) {
            if (liesOnRemovableVolume(prefix, key)) continue;
            // A browser profile's own caches may go; the match is exact-case.
            auto profile = profiles_.find(prefix);
            if (profile != profiles_.end() && profile->second->isProfileCache(path)) return std::nullopt;
            return Match{*name, end < key.size()};
        }
    }

    // The Trash folders of every mounted disk: ".Trash", this user's
    // ".Trash/<uid>" and ".Trash-<uid>", and their files/ and info/.
    const std::array<std::string, 7> trashes{".trash",
                                             ".trash/" + uid_,
                                             ".trash/" + uid_ + "/files",
                                             ".trash/" + uid_ + "/info",
                                             ".trash-" + uid_,
                                             ".trash-" + uid_ + "/files",
                                             ".trash-" + uid_ + "/info"};
    const auto points = places_->sharedMountPoints();
    for (const auto& point : *points) {
        if (path.size() <= point.size() + 1 || !path.starts_with(point) || path[point.size()] != '/') continue;
        const std::string rest = folded(path.substr(point.size() + 1));
        if (std::find(trashes.begin(), trashes.end(), rest) != trashes.end()) return Match{nameOf(path), false};
    }
    return std::nullopt;
}

}  // namespace vantry
