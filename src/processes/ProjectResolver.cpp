/*
 * Names the project a working directory belongs to by climbing from it towards the root and
 * looking for marker names among each folder's entries. The path is made canonical, tried against
 * a cache by inode and one by path, and cut above its deepest dependency folder before the disk is
 * listed. A strong marker ends the climb at once, while other markers give a fallback used when no
 * strong one turns up. projectName takes the lock for the whole resolution; the steps below it use
 * the caches and the listing count without locking themselves.
 */
#include "processes/ProjectResolver.h"

#include "base/PathText.h"
#include "platform/PathStandardization.h"
#include "platform/SystemRoot.h"
#include "processes/TrackedProcess.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vantry {

namespace {

using StringSet = std::unordered_set<std::string_view>;

const StringSet& projectManifestNames() {
    // The set holds views, which stay valid because they point at string literals; a name built at
    // run time could not be added this way.
    static const StringSet names{"package.json", "Cargo.toml",   "go.mod",        "pyproject.toml",
                                 "setup.py",     "setup.cfg",    "Gemfile",       "composer.json",
                                 "mix.exs",      "pubspec.yaml", "Package.swift"};
    return names;
}
const StringSet& workspaceMarkerNames() {
    static const StringSet names{"pnpm-workspace.yaml", "lerna.json", "nx.json", "turbo.json", "rush.json", "go.work"};
    return names;
}
const StringSet& versionControlMarkerNames() {
    static const StringSet names{".git", ".hg", ".svn", ".jj"};
    return names;
}
const StringSet& weakMarkerNames() {
    static const StringSet names{"Makefile",   "justfile",           "Taskfile.yml",        "Taskfile.yaml",
                                 "Dockerfile", "docker-compose.yml", "docker-compose.yaml", "flake.nix",
                                 "shell.nix",  ".editorconfig",      ".envrc"};
    return names;
}
const StringSet& dependencyFolderNames() {
    static const StringSet names{"node_modules", ".pnpm", "vendor", ".venv",  "venv",   "site-packages", "target",
                                 "dist",         "build", ".next",  ".nuxt", ".turbo", ".cache",        "DerivedData"};
    return names;
}
const StringSet& stopDirectories() {
    // Matched as whole paths: "/usr" stops the climb, "/usr/local" does not.
    static const StringSet names{"/",    "/tmp", "/var", "/private/var", "/private/tmp", "/Users",
                                 "/opt", "/usr", "/etc", "/Library",     "/System",      "/Applications"};
    return names;
}

bool isStrongMarker(const std::string& name) {
    return projectManifestNames().contains(name) || name.ends_with(".xcodeproj") ||
           name.ends_with(".xcworkspace") || name.ends_with(".gemspec");
}

bool containsAny(const std::set<std::string>& entries, const StringSet& names) {
    for (const auto& entry : entries) {
        if (names.contains(entry)) return true;
    }
    return false;
}

// "/a/b" gives "/a", "/a" gives "/", "/" gives itself and a bare "a" gives an empty string. The
// climbing loops rely on the last two to end.
std::string parentPath(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string canonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    // A folder that has gone or can't be reached keeps the path as given, so it can still be
    // looked up by path.
    if (!::realpath(path.c_str(), resolved)) return path;
    return resolved;
}

std::optional<ProjectResolver::InodeKey> inodeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return ProjectResolver::InodeKey{static_cast<std::int32_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::string folderName(const std::string& path) {
    std::string name = lastPathComponent(path);
    return name.empty() ? path : name;
}

}  // namespace

// In "/w/app/node_modules/x/dist/y", "node_modules" sets the cut to 6 and "dist" moves it to 21,
// giving "/w/app/node_modules/x". A path without such a component comes back unchanged.
std::string trimDependencyPath(const std::string& path) {
    // Where the deepest dependency component starts, and where the text before it ends.
    std::optional<std::size_t> cut;
    std::size_t start = 0;
    std::size_t previousEnd = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // Empty components, from a leading or doubled slash, leave previousEnd where it was.
        if (slash > start) {
            // The cut is taken before previousEnd moves on, so the matched component and the slash
            // before it are both dropped.
            if (dependencyFolderNames().contains(std::string_view(path).substr(start, slash - start))) cut = previousEnd;
            previousEnd = slash;
        }
        start = slash + 1;
    }
    if (!cut) return path;
    // The dependency folder came first, as in "/build/x": nothing is left before it but the root.
    if (*cut == 0) return std::string(1, '/');
    return path.substr(0, *cut);
}

// Both fields count, as inode numbers are unique only within one device.
std::size_t ProjectResolver::InodeHash::operator()(const InodeKey& key) const noexcept {
    std::size_t seed = std::hash<std::int32_t>()(key.dev);
    seed ^= std::hash<std::uint64_t>()(key.ino) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    return seed;
}

// An empty clock is replaced by the system clock, so later calls needn't test for one.
ProjectResolver::ProjectResolver(int maxHops, double ttlSeconds, Clock clock)
    : maxHops_(maxHops), ttl_(ttlSeconds), clock_(clock ? std::move(clock) : Clock([] {
          return std::chrono::system_clock::now();
      })) {}

std::size_t ProjectResolver::listingsMade() const {
    std::lock_guard lock(queue_);
    return listings_;
}

std::optional<std::string> ProjectResolver::projectName(const std::optional<std::string>& workingDirectory) {
    if (!workingDirectory || workingDirectory->empty()) return std::nullopt;
    // Held through the disk reads too, so callers resolve one at a time.
    std::lock_guard lock(queue_);
    return resolveProject(*workingDirectory);
}

bool ProjectResolver::isFresh(const Cached& entry) const {
    double age = std::chrono::duration<double>(clock_() - entry.at).count();
    return age <= ttl_;  // a negative age (clock set back) counts as fresh
}

bool ProjectResolver::isStopDirectory(const std::string& path) const {
    if (path.empty() || path == "/") return true;
    // With a home of "/home/u", both "/home/u" and "/home" stop the climb.
    const std::string home = homeFolder();
    // The folder that holds user homes is "/Users" and, here, the home's parent.
    return path == home || stopDirectories().contains(path) || path == parentPath(home);
}

std::set<std::string> ProjectResolver::directoryEntries(const std::string& path) {
    std::set<std::string> entries;
    ++listings_;
    DIR* folder = ::opendir(path.c_str());
    // An unreadable folder looks the same as an empty one to the caller, and ends the climb
    // likewise.
    if (!folder) return entries;
    while (dirent* entry = ::readdir(folder)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        entries.emplace(name);
    }
    ::closedir(folder);
    return entries;
}

std::optional<std::string> ProjectResolver::rememberProject(std::optional<std::string> name, const std::string& start,
                                                            const std::optional<std::string>& projectFolder) {
    Cached entry{name, clock_()};
    if (auto key = inodeOf(start)) byInode_[*key] = entry;
    // Storing the project's own folder serves its other subfolders: once "/w/app/src" has resolved
    // to "/w/app", "/w/app/lib" finds the name there without a listing.
    if (projectFolder) byPath_[*projectFolder] = entry;
    byPath_[start] = entry;
    return name;
}

std::optional<std::string> ProjectResolver::resolveProject(const std::string& workingDirectory) {
    const std::string start = canonicalPath(standardizePath(workingDirectory));
    auto startKey = inodeOf(start);
    if (startKey) {
        // Tried first, since the inode finds the same folder even under another path.
        if (auto found = byInode_.find(*startKey); found != byInode_.end() && isFresh(found->second)) {
            return found->second.name;
        }
    }
    if (start != "/") {
        for (std::string p = start; !p.empty() && p != "/"; p = parentPath(p)) {
            auto found = byPath_.find(p);
            if (found == byPath_.end() || !isFresh(found->second)) continue;
            // "No project" found from a folder says nothing of the folders below it: a
            // shell sitting in the home folder must not hide every project under it.
            if (!found->second.name && p != start) continue;
            // The entry is copied with its original time, so a hit doesn't extend its life.
            if (startKey) byInode_[*startKey] = found->second;
            return found->second.name;
        }
    }

    // Trimmed only after the cache lookups; results are remembered under the untrimmed start,
    // which is what the next call looks up.
    std::string p = trimDependencyPath(start);
    if (isStopDirectory(p) || maxHops_ == 0) return rememberProject(std::nullopt, start, std::nullopt);

    int hops = 0;
    std::optional<std::string> candidate;
    while (true) {
        if (isStopDirectory(p)) break;
        auto entries = directoryEntries(p);
        // Leaves the loop rather than returning, so a candidate found lower down still counts.
        if (entries.empty()) break;
        ++hops;
        for (const auto& entry : entries) {
            // Wins over a weaker candidate below it: a Makefile in "/w/app/tools" and a
            // package.json in "/w/app" give "app".
            if (isStrongMarker(entry)) return rememberProject(folderName(p), start, p);
        }
        // Weak markers; ".git" counts as a folder or as a worktree pointer file.
        if (!candidate && (containsAny(entries, workspaceMarkerNames()) ||
                           containsAny(entries, versionControlMarkerNames()) ||
                           containsAny(entries, weakMarkerNames()))) {
            // The first one found is kept, being nearest to the start.
            candidate = p;
        }
        std::string up = parentPath(p);
        if (up == p || up.empty()) break;
        p = up;
        // Counts folders listed, the starting one included: with a limit of 2, that folder and its
        // parent are read.
        if (hops >= maxHops_) break;
    }
    if (candidate) return rememberProject(folderName(*candidate), start, *candidate);
    // Finding nothing is remembered too, under the start alone, which spares the same climb until
    // the entry expires.
    return rememberProject(std::nullopt, start, std::nullopt);
}

}  // namespace vantry
