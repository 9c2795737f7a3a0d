#include "leftovers/LeftoverSurvey.h"

#include "base/TextCase.h"
#include "files/DeletionGuard.h"
#include "files/FolderReader.h"
#include "files/QuietTreeWalk.h"
#include "files/ScanScope.h"
#include "files/UserFilesInside.h"
#include "platform/FileStatus.h"
#include "platform/FreedBytes.h"
#include "leftovers/LeftoverNames.h"
#include "platform/ConcurrentPerform.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

namespace vantry::LeftoverSurvey {

namespace {

const Log& surveyLog() {
    static const Log log("leftovers");
    return log;
}

Date dateOf(const struct timespec& time) {
    using namespace std::chrono;
    return Date(duration_cast<system_clock::duration>(seconds(time.tv_sec) + nanoseconds(time.tv_nsec)));
}

// The names of a folder, or the errno that refused the listing.
std::pair<std::vector<std::string>, int> listFolder(const std::string& path) {
    FolderReader reader(path, true);
    if (!reader.isOpen()) return {{}, reader.error()};
    std::vector<std::string> names;
    while (const dirent* entry = reader.next()) names.emplace_back(entry->d_name);
    if (reader.failed()) return {{}, EIO};
    return {std::move(names), 0};
}

// The kept folder an entry holds (strictly below it, there now), if any.
std::optional<std::string> keptFolderHeld(const std::string& path, const std::vector<std::string>& kept) {
    const std::string inside = path + "/";
    for (const auto& folder : kept) {
        struct stat there {};
        if (folder.starts_with(inside) && lstat(folder.c_str(), &there) == 0) return folder;
    }
    return std::nullopt;
}

std::string standardized(const std::string& path) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

}  // namespace

std::vector<std::string> rootFolders(LeftoverRoot root, const Places& places) {
    const std::string literal = places.home() + "/" + std::string(relativePath(root));
    switch (root) {
        case LeftoverRoot::applicationSupport: return places.paths(Place::userApplicationSupport);
        case LeftoverRoot::caches: return places.paths(Place::userCaches);
        case LeftoverRoot::containers: return places.paths(Place::userContainers);
        case LeftoverRoot::logs: return places.paths(Place::userLogs);
        default: return {literal};
    }
}

std::vector<std::string> removalScope(const Places& places) {
    std::vector<std::string> scope = DeletionGuard::defaultScope(places.home());
    for (auto& folder : rootFolders(LeftoverRoot::containers, places)) {
        if (std::ranges::find(scope, folder) == scope.end()) scope.push_back(std::move(folder));
    }
    return scope;
}

std::vector<std::string> orderPreferenceNames(std::vector<std::string> names) {
    std::ranges::sort(names);
    std::ranges::stable_partition(names, [](const std::string& name) { return !lowercased(name).starts_with("com.apple."); });
    return names;
}

std::vector<std::string> containerPreferenceNames(const std::string& name, const std::string& path,
                                                  bool readsOtherAppData, const std::string& home) {
    if (!std::holds_alternative<LeftoverNameKey::Uuid>(LeftoverJudge::nameKey(name).value)) return {};
    const std::string folder = path + "/Data/Library/Preferences";
    if (!readsOtherAppData && ScanScope::isOtherAppData(folder, home)) return {};
    auto [listed, error] = listFolder(folder);
    if (error) {
        if (error != ENOENT) surveyLog().info("container preferences refused — {} {}", "posix", error);
        return {};
    }
    std::vector<std::string> names;
    for (auto& entry : listed) {
        if (entry.ends_with(".plist") && !entry.starts_with('.')) names.push_back(std::move(entry));
    }
    return orderPreferenceNames(std::move(names));
}

Measurement measure(const std::string& path, bool readsOtherAppData, const std::string& home, std::stop_token stop) {
    if (!readsOtherAppData && ScanScope::isOtherAppData(path, home)) return {};
    struct stat top {};
    if (lstat(path.c_str(), &top) != 0) return {};
    if (!S_ISDIR(top.st_mode)) return {static_cast<std::int64_t>(top.st_blocks) * 512, dateOf(top.st_mtim)};

    Date newest = dateOf(top.st_mtim);
    std::int64_t bytes = 0;
    // Hard links count once per object within the item; nothing mounted
    // inside is walked, and the walk moves no access time.
    SharedNames sharedNames;
    const auto walked = QuietTreeWalk::walk(
        path,
        [&](const std::string&, const FileStatus& status) {
            if (!status.isDirectory() && !status.isRegular()) return true;
            if (status.modified > newest) newest = status.modified;
            if (status.isRegular()) bytes += sharedNames.counted(status, status.allocatedBytes.value_or(0));
            return true;
        },
        stop);
    if (walked.stopped) return {};
    if (!walked.opened || walked.unreadable > 0) return {bytes, std::nullopt};
    return {bytes, newest};
}

std::vector<Measurement> measureAll(const std::vector<std::string>& paths, bool readsOtherAppData,
                                    const std::string& home, std::stop_token stop) {
    std::vector<Measurement> results(paths.size());
    if (paths.empty()) return results;
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        // Each worker writes only the slots it takes, so no lock is needed.
        for (std::size_t i = next++; i < paths.size(); i = next++) results[i] = measure(paths[i], readsOtherAppData, home, stop);
    };
    const std::size_t width = std::min<std::size_t>(paths.size(), usableCores());
    std::vector<std::jthread> workers;
    for (std::size_t i = 1; i < width; ++i) workers.emplace_back(worker);
    worker();
    return results;
}

LeftoverRootReading collect(LeftoverRoot root, const std::vector<std::string>& folders, const std::string& home,
                            bool readsOtherAppData, const Fence& fence, std::set<std::string>& surveyed,
                            std::stop_token stop) {
    bool listed = false;
    bool refused = false;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& folder : folders) {
        if (!readsOtherAppData && ScanScope::isOtherAppData(folder, home)) {
            // Only the app-data folder is gated; a gate over nothing there refuses nothing.
            struct stat gated {};
            if (lstat(folder.c_str(), &gated) == 0) {
                surveyLog().info("{} not read — another app's data, outside this survey's reach", rawValue(root));
                refused = true;
            }
            continue;
        }
        if (!surveyed.insert(standardized(folder)).second) continue;  // read under an earlier root
        auto [names, error] = listFolder(folder);
        if (error) {
            if (error != ENOENT && error != ENOTDIR) {
                surveyLog().error("{} refused — {} {}", rawValue(root), "posix", error);
                refused = true;
            }
            continue;
        }
        listed = true;
        struct stat folderStat {};
        const bool haveDevice = stat(folder.c_str(), &folderStat) == 0;
        for (auto& name : names) {
            if (name.starts_with('.')) continue;
            std::string path = folder + "/" + name;
            if (fence.neverCandidates.contains(path)) continue;
            struct stat info {};
            if (lstat(path.c_str(), &info) == 0) {
                if (S_ISLNK(info.st_mode)) continue;
                if (haveDevice && info.st_dev != folderStat.st_dev) continue;  // a disk mounted here
            }
            if (fence.places) {
                if (auto kept = neverACache(*fence.places, path)) {
                    surveyLog().info("{} is no leftover: it {}", priv(path), pub(std::string(neverACachePhrase(*kept))));
                    continue;
                }
            }
            if (auto held = keptFolderHeld(path, fence.keptFolders)) {
                surveyLog().info("{} is no leftover: it holds {}, which no removal takes", priv(path), priv(*held));
                continue;
            }
            entries.emplace_back(std::move(name), std::move(path));
        }
    }
    if (!listed) return {refused ? LeftoverRootReading::Kind::refused : LeftoverRootReading::Kind::absent, {}};

    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.second);
    const auto measurements = measureAll(paths, readsOtherAppData, home, stop);
    LeftoverRootReading reading{LeftoverRootReading::Kind::read, {}, refused};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& [name, path] = entries[i];
        LeftoverCandidate candidate;
        candidate.containerPreferenceNames = containerPreferenceNames(name, path, readsOtherAppData, home);
        candidate.name = std::move(name);
        candidate.root = root;
        candidate.path = std::move(path);
        candidate.sizeBytes = measurements[i].bytes;
        candidate.newestContentWrite = measurements[i].newestWrite;
        candidate.userFiles = static_cast<std::int64_t>(UserFilesInside::of(candidate.path).size());
        reading.candidates.push_back(std::move(candidate));
    }
    return reading;
}

void logSurvey(std::size_t candidates, const std::vector<LeftoverRoot>& read, const std::vector<LeftoverRoot>& refused) {
    if (refused.empty()) {
        surveyLog().notice("surveyed {} roots, {} candidates", read.size(), candidates);
        return;
    }
    std::string names;
    for (const auto root : refused) names += (names.empty() ? "" : ", ") + std::string(rawValue(root));
    surveyLog().error("surveyed {} roots, {} candidates; refused: {}", read.size(), candidates, names);
}

Collected surveyAll(const Places& places, bool readsOtherAppData, const Fence& fence,
                    const std::function<void(const LeftoverScanProgress&)>& progress, std::stop_token stop) {
    Collected collected;
    std::set<std::string> surveyed;
    Fence fenced = fence;
    if (!fenced.places) fenced.places = &places;
    if (fenced.keptFolders.empty()) {
        for (const auto& folder : protectedHomeFolders(places)) fenced.keptFolders.push_back(folder.path);
    }
    const int total = static_cast<int>(kAllLeftoverRoots.size());
    for (int i = 0; i < total; ++i) {
        if (stop.stop_requested()) {
            collected.stopped = true;
            return collected;
        }
        const LeftoverRoot root = kAllLeftoverRoots[static_cast<std::size_t>(i)];
        if (progress) progress({i, total, root, static_cast<int>(collected.candidates.size())});
        auto reading = collect(root, rootFolders(root, places), places.home(), readsOtherAppData, fenced, surveyed, stop);
        switch (reading.kind) {
            case LeftoverRootReading::Kind::read:
                std::ranges::move(reading.candidates, std::back_inserter(collected.candidates));
                collected.read.push_back(root);
                if (reading.partlyRefused) collected.refused.push_back(root);
                break;
            case LeftoverRootReading::Kind::absent: collected.absent.push_back(root); break;
            case LeftoverRootReading::Kind::refused: collected.refused.push_back(root); break;
        }
    }
    if (stop.stop_requested()) {
        collected.stopped = true;
        return collected;
    }
    if (progress) progress({total, total, std::nullopt, static_cast<int>(collected.candidates.size())});
    logSurvey(collected.candidates.size(), collected.read, collected.refused);
    return collected;
}

}  // namespace vantry::LeftoverSurvey
