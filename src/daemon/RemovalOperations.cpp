#include "daemon/RemovalOperations.h"

#include "platform/AreaLogs.h"
#include "platform/FileWriteError.h"
#include "platform/FreedBytes.h"
#include "platform/Log.h"
#include "platform/RemovalTarget.h"
#include "platform/SystemRoot.h"
#include "privileged/FileSystemPlacement.h"
#include "privileged/PrivilegedRemovalResult.h"
#include "privileged/SafeRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace vantry::daemon {

namespace {

namespace PR = PrivilegedRemoval;

PrivilegedRemovalResult failed(const std::string& path, std::string problem) {
    return PrivilegedRemovalResult{path, false, std::move(problem), std::nullopt};
}

PrivilegedRemovalResult removedRecord(const std::string& path, std::optional<std::int64_t> freed = std::nullopt) {
    return PrivilegedRemovalResult{path, true, std::nullopt, std::nullopt, freed};
}

// The walk's places as this process reaches them.
SafeRemoval::Start resolved(const SafeRemoval::Start& start) {
    return SafeRemoval::Start{SystemRoot::resolve(start.root), start.top.empty() ? "" : SystemRoot::resolve(start.top),
                              start.rule};
}

// A Linux Trash item takes its description with it, once the item is gone.
// The description is a file: anything else in its place is left alone.
void removeTrashInfo(const std::string& path, uid_t uid) {
    auto info = PR::trashInfoPath(path, uid);
    auto start = info ? PR::removalStart(path, PR::Target::trashItem, uid) : std::nullopt;
    if (!start) return;
    auto descent = SafeRemoval::descend(RemovalTarget::resolve(SystemRoot::resolve(*info), nullptr), resolved(*start));
    if (!descent) return;
    struct stat facts {};
    if (::fstatat(descent->directory(), descent->name().c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISREG(facts.st_mode)) return;
    if (::unlinkat(descent->directory(), descent->name().c_str(), 0) != 0) {
        daemonLog().error("trash description kept [trashItem]: errno {}", pub(errno));
    }
}

// What removing the item takes off the disk, read at its place just before
// the act by the rule the app's own removals use: a name whose data has
// another name frees nothing, a folder frees what has no name outside it.
// None when the item cannot be read there.
std::optional<std::int64_t> freedByRemoving(const RemovalTarget& target, const SafeRemoval::Start& start) {
    auto descent = SafeRemoval::descend(target, start);
    if (!descent) return std::nullopt;
    struct stat facts {};
    if (::fstatat(descent->directory(), descent->name().c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    const std::int64_t blocks = static_cast<std::int64_t>(facts.st_blocks) * 512;
    if (!S_ISDIR(facts.st_mode)) return freedByUnlinking(facts.st_nlink, blocks);
    const int folder =
        ::openat(descent->directory(), descent->name().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    struct stat opened {};
    std::optional<FolderDeparture> departure;
    // Only while it is still the folder the descent found.
    if (::fstat(folder, &opened) == 0 && opened.st_dev == facts.st_dev && opened.st_ino == facts.st_ino) {
        departure = folderDeparture(folder);
    }
    ::close(folder);
    if (!departure) return std::nullopt;
    return departure->freedBytes;
}

bool existsFollowingLinks(const std::string& path) {
    struct stat info {};
    if (::stat(SystemRoot::resolve(path).c_str(), &info) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

PrivilegedRemovalResult removeOne(const std::string& path, PR::Target target, bool permanent, uid_t uid) {
    auto targetName = rawValue(target);
    switch (PR::resolutionCheck(path, target, uid)) {
        case PR::Resolution::refused:
            daemonLog().error("refused after resolution [{}]", pub(targetName));
            return failed(path, kResolvesOutside);
        case PR::Resolution::gone:
            // Allowed as written and simply no longer there.
            return removedRecord(path);
        case PR::Resolution::allowed: break;
    }
    if (!existsFollowingLinks(path)) return removedRecord(path);
    if (!permanent) {
        daemonLog().error("removal failed [{}]: {}", pub(targetName), pub(EOPNOTSUPP));
        return failed(path, kNoTrashMove);
    }
    auto start = PR::removalStart(path, target, uid);
    if (!start) {
        daemonLog().error("no accepted root [{}]", pub(targetName));
        return failed(path, kNoAcceptedRoot);
    }
    // The daemon's own target, made from the wire string.
    const RemovalTarget made = RemovalTarget::resolve(SystemRoot::resolve(path), nullptr);
    const auto freed = freedByRemoving(made, resolved(*start));
    auto outcome = SafeRemoval::remove(made, resolved(*start));
    if (outcome) {
        daemonLog().notice("removed {} (deleted)", pub(targetName));
        return removedRecord(path, freed);
    }
    const auto& failure = outcome.error();
    if (std::holds_alternative<SafeRemoval::NotFound>(failure)) return removedRecord(path);
    // A link swapped in after the screen leads the door's target elsewhere.
    if (std::holds_alternative<SafeRemoval::OutsideRoot>(failure)) {
        daemonLog().error("refused a path that resolved outside its root at the act [{}]", pub(targetName));
        return failed(path, kResolvesOutside);
    }
    if (const auto* escaped = std::get_if<SafeRemoval::EscapedRoot>(&failure)) {
        daemonLog().error("refused a component that changed under us [{}]", pub(targetName));
        return failed(path, "\"" + escaped->component + "\"" + kChangedWhileWorking);
    }
    if (const auto* replaced = std::get_if<SafeRemoval::Replaced>(&failure)) {
        daemonLog().error("refused an item replaced under us [{}]", pub(targetName));
        return failed(path, "\"" + replaced->component + "\"" + kChangedWhileWorking);
    }
    if (const auto* denied = std::get_if<SafeRemoval::Denied>(&failure);
        denied && FileWriteError::kindOf(denied->error) == FileWriteError::Kind::noWritePermission) {
        daemonLog().error("removal denied by the system [{}]: errno {} — as root, so this is a TCC refusal rather than a "
                    "mode bit",
                    pub(targetName), pub(denied->error));
        return PrivilegedRemovalResult{path, false, kSystemRefused, true};
    }
    daemonLog().error("removal failed [{}]: {}", pub(targetName), pub(SafeRemoval::describe(failure)));
    return failed(path, kCouldNotRemove);
}

PrivilegedRemovalResult removeAllowed(const std::string& path, PR::Target target, bool permanent, uid_t uid) {
    auto record = removeOne(path, target, permanent, uid);
    if (record.removed && target == PR::Target::trashItem) removeTrashInfo(path, uid);
    return record;
}

struct Tally {
    std::int64_t bytes = 0;
    std::int64_t files = 0;
};

// Everything below the folder (not the folder itself), links not followed,
// other file systems not entered, unreadable entries passed over. An explicit
// stack keeps deep trees off the call stack; a level that cannot be opened is
// skipped.
Tally tally(int folder) {
    Tally result;
    auto reference = FileSystemPlacement::of(folder);
    DIR* first = reference ? ::fdopendir(folder) : nullptr;
    if (!first) {
        ::close(folder);
        return result;
    }
    std::vector<DIR*> stack{first};
    std::set<std::pair<dev_t, ino_t>> linked;
    while (!stack.empty()) {
        DIR* top = stack.back();
        dirent* entry = ::readdir(top);
        if (!entry) {
            ::closedir(top);
            stack.pop_back();
            continue;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(::dirfd(top), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode)) {
            result.files += 1;
            // A file with several names here holds its blocks once (du's rule).
            if (info.st_nlink <= 1 || linked.insert({info.st_dev, info.st_ino}).second)
                result.bytes += static_cast<std::int64_t>(info.st_blocks) * 512;
        } else if (S_ISDIR(info.st_mode)) {
            int child = ::openat(::dirfd(top), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) continue;
            auto placement = FileSystemPlacement::of(child);
            DIR* stream = placement && placement->sameAs(*reference) ? ::fdopendir(child) : nullptr;
            if (stream) {
                stack.push_back(stream);
            } else {
                ::close(child);
            }
        }
    }
    return result;
}

}  // namespace

nlohmann::json removePaths(const std::vector<std::string>& paths, PR::Target target, bool permanent, uid_t uid) {
    auto verdict = PR::screen(paths, target, uid);
    auto targetName = rawValue(target);
    nlohmann::json records = nlohmann::json::array();
    for (const auto& path : verdict.refused) {
        daemonLog().error("removal refused by screening: {} [{}]", priv(path), pub(targetName));
    }
    for (const auto& path : verdict.refused) records.push_back(failed(path, kOutsideAllowed));
    for (const auto& path : verdict.allowed) records.push_back(removeAllowed(path, target, permanent, uid));
    return records;
}

nlohmann::json measurePaths(const std::vector<std::string>& paths, uid_t uid) {
    nlohmann::json records = nlohmann::json::array();
    std::set<std::string_view> seen;
    for (const auto& path : paths) {
        if (!seen.insert(path).second) continue;
        auto start = PR::measurementStart(path, uid);
        if (!start) {
            daemonLog().error("measurement refused by screening: {}", priv(path));
            records.push_back(PR::Measurement{path, 0, 0, true});
            continue;
        }
        const auto target = RemovalTarget::resolve(SystemRoot::resolve(path), nullptr);
        auto folder = SafeRemoval::openDirectory(target, resolved(*start));
        if (!folder) {
            // Another file system on the way is not the helper's to total;
            // a folder that cannot be opened totals nothing.
            if (folder.error() == SafeRemoval::Failure(SafeRemoval::Denied{EXDEV})) {
                daemonLog().error("measurement refused on the way: {} {}", priv(path),
                            pub(SafeRemoval::describe(folder.error())));
                records.push_back(PR::Measurement{path, 0, 0, true});
            } else {
                records.push_back(PR::Measurement{path, 0, 0, false});
            }
            continue;
        }
        auto totals = tally(*folder);
        records.push_back(PR::Measurement{path, totals.bytes, totals.files, false});
    }
    return records;
}

}  // namespace vantry::daemon
