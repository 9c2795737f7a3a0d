#include "apps/InstalledIdentityHarvest.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/AreaLogs.h"
#include "platform/ConcurrentPerform.h"
#include "platform/Log.h"
#include "platform/PathStandardization.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>

namespace vantry {

namespace {

constexpr std::string_view kBundleExtensions[] = {"app",    "appex",       "xpc",             "framework",
                                                  "bundle", "qlgenerator", "systemextension", "prefpane"};
constexpr const char* kInfoPlistPlaces[] = {"Contents/Info.plist", "Resources/Info.plist", "Info.plist",
                                            "Versions/Current/Resources/Info.plist",
                                            "Versions/A/Resources/Info.plist"};
constexpr std::size_t kDescribeChunk = 64;

// A small file's bytes, read without touching its access time where that
// is allowed; nothing when it cannot be opened or read.
std::optional<std::string> readWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOATIME);
    if (fd < 0 && errno == EPERM) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[16384];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> trimmedString(const PropertyValue& dictionary, const char* key) {
    const PropertyValue* value = dictionary.find(key);
    if (!value || !value->asString()) return std::nullopt;
    std::string text = trimmed(*value->asString(), " \t\n\r\v\f");
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

namespace InstalledIdentities {

bool hasBundleExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = name.substr(dot + 1);
    auto sameLetters = [&](std::string_view known) {
        if (known.size() != extension.size()) return false;
        for (std::size_t index = 0; index < known.size(); ++index) {
            char c = extension[index];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != known[index]) return false;
        }
        return true;
    };
    return std::any_of(std::begin(kBundleExtensions), std::end(kBundleExtensions), sameLetters);
}

DirectoryListing listSubdirectories(const std::string& directory) {
    DirectoryListing listing;
    DIR* stream = ::opendir(directory.c_str());
    if (!stream) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return listing;
        listing.kind = DirectoryListing::Kind::refused;
        listing.error = error;
        return listing;
    }
    listing.kind = DirectoryListing::Kind::listed;
    while (dirent* entry = ::readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = joinPath(directory, name);
        bool directoryEntry = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            directoryEntry = ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        if (directoryEntry) listing.paths.push_back(std::move(path));
    }
    ::closedir(stream);
    return listing;
}

InstalledBundleWalk walkBundles(const std::string& candidate) {
    InstalledBundleWalk walk;
    if (hasBundleExtension(lastPathComponent(candidate))) walk.paths.push_back(candidate);
    std::vector<std::string> stack{candidate};
    while (!stack.empty()) {
        std::string directory = std::move(stack.back());
        stack.pop_back();
        DirectoryListing listing = listSubdirectories(directory);
        switch (listing.kind) {
            case DirectoryListing::Kind::listed:
                for (auto& path : listing.paths) {
                    if (hasBundleExtension(lastPathComponent(path))) walk.paths.push_back(path);
                    stack.push_back(std::move(path));
                }
                break;
            case DirectoryListing::Kind::missing:
                if (directory == candidate) {
                    walk.rootExists = false;
                    walk.paths.clear();
                }
                break;
            case DirectoryListing::Kind::refused:
                walk.refusedDirectories.push_back(directory);
                if (directory == candidate) {
                    leftoversLog().notice("{} refused the listing — errno {}", candidate, listing.error);
                    walk.rootIsReadable = false;
                }
                break;
        }
    }
    return walk;
}

std::pair<std::vector<std::string>, std::vector<std::string>> walkAllCandidates(const std::vector<std::string>& paths) {
    std::mutex mutex;
    std::vector<std::string> bundles;
    std::vector<std::string> refused;
    concurrentPerform(paths.size(), [&](std::size_t index) {
        InstalledBundleWalk walk = walkBundles(paths[index]);
        if (walk.paths.empty() && walk.refusedDirectories.empty()) return;
        std::lock_guard lock(mutex);
        bundles.insert(bundles.end(), walk.paths.begin(), walk.paths.end());
        refused.insert(refused.end(), walk.refusedDirectories.begin(), walk.refusedDirectories.end());
    });
    return {std::move(bundles), std::move(refused)};
}

namespace {

struct BundleReading {
    std::optional<std::string> identifier;
    std::vector<std::string> names;
    int unparsable = 0;  // Info.plist files there that did not read as a dictionary
};

BundleReading readBundle(const std::string& bundlePath) {
    BundleReading reading;
    for (const char* place : kInfoPlistPlaces) {
        auto bytes = readWhole(joinPath(bundlePath, place));
        if (!bytes) continue;
        auto parsed = parsePropertyList(*bytes);
        if (!parsed || !parsed->isDictionary()) {
            ++reading.unparsable;
            continue;
        }
        for (const char* key : {"CFBundleName", "CFBundleDisplayName", "CFBundleExecutable"}) {
            if (auto name = trimmedString(*parsed, key)) reading.names.push_back(std::move(*name));
        }
        reading.identifier = trimmedString(*parsed, "CFBundleIdentifier");
        return reading;
    }
    return reading;
}

}  // namespace

std::pair<std::optional<std::string>, std::vector<std::string>> readBundleIdentity(const std::string& bundlePath) {
    BundleReading reading = readBundle(bundlePath);
    return {std::move(reading.identifier), std::move(reading.names)};
}

Described describeBundles(const std::vector<std::string>& bundlePaths) {
    Described shared;
    if (bundlePaths.empty()) return shared;
    std::mutex mutex;
    int unparsable = 0;
    const std::size_t chunks = (bundlePaths.size() + kDescribeChunk - 1) / kDescribeChunk;
    concurrentPerform(chunks, [&](std::size_t chunk) {
        Described own;
        int ownUnparsable = 0;
        const std::size_t end = std::min(bundlePaths.size(), (chunk + 1) * kDescribeChunk);
        for (std::size_t index = chunk * kDescribeChunk; index < end; ++index) {
            BundleReading reading = readBundle(bundlePaths[index]);
            if (reading.identifier) own.bundleIDs.insert(lowercased(*reading.identifier));
            own.names.insert(reading.names.begin(), reading.names.end());
            ownUnparsable += reading.unparsable;
        }
        if (own.bundleIDs.empty() && own.names.empty() && ownUnparsable == 0) return;
        std::lock_guard lock(mutex);
        shared.bundleIDs.merge(own.bundleIDs);
        shared.names.merge(own.names);
        unparsable += ownUnparsable;
    });
    // Once per harvest, however many there were.
    if (unparsable > 0) leftoversLog().notice("{} Info.plist file(s) would not read as property lists", unparsable);
    return shared;
}

}  // namespace InstalledIdentities

std::vector<std::string> SystemInstalledIdentities::standardRoots() {
    const std::string home = homeFolder();
    std::vector<std::string> roots{SystemRoot::resolve("/Applications"), SystemRoot::resolve("/Applications/Utilities"),
                                   joinPath(home, "Applications"), SystemRoot::resolve("/System/Applications")};
    for (const char* path : {"/System/Library/CoreServices", "/Library/Application Support", "/Library/Frameworks",
                             "/Library/PreferencePanes", "/Library/QuickLook", "/Library/Internet Plug-Ins"}) {
        roots.push_back(SystemRoot::resolve(path));
    }
    for (const char* path : {"Library/PreferencePanes", "Library/QuickLook", "Library/Internet Plug-Ins"}) {
        roots.push_back(joinPath(home, path));
    }
    return normalizedRoots(std::move(roots));
}

std::vector<std::string> SystemInstalledIdentities::normalizedRoots(std::vector<std::string> roots) {
    for (auto& root : roots) root = standardizePath(root);
    std::sort(roots.begin(), roots.end());
    std::vector<std::string> kept;
    for (auto& root : roots) {
        const bool inside = std::any_of(kept.begin(), kept.end(), [&](const std::string& earlier) {
            return root == earlier ||
                   (root.size() > earlier.size() && root.starts_with(earlier) &&
                    (earlier == "/" || root[earlier.size()] == '/'));
        });
        if (!inside) kept.push_back(std::move(root));
    }
    return kept;
}

SystemInstalledIdentities SystemInstalledIdentities::current(std::shared_ptr<CommandRunner> runner) {
    Sources sources;
    sources.roots = standardRoots();
    sources.desktopFolders = DesktopApplications::Folders::current().withPackageExports();
    sources.runner = std::move(runner);
    return SystemInstalledIdentities(std::move(sources));
}

InstalledIdentityHarvest SystemInstalledIdentities::harvest() const {
    const auto start = std::chrono::steady_clock::now();
    InstalledIdentityHarvest result;

    // The package tools answer while the disk is walked.
    std::future<PackageRegistry> registry;
    if (sources_.runner) {
        registry = std::async(std::launch::async, [runner = sources_.runner, tools = sources_.tools] {
            return PackageRegistry::read(*runner, tools);
        });
    }

    std::vector<std::string> candidates;
    for (const auto& root : sources_.roots) {
        DirectoryListing listing = InstalledIdentities::listSubdirectories(root);
        switch (listing.kind) {
            case DirectoryListing::Kind::listed:
                result.rootsRead.push_back(root);
                if (InstalledIdentities::hasBundleExtension(lastPathComponent(root))) {
                    candidates.push_back(root);
                } else {
                    candidates.insert(candidates.end(), listing.paths.begin(), listing.paths.end());
                }
                break;
            case DirectoryListing::Kind::refused:
                result.rootsRefused.push_back(root);
                leftoversLog().error(
                    "{} refused the listing — errno {}; the installed register is incomplete and nothing will be "
                    "offered",
                    root, listing.error);
                break;
            case DirectoryListing::Kind::missing: break;
        }
    }
    auto [bundles, refused] = InstalledIdentities::walkAllCandidates(candidates);
    result.bundleCount = static_cast<int>(bundles.size());
    result.refusedDirectories = std::move(refused);
    auto described = InstalledIdentities::describeBundles(bundles);
    result.bundleIDs = std::move(described.bundleIDs);
    result.names = std::move(described.names);

    // Decision 17's desktop applications: the desktop id, the name and the
    // program's base name.
    if (sources_.desktopFolders) {
        const DesktopApplications applications(*sources_.desktopFolders);
        for (const auto& entry : applications.entries()) {
            std::string id = entry.id;
            if (id.ends_with(".desktop")) id.resize(id.size() - 8);
            if (!id.empty()) result.bundleIDs.insert(lowercased(id));
            if (auto name = trimmed(entry.name); !name.empty()) result.names.insert(name);
            if (auto program = lastPathComponent(DesktopApplications::execProgram(entry.exec));
                !program.empty() && program != "/") {
                result.names.insert(program);
            }
        }
    }
    if (registry.valid()) {
        PackageRegistry packages = registry.get();
        for (const auto* list : {&packages.debianInstalled, &packages.flatpaks, &packages.snaps}) {
            for (const auto& name : *list) {
                result.bundleIDs.insert(lowercased(name));
                result.names.insert(name);
            }
        }
    }

    result.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.succeeded = result.rootsRefused.empty() && !result.bundleIDs.empty() && !result.names.empty();
    leftoversLog().debug("installed register: {} bundles, {} identifiers, {} names, {} app groups in {} ms",
                         result.bundleCount, result.bundleIDs.size(), result.names.size(), result.appGroupIDs.size(),
                         static_cast<long>(result.elapsed * 1000));
    return result;
}

}  // namespace vantry
