#include "removal/TrashCan.h"

#include "base/PathText.h"
#include "files/DirectorySizer.h"
#include "files/FolderReader.h"
#include "files/ScanBeacon.h"
#include "platform/FileIdentity.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"
#include "platform/Trash.h"
#include "removal/CleanFileAttributes.h"
#include "removal/DisposalFunnel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace vantry {

namespace {

const Log& cleaningLog() {
    static const Log log("cleaning");
    return log;
}

bool isTrashName(const std::string& name, const std::string& parentName) {
    return name == "Trash" || name.starts_with(".Trash-") || parentName == ".Trash";
}

// The folder holding the items: a freedesktop Trash keeps them in files/.
// (Each item's info file goes with it through the funnel.)
std::string itemsFolderOf(const std::string& folder) {
    if (isTrashName(lastPathComponent(folder), lastPathComponent(deletingLastPathComponent(folder))) &&
        isExistingDirectory(folder + "/files") && isExistingDirectory(folder + "/info")) {
        return folder + "/files";
    }
    return folder;
}

// What the items left behind in a freedesktop Trash's info/: an info file
// whose item is gone (it went, or never arrived) and an info file that is a
// link. Each goes as itself through the funnel, which unlinks a link and
// never follows it; an info file whose item stayed stays with it.
void removeLeftInfoFiles(const std::string& items, const DisposalFunnel::Context& funnel) {
    const auto infoFolder = Trash::infoFolderOf(items);
    if (!infoFolder) return;
    const auto names = FolderReader::names(*infoFolder);
    if (!names) {
        cleaningLog().error("the Trash's info folder could not be listed; its left info files stay");
        return;
    }
    constexpr std::string_view kSuffix = ".trashinfo";
    for (const auto& name : *names) {
        if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) continue;
        const std::string item = joinPath(items, name.substr(0, name.size() - kSuffix.size()));
        if (FileStatus::read(item).has_value()) continue;
        const std::string path = joinPath(*infoFolder, name);
        auto status = FileStatus::read(path);
        if (!status || !(status->isRegular() || status->type == FileStatus::Type::symlink)) continue;
        DisposalFunnel::Request request;
        request.path = path;
        request.lane = CleanDisposal::permanent;
        request.provenance = DisposalFunnel::Provenance::handNavigated;
        auto disposal = DisposalFunnel::dispose(request, funnel);
        if (!disposal.removed() && !std::holds_alternative<DisposalFunnel::AlreadyGone>(disposal.outcome)) {
            cleaningLog().error("an info file of the Trash stayed: {}", priv(path));
        }
    }
}

}  // namespace

void TrashCan::dropInfoOfEmptiedTrash(const std::string& itemsFolder, const DisposalFunnel::Context& funnel) {
    if (Trash::linkOnTheWay(itemsFolder)) return;
    const auto names = FolderReader::names(itemsFolder);
    if (!names || !names->empty()) return;
    removeLeftInfoFiles(itemsFolder, funnel);
}

const TrashCan::Result& TrashCan::Result::unreadable() {
    static const Result result = [] {
        Result made;
        made.couldNotRead = true;
        return made;
    }();
    return result;
}

void TrashCan::Result::add(const Result& other) {
    freedBytes += other.freedBytes;
    needsAdministrator.insert(needsAdministrator.end(), other.needsAdministrator.begin(), other.needsAdministrator.end());
    failed.insert(failed.end(), other.failed.begin(), other.failed.end());
    refused.insert(refused.end(), other.refused.begin(), other.refused.end());
    went.insert(went.end(), other.went.begin(), other.went.end());
    linked.insert(linked.end(), other.linked.begin(), other.linked.end());
    couldNotRead = couldNotRead || other.couldNotRead;
    if (!readFailure) readFailure = other.readFailure;  // the first Trash that refused says why
}

TrashCan::Result TrashCan::empty(const std::string& folder, const ScanScope& scope) {
    return empty(folder, scope, DisposalFunnel::processContext());
}

TrashCan::Result TrashCan::empty(const std::string& folder, const ScanScope& scope,
                                 const DisposalFunnel::Context& funnel) {
    const std::string items = itemsFolderOf(folder);
    if (auto link = Trash::linkOnTheWay(items)) {
        cleaningLog().error("the Trash at {} is a symbolic link; it is left alone", priv(*link));
        Result result;
        result.linked.push_back(*link);
        return result;
    }
    // Opened without following a link, so a files/ swapped for one since
    // is not listed through it, and without moving its access time.
    QuietFile folderFile(items, false, true);
    const int opened = folderFile.release();
    std::unique_ptr<DIR, int (*)(DIR*)> directory(opened >= 0 ? ::fdopendir(opened) : nullptr, ::closedir);
    if (!directory) {
        const int error = opened >= 0 ? errno : folderFile.error();
        if (opened >= 0) ::close(opened);
        if (error == ELOOP) {  // made a link since the check
            Result result;
            result.linked.push_back(items);
            return result;
        }
        if (error == ENOENT) return {};
        Result result = Result::unreadable();
        result.readFailure = ReadFailure::at(items, error);
        cleaningLog().error("the Trash could not be listed: {}", result.readFailure->sentence("The Trash"));
        return result;
    }
    // Each entry with the identity read as it was listed: the removal takes
    // that object or nothing.
    std::vector<std::pair<std::string, std::optional<FileIdentity>>> entries;
    while (dirent* entry = ::readdir(directory.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat facts {};
        std::optional<FileIdentity> identity;
        if (::fstatat(::dirfd(directory.get()), name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0) {
            identity = FileIdentity::fromStat(facts);
        }
        entries.emplace_back(std::move(name), identity);
    }
    directory.reset();

    Result result;
    for (const auto& [name, identity] : entries) {
        const std::string path = joinPath(items, name);
        auto reach = DirectorySizer::reach(path, scope, ScanBeacon::currentHand());
        const std::int64_t bytes = reach ? reach->bytes : 0;
        DisposalFunnel::Request request;
        request.path = path;
        request.lane = CleanDisposal::permanent;
        request.estimatedBytes = bytes;
        request.provenance = DisposalFunnel::Provenance::handNavigated;
        request.expectedIdentity = identity;
        auto disposal = DisposalFunnel::dispose(request, funnel);
        std::visit(
            [&](const auto& outcome) {
                using Outcome = std::decay_t<decltype(outcome)>;
                if constexpr (std::is_same_v<Outcome, DisposalFunnel::Removed>) {
                    // What left the disk, as the funnel read it at the act.
                    result.freedBytes += disposal.bytes;
                    result.went.push_back({path, bytes, disposal.bytes});
                } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::Refused>) {
                    result.refused.push_back(path);
                } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::Failed>) {
                    if (outcome.error.isNoWritePermission()) {
                        result.needsAdministrator.push_back({path, bytes});
                    } else {
                        result.failed.push_back(path);
                    }
                }
            },
            disposal.outcome);
    }
    removeLeftInfoFiles(items, funnel);
    return result;
}

}  // namespace vantry
