#include "clean/DetectorFS.h"
#include "base/ByteUnits.h"

#include "base/PathText.h"
#include "files/DirectorySizer.h"
#include "platform/FileIdentity.h"
#include "files/FolderReader.h"
#include "platform/PathResolution.h"
#include "files/ScanBeacon.h"
#include "files/ScanScope.h"
#include "platform/FileStatus.h"
#include "platform/SystemRoot.h"
#include "removal/CleanPathPolicy.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantry {

namespace {

constexpr std::int64_t kCancelCheckInterval = 128;
constexpr int kVisibleLookLimit = 200;

Date dateOf(const struct timespec& time) {
    auto since = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    return Date(std::chrono::duration_cast<Date::duration>(since));
}

bool isExistingFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void keepNewest(std::optional<Date>& newest, std::optional<Date> candidate) {
    if (candidate && (!newest || *candidate > *newest)) newest = candidate;
}

// A candidate may not reach anything through a link: below the home folder
// only the home folder itself may be a link, elsewhere no component.
bool staysInPlace(const std::string& path, const std::string& home) {
    std::string resolved = resolveSymbolicLinks(path);
    if (path == home || (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')) {
        return resolved == resolveSymbolicLinks(home) + path.substr(home.size());
    }
    return resolved == path;
}

// Walks a folder without following links; `visit` sees every entry below
// it (its folder, its name and its status when that could be read). Folders
// are opened by path, through FolderDescent when deep. Reports cancellation,
// polled every 128 entries.
template <class Visit>
std::expected<bool, DetectorFSError> walkBelow(const std::string& folder, const std::stop_token& cancel, Visit visit) {
    // A folder and its identity as its parent's listing saw it (none for
    // the folder walked).
    struct Seen {
        std::string path;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    std::vector<Seen> folders{{folder}};
    std::vector<Seen> children;
    std::int64_t count = 0;
    while (!folders.empty()) {
        Seen seen = std::move(folders.back());
        folders.pop_back();
        const std::string& current = seen.path;
        FolderReader reader =
            seen.inode == 0 ? FolderReader(current, false) : FolderReader(current, seen.device, seen.inode);
        if (!reader.isOpen()) continue;
        children.clear();
        while (const auto* entry = reader.next()) {
            if (++count % kCancelCheckInterval == 0 && cancel.stop_requested()) {
                return std::unexpected(DetectorFSError::cancelled);
            }
            auto status = FileStatus::readAt(reader.fd(), entry->d_name);
            visit(current, std::string_view(entry->d_name), status ? &*status : nullptr);
            if (status && status->isDirectory()) {
                children.push_back({joinPath(current, entry->d_name), status->device, status->inode});
            }
        }
        for (auto child = children.rbegin(); child != children.rend(); ++child) folders.push_back(std::move(*child));
    }
    return true;
}

}  // namespace

std::string_view userMessage(DetectorFSError error) {
    switch (error) {
        case DetectorFSError::cancelled: return "The scan was stopped.";
        case DetectorFSError::listingFailed: return "The folder could not be listed.";
    }
    return {};
}

std::vector<CleanFinding> DetectorFS::findings(CleanTarget target, const std::vector<Candidate>& candidates,
                                               const CleanScanContext& context, bool keepEmpty,
                                               std::stop_token cancel) {
    std::vector<const Candidate*> kept;
    for (const auto& candidate : candidates) {
        if (!CleanPathPolicy::evaluate(candidate.path).allowed) continue;
        struct stat info {};
        if (::stat(candidate.path.c_str(), &info) != 0) continue;
        if (isSymbolicLink(candidate.path)) continue;
        if (!staysInPlace(candidate.path, context.homeDirectory)) continue;
        kept.push_back(&candidate);
    }
    if (kept.empty()) return {};

    std::vector<std::string> paths;
    for (const auto* candidate : kept) paths.push_back(candidate->path);
    auto sizes = DirectorySizer::reaches(paths, ScanScope::current(), cancel);

    std::vector<CleanFinding> findings;
    findings.reserve(kept.size());
    for (const auto* candidate : kept) {
        auto size = sizes.find(candidate->path);
        if (size == sizes.end()) continue;  // its sizing was stopped
        if (size->second.bytes <= 0 && !keepEmpty) continue;
        findings.push_back({target, candidate->path, candidate->displayName, size->second.bytes, candidate->evidence,
                            FileIdentity::read(candidate->path)});
    }
    return findings;
}

std::expected<std::vector<std::string>, DetectorFSError> DetectorFS::sortedContents(const std::string& folder) {
    if (!isExistingFolder(folder)) return std::vector<std::string>{};
    auto names = FolderReader::names(folder);
    if (!names) return std::unexpected(DetectorFSError::listingFailed);
    std::sort(names->begin(), names->end());
    return *names;
}

bool DetectorFS::isSymbolicLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<Date> DetectorFS::modificationDate(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return dateOf(info.st_mtim);
}

std::optional<Date> DetectorFS::modificationDateExpandingTilde(const std::string& path) {
    return modificationDate(expandTilde(path));
}

std::expected<std::optional<Date>, DetectorFSError> DetectorFS::newestModification(const std::string& folder,
                                                                                   std::stop_token cancel) {
    std::optional<Date> newest = modificationDate(folder);
    if (!newest || !isExistingFolder(folder)) return newest;
    auto walked = walkBelow(folder, cancel, [&](const std::string&, std::string_view, const FileStatus* status) {
        if (status) keepNewest(newest, status->modified);
    });
    if (!walked) return std::unexpected(walked.error());
    return newest;
}

std::optional<Date> DetectorFS::newestShallowModification(const std::string& folder) {
    std::optional<Date> newest = modificationDate(folder);
    if (!newest) return std::nullopt;
    for (const auto& name : FolderReader::names(folder).value_or(std::vector<std::string>{})) {
        keepNewest(newest, modificationDate(folder + "/" + name));
    }
    return newest;
}

std::optional<Date> DetectorFS::newestVisibleModification(const std::string& givenFolder) {
    const std::string folder = expandTilde(givenFolder);
    std::optional<Date> newest = modificationDate(folder);
    auto names = FolderReader::names(folder);
    if (!names) return newest;
    int looked = 0;
    for (const auto& name : *names) {
        if (looked++ >= kVisibleLookLimit) break;
        if (name.starts_with('.')) continue;
        keepNewest(newest, modificationDate(folder.ends_with('/') ? folder + name : folder + "/" + name));
    }
    return newest;
}

std::expected<std::vector<std::string>, DetectorFSError> DetectorFS::regularFiles(const std::string& folder,
                                                                                  std::stop_token cancel) {
    std::vector<std::string> files;
    auto walked = walkBelow(folder, cancel, [&](const std::string& parent, std::string_view name,
                                                const FileStatus* status) {
        if (status && status->isRegular()) files.push_back(joinPath(parent, name));
    });
    if (!walked) return std::unexpected(walked.error());
    std::sort(files.begin(), files.end());
    return files;
}

double DetectorFS::sizeGB(const std::string& path) {
    auto reach = DirectorySizer::reach(path, ScanScope::current(), ScanBeacon::currentHand());
    if (!reach) return 0;
    return static_cast<double>(reach->bytes) / kBytesPerGB;
}

int DetectorFS::visibleEntryCount(const std::string& givenFolder, bool mayReadOtherAppsData) {
    const std::string folder = expandTilde(givenFolder);
    if (!mayReadOtherAppsData && ScanScope::isOtherAppData(folder, homeFolder())) return 0;
    auto names = FolderReader::names(folder);
    if (!names) return 0;
    return static_cast<int>(std::count_if(names->begin(), names->end(), [](const auto& name) {
        return !name.starts_with('.');
    }));
}

}  // namespace vantry
