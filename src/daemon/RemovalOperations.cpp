#include "daemon/RemovalOperations.h"

#include "daemon/LiveLogPolicy.h"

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
#include <chrono>
#include <map>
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

// One path's record, and why it was not removed (for the batch's line).
struct Outcome {
    PrivilegedRemovalResult record;
    std::optional<std::string> notRemovedFor;
};

Outcome notRemoved(const std::string& path, std::string problem, std::string why) {
    return {failed(path, std::move(problem)), std::move(why)};
}

const char* problemOf(KeptLog kept) {
    switch (kept) {
        case KeptLog::beingWritten: return kLogBeingWritten;
        case KeptLog::writtenToday: return kLogWrittenToday;
        case KeptLog::currentLog: return kCurrentLog;
    }
    return kCurrentLog;
}

// A system place is written in the log; a path in a home stays private.
bool isInAHome(const std::string& path, uid_t uid) {
    return !std::holds_alternative<PR::Unscoped>(PR::ownershipAnchor(path, uid));
}

Outcome removeOne(const std::string& path, PR::Target target, bool permanent, const Actor& actor) {
    const uid_t uid = actor.uid;
    switch (PR::resolutionCheck(path, target, uid)) {
        case PR::Resolution::refused: return notRemoved(path, kResolvesOutside, "resolves outside the allowed places");
        case PR::Resolution::gone:
            // Allowed as written and simply no longer there.
            return {removedRecord(path), std::nullopt};
        case PR::Resolution::allowed: break;
    }
    if (!existsFollowingLinks(path)) return {removedRecord(path), std::nullopt};
    if (!permanent) return notRemoved(path, kNoTrashMove, "no Trash of the helper's own");
    if (target == PR::Target::systemLogs) {
        if (auto kept = whyLogIsKept(path, SystemRoot::resolve(path), std::chrono::system_clock::now())) {
            return notRemoved(path, problemOf(*kept), std::string(describe(*kept)));
        }
    }
    auto start = PR::removalStart(path, target, uid);
    if (!start) return notRemoved(path, kNoAcceptedRoot, "no accepted root");
    // The daemon's own target, made from the wire string.
    const RemovalTarget made = RemovalTarget::resolve(SystemRoot::resolve(path), nullptr);
    const auto freed = freedByRemoving(made, resolved(*start));
    auto outcome = SafeRemoval::remove(made, resolved(*start));
    if (outcome) {
        logAct(actor, path, "removed (deleted)", isInAHome(path, uid));
        return {removedRecord(path, freed), std::nullopt};
    }
    const auto& failure = outcome.error();
    if (std::holds_alternative<SafeRemoval::NotFound>(failure)) return {removedRecord(path), std::nullopt};
    // A link swapped in after the screen leads the door's target elsewhere.
    if (std::holds_alternative<SafeRemoval::OutsideRoot>(failure)) {
        return notRemoved(path, kResolvesOutside, "resolved outside its root at the act");
    }
    if (const auto* escaped = std::get_if<SafeRemoval::EscapedRoot>(&failure)) {
        return notRemoved(path, "\"" + escaped->component + "\"" + kChangedWhileWorking, "changed while removed");
    }
    if (const auto* replaced = std::get_if<SafeRemoval::Replaced>(&failure)) {
        return notRemoved(path, "\"" + replaced->component + "\"" + kChangedWhileWorking, "replaced while removed");
    }
    if (const auto* denied = std::get_if<SafeRemoval::Denied>(&failure);
        denied && FileWriteError::kindOf(denied->error) == FileWriteError::Kind::noWritePermission) {
        // As root a refusal is no mode bit: an immutable or append-only
        // attribute, or a read-only mount.
        return {PrivilegedRemovalResult{path, false, kSystemRefused, true},
                "denied by the system (immutable, append-only or on a read-only mount): errno " +
                    std::to_string(denied->error)};
    }
    return notRemoved(path, kCouldNotRemove, std::string(SafeRemoval::describe(failure)));
}

Outcome removeAllowed(const std::string& path, PR::Target target, bool permanent, const Actor& actor) {
    auto outcome = removeOne(path, target, permanent, actor);
    if (outcome.record.removed && target == PR::Target::trashItem) removeTrashInfo(path, actor.uid);
    return outcome;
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

nlohmann::json removePaths(const std::vector<std::string>& paths, PR::Target target, bool permanent,
                           const Actor& actor) {
    auto verdict = PR::screen(paths, target, actor.uid);
    nlohmann::json records = nlohmann::json::array();
    std::map<std::string, std::size_t> notRemoved;
    if (!verdict.refused.empty()) notRemoved["outside the allowed places"] = verdict.refused.size();
    for (const auto& path : verdict.refused) records.push_back(failed(path, kOutsideAllowed));
    for (const auto& path : verdict.allowed) {
        auto outcome = removeAllowed(path, target, permanent, actor);
        if (outcome.notRemovedFor) ++notRemoved[*outcome.notRemovedFor];
        records.push_back(std::move(outcome.record));
    }
    logRefusedBatch(actor, verdict.allowed.size() + verdict.refused.size(), notRemoved);
    return records;
}

nlohmann::json measurePaths(const std::vector<std::string>& paths, const Actor& actor) {
    const uid_t uid = actor.uid;
    std::map<std::string, std::size_t> refused;
    std::size_t total = 0;
    nlohmann::json records = nlohmann::json::array();
    std::set<std::string_view> seen;
    for (const auto& path : paths) {
        if (!seen.insert(path).second) continue;
        ++total;
        auto start = PR::measurementStart(path, uid);
        if (!start) {
            ++refused["outside the places the helper measures"];
            records.push_back(PR::Measurement{path, 0, 0, true});
            continue;
        }
        const auto target = RemovalTarget::resolve(SystemRoot::resolve(path), nullptr);
        auto folder = SafeRemoval::openDirectory(target, resolved(*start));
        if (!folder) {
            // Another file system on the way is not the helper's to total;
            // a folder that cannot be opened totals nothing.
            if (folder.error() == SafeRemoval::Failure(SafeRemoval::Denied{EXDEV})) {
                ++refused["another file system on the way"];
                records.push_back(PR::Measurement{path, 0, 0, true});
            } else {
                records.push_back(PR::Measurement{path, 0, 0, false});
            }
            continue;
        }
        auto totals = tally(*folder);
        records.push_back(PR::Measurement{path, totals.bytes, totals.files, false});
        logAct(actor, path, "measured " + std::to_string(totals.files) + " files", isInAHome(path, uid));
    }
    logRefusedBatch(actor, total, refused);
    return records;
}

}  // namespace vantry::daemon
