#include "leftovers/LeftoverSurvey.h"

#include "base/TextCase.h"
#include "platform/FreedBytes.h"
#include "files/ScanScope.h"
#include "leftovers/LeftoverNames.h"
#include "platform/ConcurrentPerform.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"

#include <dirent.h>
#include <fts.h>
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

bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The names of a folder, or the errno that refused the listing.
std::pair<std::vector<std::string>, int> listFolder(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir) return {{}, errno};
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    return {std::move(names), 0};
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

    std::string copy = path;
    char* roots[] = {copy.data(), nullptr};
    FTS* walk = fts_open(roots, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
    if (!walk) {
        Log("disk").error("could not traverse {}: errno {}", priv(path), errno);
        return {0, dateOf(top.st_mtim)};
    }
    struct timespec newest = top.st_mtim;
    std::int64_t bytes = 0;
    int unreadable = 0;
    // Hard links count once per object within the item.
    SharedNames sharedNames;
    while (FTSENT* entry = fts_read(walk)) {
        if (stop.stop_requested()) {
            fts_close(walk);
            return {};
        }
        switch (entry->fts_info) {
            case FTS_D:
                if (entry->fts_level > 0 && entry->fts_statp->st_dev != top.st_dev) {
                    fts_set(walk, entry, FTS_SKIP);  // another disk mounted inside
                    break;
                }
                if (later(entry->fts_statp->st_mtim, newest)) newest = entry->fts_statp->st_mtim;
                break;
            case FTS_F:
                if (entry->fts_statp->st_dev != top.st_dev) break;
                if (later(entry->fts_statp->st_mtim, newest)) newest = entry->fts_statp->st_mtim;
                bytes += sharedNames.counted(entry->fts_statp->st_dev, entry->fts_statp->st_ino,
                                             entry->fts_statp->st_nlink > 1,
                                             static_cast<std::int64_t>(entry->fts_statp->st_blocks) * 512);
                break;
            case FTS_DNR:
            case FTS_ERR:
            case FTS_NS: ++unreadable; break;
            default: break;
        }
    }
    fts_close(walk);
    if (unreadable > 0) return {bytes, std::nullopt};
    return {bytes, dateOf(newest)};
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
