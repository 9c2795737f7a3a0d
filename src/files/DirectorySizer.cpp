/*
 * Adds up the allocated bytes below a path, counting unreadable folders and links not followed
 * along the way. Each walk keeps its own stack of folders and reports progress through a beacon
 * hand. Several paths are spread over concurrent walks, but a process-wide flag admits one such
 * parallel run at a time; other callers size their paths one after another. A walk that is stopped
 * yields no value, and its path is missing from the map.
 */
#include "files/DirectorySizer.h"

#include "base/PathText.h"
#include "platform/FolderDescent.h"
#include "files/FolderReader.h"
#include "platform/FreedBytes.h"
#include "platform/PathResolution.h"
#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/SystemRoot.h"

#include <mutex>
#include <set>

namespace vantry {

namespace {

// Guards parallelRunning, which is set by beginParallel and cleared by endParallel.
std::mutex parallelMutex;
bool parallelRunning = false;

std::mutex mountRootMutex;
std::string mountTableRoot;

// Both intervals count entries over the whole walk, not per folder. A walk that meets fewer than
// 128 entries finishes without looking at a stop request.
constexpr std::int64_t kStopCheckInterval = 128;
constexpr std::int64_t kBeaconInterval = 64;

// Anything but a regular file counts 0, as does a regular file whose status carries no allocated
// size.
std::int64_t allocatedBytes(const FileStatus& status) {
    return status.isRegular() ? status.allocatedBytes.value_or(0) : 0;
}

// "alias//" becomes "alias", while "/" stays as it is.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The root is copied under the lock and the mount table is read after releasing it, so a slow read
// does not hold up setMountTableRoot.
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
    // Each true result must be paired with one endParallel; until then every other caller gets
    // false and sizes serially.
    std::lock_guard lock(parallelMutex);
    if (parallelRunning) return false;
    parallelRunning = true;
    return true;
}

void endParallel() {
    std::lock_guard lock(parallelMutex);
    parallelRunning = false;
}

// Only identical strings merge: "/a" and "/a/" stay two paths and are walked separately. The
// result comes out sorted.
std::vector<std::string> distinct(const std::vector<std::string>& paths) {
    std::set<std::string> unique(paths.begin(), paths.end());
    return {unique.begin(), unique.end()};
}

// The fallback when a parallel run is not allowed. On a stop it keeps the paths already finished
// and drops the one in progress and those after it.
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

// Takes effect the next time a walk loads its mount points; a walk that has loaded them keeps its
// set.
void DirectorySizer::setMountTableRoot(std::string root) {
    std::lock_guard lock(mountRootMutex);
    mountTableRoot = std::move(root);
}

bool DirectorySizer::parallelSizingRunning() {
    std::lock_guard lock(parallelMutex);
    return parallelRunning;
}

// Returns no value only when stopped; a missing path gives a Reach of zeros. When `stop` is given
// it alone is checked, and `cancel` is ignored.
std::optional<DirectorySizer::Reach> DirectorySizer::reach(const std::string& givenPath, const ScanScope& scope,
                                                           const ScanBeacon::Hand& hand, const WalkStop* stop,
                                                           std::stop_token cancel) {
    // The tilde is expanded first because the scope test below compares the path with the home
    // folder.
    const std::string path = expandTilde(givenPath);
    if (!scope.readsOtherAppData && ScanScope::isOtherAppData(path, homeFolder())) {
        Log("disk").debug("skipped {} — another app's data, outside this scan's reach", priv(path));
        return Reach{0, 1, 0};
    }
    if (hand.beacon) hand.beacon->note(path, std::nullopt, 0, 0, hand.lane);

    // The path itself is never followed: a link, to a file or to a folder,
    // counts as one link not followed.
    auto status = statusAt(path);
    if (!status) return Reach{};
    if (status->type == FileStatus::Type::symlink) {
        if (!statusAt(path, true)) return Reach{};  // nothing exists behind it
        return Reach{0, 0, 1};
    }
    if (!status->isDirectory()) return Reach{allocatedBytes(*status), 0, 0};

    // Folders are opened one at a time by path (through FolderDescent when
    // deep), depth first; the root as given, so "alias/" reaches the folder. Mount points are real paths, so each folder also
    // carries its path with the root's links resolved; nothing below the
    // root is a link.
    struct Folder {
        std::string path;
        std::string resolved;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;  // as its parent's listing saw it; 0 for the root
    };
    std::vector<Folder> folders{{path, resolveSymbolicLinks(path), status->device, 0}};
    Reach result;
    std::int64_t items = 0;
    std::int64_t bytesReported = 0;
    // Loaded at the first sub-folder on its parent's device, then reused for the rest of the walk,
    // so a tree without sub-folders never reads the mount table.
    std::optional<std::set<std::string>> mounts;
    // One object serves the whole walk, so a file's size passes through the same record whichever
    // folder lists it.
    SharedNames sharedNames;
    std::vector<Folder> children;
    while (!folders.empty()) {
        Folder folder = std::move(folders.back());
        folders.pop_back();
        // A sub-folder is opened with the device and inode its parent's listing saw, so another
        // folder put in its place is not walked. The root has no listing and is opened by path
        // alone.
        FolderReader reader = folder.inode == 0 ? FolderReader(folder.path, false)
                                                : FolderReader(folder.path, folder.device, folder.inode);
        if (!reader.isOpen()) {
            ++result.unreadable;  // a folder that could not be opened, or changed since listed
            continue;
        }
        children.clear();
        while (const auto* entry = reader.next()) {
            ++items;
            if (items % kStopCheckInterval == 0) {
                bool stopRequested = stop ? stop->stopped() : cancel.stop_requested();
                if (stopRequested) return std::nullopt;
            }
            // Only the bytes gained since the last note are sent. If the total is 10,000 at entry
            // 64 and 14,000 at entry 128, the second note carries 4,000. The current entry's own
            // size is not in yet and goes with the next report.
            if (hand.beacon && items % kBeaconInterval == 0) {
                hand.beacon->note(withoutTrailingSlash(folder.path), std::string(entry->d_name), kBeaconInterval,
                                  result.bytes - bytesReported, hand.lane);
                bytesReported = result.bytes;
            }
            auto found = FileStatus::readAt(reader.fd(), entry->d_name);
            if (!found) continue;  // an entry whose facts cannot be read counts nothing
            if (found->isRegular()) {
                result.bytes += sharedNames.counted(*found, allocatedBytes(*found));
            } else if (found->type == FileStatus::Type::symlink) {
                ++result.linksNotFollowed;
            } else if (found->isDirectory()) {
                Folder child{joinPath(folder.path, entry->d_name), joinPath(folder.resolved, entry->d_name),
                             found->device, found->inode};
                // A volume mounted inside the folder is not entered; bind
                // mounts keep the device, the mount table knows them.
                bool mounted = found->device != folder.device || found->isMountRoot;
                // The lookup needs the resolved path: under a root given through a link, the plain
                // path would not match the table's real paths.
                if (!mounted) {
                    if (!mounts) mounts = mountPoints();
                    mounted = mounts->contains(child.resolved);
                }
                if (!mounted) children.push_back(std::move(child));
            }
        }
        // What was listed before the failure stays counted, so the folder adds both its bytes so
        // far and one unreadable.
        if (reader.failed()) ++result.unreadable;
        // Reversed, so the first sub-folder is walked next.
        for (auto child = children.rbegin(); child != children.rend(); ++child) folders.push_back(std::move(*child));
    }
    // Reports what the notes left over: after 150 entries, notes covered 128 and this adds 22.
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
    // The nesting test comes first, so a call from inside a concurrent run falls back without
    // taking the flag.
    if (isInsideConcurrentPerform() || !beginParallel()) return sizeSerially(unique, scope, {});

    auto hand = ScanBeacon::currentHand();
    // Each walk writes only the slot of its own index, so the workers need no lock.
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
    // Passes the cancel request on to the one flag all walks check. If cancel was already
    // requested, the callback runs right here and the walks below do not start. It is declared
    // after `stop`, so it is unregistered before `stop` is destroyed.
    std::stop_callback onCancel(cancel, [&stop] { stop.stop(); });
    std::vector<std::optional<Reach>> slots(unique.size());
    concurrentPerform(unique.size(), [&](std::size_t index) {
        // Paths not yet begun when the stop arrives leave their slots empty.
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
