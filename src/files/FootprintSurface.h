#pragma once

#include "base/RawEnum.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// How the names of the entries of a place relate to apps.
enum class CandidateSurface { appPrivate, shared, vendorDeclared, vendorNamed };

template <>
struct RawNames<CandidateSurface> {
    static constexpr std::array names{"appPrivate", "shared", "vendorDeclared", "vendorNamed"};
};

// Which entries of a surface count.
enum class SurfaceEntries { all, hiddenOnly, visibleOnly };

template <>
struct RawNames<SurfaceEntries> {
    static constexpr std::array names{"all", "hiddenOnly", "visibleOnly"};
};

// One place where apps keep files outside their bundle.
struct FootprintSurface {
    std::string path;
    std::string domain;
    bool resolvesContainerMetadata = false;
    CandidateSurface nameClass = CandidateSurface::shared;
    bool privileged = false;
    SurfaceEntries entries = SurfaceEntries::all;
    // The surface stands for the entries of its folder, not for the folder.
    bool isDoorway = false;

    friend bool operator==(const FootprintSurface&, const FootprintSurface&) = default;

    // The per-user cache and temporary folders, when the system reports them.
    struct UserFolders {
        std::optional<std::string> cache;
        std::optional<std::string> temp;
    };
    static UserFolders systemUserFolders();

    // A configuration string as confstr(3) gives it: absent unless the call
    // reports a length of at least 1, the second call fills the buffer and
    // the text up to the first NUL (invalid UTF-8 replaced) is not empty.
    using ConfigurationReader = std::function<std::size_t(int name, char* buffer, std::size_t length)>;
    static std::optional<std::string> configurationString(int name, const ConfigurationReader& reader);

    static constexpr int kUserCacheFolderName = 65538;  // _CS_DARWIN_USER_CACHE_DIR
    static constexpr int kUserTempFolderName = 65537;   // _CS_DARWIN_USER_TEMP_DIR
    static constexpr const char* kReachabilityProbeName = ".vantry-reachability-probe";

    // The catalogue in order: 38 fixed surfaces (system ones reached through
    // the system root), then the per-user cache and temporary folders when
    // reported. The home path is used as given.
    static std::vector<FootprintSurface> catalog(const std::string& home);
    static std::vector<FootprintSurface> catalog(const std::string& home, const UserFolders& userFolders);

    // The path of every surface, in catalogue order (doorways as their folder).
    static std::vector<std::string> paths(const std::string& home);

    // Every surface that is no doorway, and for a doorway the entries of its
    // folder that its `entries` admits and that are no surface themselves.
    static std::vector<std::string> places(const std::string& home);
    static std::vector<std::string> places(const std::vector<FootprintSurface>& catalog);

    // The domains none of whose surfaces the privileged helper can reach. The
    // helper's screen for support files is asked about a probe path inside
    // each privileged surface (named as the system names it, "/private"
    // dropped); no file is made.
    using SupportFileScreen = std::function<bool(const std::string& probePath)>;
    static std::set<std::string> outOfReachDomains(const std::string& home, const SupportFileScreen& helperAllows);
    static std::set<std::string> outOfReachDomains(const std::vector<FootprintSurface>& catalog,
                                                   const SupportFileScreen& helperAllows);
    static std::string reachabilityProbePath(const std::string& surfacePath);
};

// What the footprint lists need of an attributed path.
template <class T>
concept AttributedPathFields = requires(const T& item) {
    { item.path } -> std::convertible_to<std::string>;
    { item.sizeBytes } -> std::convertible_to<std::int64_t>;
    { item.domain } -> std::convertible_to<std::string>;
    { item.requiresPrivilege } -> std::convertible_to<bool>;
};

// Sizes of what can be removed: the bundle, and every attributed path that
// needs no privilege or whose privilege the helper can exercise. A later
// path with the same key replaces the earlier size.
template <AttributedPathFields Attributed>
std::map<std::string, std::int64_t> reachableSizes(const std::vector<Attributed>& attributed,
                                                   const std::string& bundlePath, std::int64_t bundleBytes,
                                                   bool helperAvailable,
                                                   const std::set<std::string>& outOfReachDomains) {
    std::map<std::string, std::int64_t> sizes{{bundlePath, bundleBytes}};
    for (const auto& item : attributed) {
        if (item.requiresPrivilege && (outOfReachDomains.contains(item.domain) || !helperAvailable)) continue;
        sizes[item.path] = item.sizeBytes;
    }
    return sizes;
}

// The attributed paths that need privilege on a domain the helper cannot reach.
template <AttributedPathFields Attributed>
std::vector<Attributed> outOfReachPaths(const std::vector<Attributed>& attributed,
                                        const std::set<std::string>& outOfReachDomains) {
    std::vector<Attributed> result;
    if (outOfReachDomains.empty()) return result;
    for (const auto& item : attributed) {
        if (item.requiresPrivilege && outOfReachDomains.contains(item.domain)) result.push_back(item);
    }
    return result;
}

}  // namespace vantry
