#include "files/DirectorySizer.h"

#include "files/PathResolution.h"
#include "platform/ConcurrentPerform.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/SystemRoot.h"

#include <fts.h>
#include <sys/stat.h>

#include <mutex>
#include <set>

namespace vantry {

namespace {

std::mutex parallelMutex;
bool parallelRunning = false;

std::mutex mountRootMutex;
std::string mountTableRoot;

constexpr std::int64_t kStopCheckInterval = 128;
constexpr std::int64_t kBeaconInterval = 64;

std::int64_t allocatedBytes(const struct stat& info) {
    return S_ISREG(info.st_mode) ? static_cast<std::int64_t>(info.st_blocks) * 512 : 0;
}

std::set<std::string> mountPoints() {
    std::string root;
    {
        std::lock_guard lock(mountRootMutex);
        root = mountTableRoot;
    }
    auto points = MountTable::mountPointsBelowRoot(root);
    return {points.begin(), points.end()};
}

// Takes the process-wide flag; false when a parallel sizing already runs.
bool beginParallel() {
    std::lock_guard lock(parallelMutex);
    if (parallelRunning) return false;
    parallelRunning = true;
    return true;
}

void endParallel() {
    std::lock_guard lock(parallelMutex);
    parallelRunning = false;
}

std::vector<std::string> distinct(const std::vector<std::string>& paths) {
    std::set<std::string> unique(paths.begin(), paths.end());
    return {unique.begin(), unique.end()};
}

std::map<std::string, DirectorySizer::Reach> sizeSerially(const std::vector<std::string>& paths,
                                                          const ScanScope& scope, const std::stop_token& cancel) {
    std::map<std::string, DirectorySizer::Reach> result;
    auto hand = ScanBeacon::currentHand();
    for (const auto& path : paths) {
        if (cancel.stop_requested()) break;
        auto reach = DirectorySizer::reach(path, scope, hand, nullptr, cancel);
        if (!reach) break;
        result.emplace(path, *reach);
    }
    return result;
}

}  // namespace

void DirectorySizer::setMountTableRoot(std::string root) {
    std::lock_guard lock(mountRootMutex);
    mountTableRoot = std::move(root);
}

bool DirectorySizer::parallelSizingRunning() {
    std::lock_guard lock(parallelMutex);
    return parallelRunning;
}

std::optional<DirectorySizer::Reach> DirectorySizer::reach(const std::string& givenPath, const ScanScope& scope,
                                                           const ScanBeacon::Hand& hand, const WalkStop* stop,
                                                           std::stop_token cancel) {
    const std::string path = expandTilde(givenPath);
    if (!scope.readsOtherAppData && ScanScope::isOtherAppData(path, homeFolder())) {
        Log("disk").debug("skipped {} — needs Full Disk Access", priv(path));
        return Reach{0, 1, 0};
    }
    if (hand.beacon) hand.beacon->note(path, std::nullopt, 0, 0, hand.lane);

    // The path itself is never followed: a link, to a file or to a folder,
    // counts as one link not followed.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Reach{};
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) return Reach{};  // nothing exists behind it
        return Reach{0, 0, 1};
    }
    if (!S_ISDIR(info.st_mode)) return Reach{allocatedBytes(info), 0, 0};

    std::string rootArgument = path;
    char* arguments[] = {rootArgument.data(), nullptr};
    FTS* walk = ::fts_open(arguments, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
    if (!walk) return Reach{0, 1, 0};

    // Mount points are real paths; entries below the root contain no links.
    const std::string resolvedRoot = resolveSymbolicLinks(path);
    const std::size_t rootLength = rootArgument.size();
    Reach result;
    std::int64_t items = 0;
    std::int64_t bytesReported = 0;
    std::optional<std::set<std::string>> mounts;
    bool stopped = false;
    while (FTSENT* entry = ::fts_read(walk)) {
        if (entry->fts_info == FTS_DP) continue;
        if (entry->fts_info == FTS_DNR || entry->fts_info == FTS_ERR) {
            ++result.unreadable;  // a folder that could not be opened, or an error on the way
            continue;
        }
        if (entry->fts_level == FTS_ROOTLEVEL) continue;

        ++items;
        if (items % kStopCheckInterval == 0) {
            bool stopRequested = stop ? stop->stopped() : cancel.stop_requested();
            if (stopRequested) {
                stopped = true;
                break;
            }
        }
        if (hand.beacon && items % kBeaconInterval == 0) {
            std::string folder(entry->fts_path, entry->fts_pathlen - entry->fts_namelen);
            if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            hand.beacon->note(folder, std::string(entry->fts_name, entry->fts_namelen), kBeaconInterval,
                              result.bytes - bytesReported, hand.lane);
            bytesReported = result.bytes;
        }

        switch (entry->fts_info) {
            case FTS_F:
                result.bytes += allocatedBytes(*entry->fts_statp);
                break;
            case FTS_SL:
            case FTS_SLNONE:
                ++result.linksNotFollowed;
                break;
            case FTS_D: {
                // A volume mounted inside the folder is not entered.
                bool otherDevice = entry->fts_parent && entry->fts_parent->fts_statp &&
                                   entry->fts_statp->st_dev != entry->fts_parent->fts_statp->st_dev;
                if (!otherDevice) {
                    // Bind mounts keep the device; the mount table knows them.
                    if (!mounts) mounts = mountPoints();
                    std::string_view below(entry->fts_path + rootLength, entry->fts_pathlen - rootLength);
                    while (below.starts_with('/')) below.remove_prefix(1);
                    otherDevice = mounts->contains(resolvedRoot + (resolvedRoot == "/" ? "" : "/") + std::string(below));
                }
                if (otherDevice) ::fts_set(walk, entry, FTS_SKIP);
                break;
            }
            default:
                break;  // entries whose facts cannot be read count nothing
        }
    }
    ::fts_close(walk);
    if (stopped) return std::nullopt;
    if (hand.beacon) hand.beacon->add(items % kBeaconInterval, result.bytes - bytesReported, hand.lane);
    return result;
}

std::map<std::string, DirectorySizer::Reach> DirectorySizer::reaches(const std::vector<std::string>& paths,
                                                                     const ScanScope& scope) {
    auto unique = distinct(paths);
    if (unique.empty()) return {};
    if (unique.size() == 1) {
        std::map<std::string, Reach> result;
        if (auto reach = DirectorySizer::reach(unique.front(), scope, ScanBeacon::currentHand())) {
            result.emplace(unique.front(), *reach);
        }
        return result;
    }
    if (isInsideConcurrentPerform() || !beginParallel()) return sizeSerially(unique, scope, {});

    auto hand = ScanBeacon::currentHand();
    std::vector<std::optional<Reach>> slots(unique.size());
    concurrentPerform(unique.size(), [&](std::size_t index) { slots[index] = reach(unique[index], scope, hand); });
    std::map<std::string, Reach> result;
    for (std::size_t index = 0; index < unique.size(); ++index) {
        if (slots[index]) result.emplace(unique[index], *slots[index]);
    }
    endParallel();
    return result;
}

std::map<std::string, DirectorySizer::Reach> DirectorySizer::reaches(const std::vector<std::string>& paths,
                                                                     const ScanScope& scope, std::stop_token cancel) {
    auto unique = distinct(paths);
    if (unique.empty()) return {};
    if (unique.size() == 1) {
        std::map<std::string, Reach> result;
        if (auto reach = DirectorySizer::reach(unique.front(), scope, ScanBeacon::currentHand(), nullptr, cancel)) {
            result.emplace(unique.front(), *reach);
        }
        return result;
    }
    if (isInsideConcurrentPerform() || !beginParallel()) return sizeSerially(unique, scope, cancel);

    auto hand = ScanBeacon::currentHand();
    WalkStop stop;
    std::stop_callback onCancel(cancel, [&stop] { stop.stop(); });
    std::vector<std::optional<Reach>> slots(unique.size());
    concurrentPerform(unique.size(), [&](std::size_t index) {
        if (stop.stopped()) return;
        slots[index] = reach(unique[index], scope, hand, &stop);
    });
    // A stopped walk's path is left out: zero would read as an empty folder.
    std::map<std::string, Reach> result;
    for (std::size_t index = 0; index < unique.size(); ++index) {
        if (slots[index]) result.emplace(unique[index], *slots[index]);
    }
    endParallel();
    return result;
}

}  // namespace vantry
