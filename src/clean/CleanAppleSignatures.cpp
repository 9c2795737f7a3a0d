/*
 * Keeps fixed tables of home-relative places and derives from them, the browser tables, the
 * quiet-find tables and the place table one set of claimed cache folder names. Each table is a
 * function-local static, built on its first call and then returned by reference. The claimed set
 * is therefore a snapshot: a change to the places after the first call does not reach it.
 */
#include "clean/CleanAppleSignatures.h"

#include "clean/CleanBrowserSignatures.h"
#include "clean/CleanQuietFindSignatures.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"

namespace vantry {

namespace {

// The first folder below one of the cache folders, when the path lies in it.
void claimFirstFolder(std::set<std::string>& claimed, std::string_view path, std::string_view cacheFolder) {
    // The added slash makes the match end at a folder name: "Library/CachesOld/x" does not match
    // "Library/Caches", and neither does the cache folder itself, which has no folder below it to
    // claim.
    const std::string prefix = std::string(cacheFolder) + "/";
    if (!path.starts_with(prefix)) return;
    std::string_view rest = path.substr(prefix.size());
    while (rest.starts_with('/')) rest.remove_prefix(1);
    auto slash = rest.find('/');
    // With no further slash, find gives npos and substr takes all that is left.
    // "Library/Caches/Google/Chrome" claims "Google", so the claim covers everything else in that
    // folder too.
    std::string_view first = rest.substr(0, slash);
    if (!first.empty()) claimed.insert(std::string(first));
}

// Tries both cache folders; a subpath outside them, such as one in "Library/Application Support",
// claims nothing.
void claimHomeRelative(std::set<std::string>& claimed, std::string_view subpath) {
    claimFirstFolder(claimed, subpath, CleanAppleSignatures::cachesSubpath);
    claimFirstFolder(claimed, subpath, ".cache");
}

}  // namespace

const std::vector<ContainerCacheSignature>& CleanAppleSignatures::containerCaches() {
    // The cache of a container is root, container name, then suffix: the last row gives
    // "snap/<name>/common/.cache".
    static const std::vector<ContainerCacheSignature> rows{
        {"Library/Containers", "Data/Library/Caches", false},
        {"Library/Group Containers", "Library/Caches", false},
        {".var/app", "cache", false},
        {"snap", "common/.cache", true},
    };
    return rows;
}

const std::vector<NamedSubpath>& CleanAppleSignatures::thumbnailCaches() {
    static const std::vector<NamedSubpath> rows{
        {"Library/Caches/com.apple.QuickLook.thumbnailcache", "QuickLook thumbnails"},
        {"Library/Caches/Quick Look", "QuickLook cache"},
        {".cache/thumbnails", "Thumbnails"},
    };
    return rows;
}

const std::set<std::string>& CleanAppleSignatures::partialDownloadExtensions() {
    static const std::set<std::string> extensions{"download", "crdownload", "part"};
    return extensions;
}

const std::vector<std::string>& CleanAppleSignatures::mailDownloadsSubpaths() {
    static const std::vector<std::string> subpaths{"Library/Mail Downloads",
                                                   "Library/Containers/com.apple.mail/Data/Library/Mail Downloads"};
    return subpaths;
}

const std::vector<NamedSubpath>& CleanAppleSignatures::messagesCaches() {
    static const std::vector<NamedSubpath> rows{
        {"Library/Messages/StickerCache", "Messages: sticker cache"},
        {"Library/Messages/Caches/Previews/Attachments", "Messages: preview cache"},
        {"Library/Messages/Caches/Previews/StickerCache", "Messages: sticker preview cache"},
    };
    return rows;
}

const std::set<std::string>& CleanAppleSignatures::claimedCacheFolders() {
    static const std::set<std::string> claimed = [] {
        std::set<std::string> names;
        for (const auto* table : {&CleanBrowserSignatures::all(), &CleanBrowserSignatures::linuxOnly()}) {
            for (const auto& row : *table) {
                for (const auto& root : row.cacheRoots) claimHomeRelative(names, root);
            }
        }
        const Places& places = Places::current();
        // Browsers keep caches only below a cache base fit for removal.
        if (const auto caches = removableBase(places, BaseFolder::cache)) {
            // These roots are full paths rather than home-relative ones, so they are matched
            // against the resolved cache base; without a usable base they claim nothing.
            for (const auto& browser : places.browsers()) {
                for (const auto& root : browser.cacheRoots) claimFirstFolder(names, root, *caches);
            }
        }
        for (const auto* table : {&CleanQuietFindSignatures::all(), &CleanQuietFindSignatures::linuxOnly()}) {
            for (const auto& row : *table) {
                for (const auto& subpath : row.cacheSubpaths) claimHomeRelative(names, subpath);
                claimHomeRelative(names, row.markerSubpath);
            }
        }
        for (const auto& row : thumbnailCaches()) claimHomeRelative(names, row.subpath);
        return names;
    }();
    return claimed;
}

}  // namespace vantry
