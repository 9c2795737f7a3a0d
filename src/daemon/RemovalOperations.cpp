#include "daemon/RemovalOperations.h"

#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedPath.h"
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

const Log& log() {
    static const Log instance("daemon");
    return instance;
}

PrivilegedRemovalResult failed(const std::string& path, std::string problem) {
    return PrivilegedRemovalResult{path, false, std::move(problem), std::nullopt};
}

PrivilegedRemovalResult removedRecord(const std::string& path) {
    return PrivilegedRemovalResult{path, true, std::nullopt, std::nullopt};
}

bool existsFollowingLinks(const std::string& path) {
    struct stat info {};
    if (::stat(SystemRoot::resolve(path).c_str(), &info) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

PrivilegedRemovalResult removeAllowed(const std::string& path, PR::Target target, bool permanent, uid_t uid) {
    auto targetName = rawValue(target);
    switch (PR::resolutionCheck(path, target, uid)) {
        case PR::Resolution::refused:
            log().error("refused after resolution [{}]", pub(targetName));
            return failed(path, kResolvesOutside);
        case PR::Resolution::gone:
            // Allowed as written and simply no longer there.
            return removedRecord(path);
        case PR::Resolution::allowed: break;
    }
    if (!existsFollowingLinks(path)) return removedRecord(path);
    if (!permanent) {
        log().error("removal failed [{}]: {}", pub(targetName), pub(EOPNOTSUPP));
        return failed(path, kNoTrashMove);
    }
    auto root = PR::allowedRoot(path, target, uid);
    if (!root) {
        log().error("no accepted root [{}]", pub(targetName));
        return failed(path, kNoAcceptedRoot);
    }
    auto outcome = SafeRemoval::remove(path, *root);
    if (outcome) {
        log().notice("removed {} (deleted)", pub(targetName));
        return removedRecord(path);
    }
    const auto& failure = outcome.error();
    if (std::holds_alternative<SafeRemoval::NotFound>(failure)) return removedRecord(path);
    if (const auto* escaped = std::get_if<SafeRemoval::EscapedRoot>(&failure)) {
        log().error("refused a component that changed under us [{}]", pub(targetName));
        return failed(path, "\"" + escaped->component + "\"" + kChangedWhileWorking);
    }
    if (const auto* denied = std::get_if<SafeRemoval::Denied>(&failure);
        denied && (denied->error == EPERM || denied->error == EACCES)) {
        log().error("removal denied by the system [{}]: errno {} — as root, so this is a TCC refusal rather than a "
                    "mode bit",
                    pub(targetName), pub(denied->error));
        return PrivilegedRemovalResult{path, false, kSystemRefused, true};
    }
    log().error("removal failed [{}]: {}", pub(targetName), pub(SafeRemoval::describe(failure)));
    return failed(path, kCouldNotRemove);
}

struct Tally {
    std::int64_t bytes = 0;
    std::int64_t files = 0;
};

// Everything below the path (not the path itself), links not followed,
// unreadable entries passed over. An explicit stack keeps deep trees off the
// call stack; a level that cannot be opened is skipped.
Tally tally(const std::string& path) {
    Tally result;
    auto opened = PrivilegedPath::openWithoutFollowing(path, O_RDONLY | O_DIRECTORY);
    if (!opened) return result;
    std::vector<DIR*> stack;
    if (DIR* stream = ::fdopendir(*opened)) {
        stack.push_back(stream);
    } else {
        ::close(*opened);
        return result;
    }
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
            result.bytes += static_cast<std::int64_t>(info.st_blocks) * 512;
        } else if (S_ISDIR(info.st_mode)) {
            int child = ::openat(::dirfd(top), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) continue;
            if (DIR* stream = ::fdopendir(child)) {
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
        log().error("removal refused by screening: {} [{}]", priv(path), pub(targetName));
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
        if (!PR::isMeasurementAllowed(path, uid)) {
            log().error("measurement refused by screening: {}", priv(path));
            records.push_back(PR::Measurement{path, 0, 0, true});
            continue;
        }
        auto totals = tally(path);
        records.push_back(PR::Measurement{path, totals.bytes, totals.files, false});
    }
    return records;
}

}  // namespace vantry::daemon
