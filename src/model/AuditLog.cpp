#include "model/AuditLog.h"

#include "base/SystemErrorText.h"

#include "model/AppDefaults.h"
#include "model/AuditRecord.h"
#include "platform/AtomicFile.h"
#include "platform/OwnFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>

namespace vantry {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

int openNoFollow(const std::string& path, int flags, mode_t mode = 0600) {
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// The file's bytes, read without following a link; nothing when it cannot be opened or read.
std::optional<std::string> readNoFollow(const std::string& path) {
    const int descriptor = openNoFollow(path, O_RDONLY);
    if (descriptor < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    if (got < 0) return std::nullopt;
    return bytes;
}

}  // namespace

AuditLog::AuditLog(std::optional<std::string> path)
    : path_(path ? *path : applicationSupportFolder() + "/audit.jsonl"),
      previousPath_(folderOf(path_) + "/audit.1.jsonl"),
      file_(path_, log_, LogLevel::fault) {
    makeFolders(folderOf(path_));  // a failure shows at the first record
}

bool AuditLog::qualifies(std::string_view action, double sizeGB) {
    return sizeGB > 0 && action != "trash" && action != "uninstall";
}

void AuditLog::record(std::string_view action, std::string_view label, double sizeGB, bool restorable,
                      std::string_view detail) {
    // Encoding happens before the lock; a record that cannot be encoded is
    // dropped whole, counters included.
    if (!std::isfinite(sizeGB)) {
        log_.fault("failed to encode audit record for action '{}' — event NOT recorded", action);
        return;
    }
    AuditRecord entry{std::chrono::system_clock::now(), std::string(action), std::string(label), sizeGB, restorable,
                      std::string(detail)};
    std::string line;
    try {
        line = auditRecordJson(entry).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception&) {
        log_.fault("failed to encode audit record for action '{}' — event NOT recorded", action);
        return;
    }
    line += '\n';

    std::lock_guard lock(mutex_);

    if (qualifies(action, sizeGB)) {
        auto& defaults = AppDefaults::store();
        const double cleared = defaults.object(kClearedKey).and_then([](const PropertyValue& value) {
            return value.doubleReading();
        }).value_or(0.0);
        const std::int64_t cleanups = defaults.object(kCleanupsKey).and_then([](const PropertyValue& value) {
            return value.integerReading();
        }).value_or(0);
        defaults.set(kClearedKey, PropertyValue(cleared + sizeGB));
        defaults.set(kCleanupsKey, PropertyValue(static_cast<long long>(cleanups + 1)));
    }

    // A damaged file that could not be kept aside is left as it is.
    if (file_.keepsOff()) {
        log_.fault("audit.jsonl is left untouched in this run — action '{}' NOT recorded", action);
        return;
    }

    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0 && errno == ENOENT) createEmpty();

    if (!rotateIfNeeded()) {
        log_.fault("audit.jsonl is left untouched in this run — action '{}' NOT recorded", action);
        return;
    }

    // The file is replaced whole: its lines and the new one are written
    // beside it and renamed over it, so a kill or a full disk mid-write leaves
    // the last whole file at its name, never a torn line.
    const auto lines = readNoFollow(path_);
    if (!lines) {
        log_.fault("couldn't open audit.jsonl for append — action '{}' NOT recorded", action);
        return;
    }
    if (auto written = file_.write(*lines + line); !written) {
        log_.fault("append to audit.jsonl failed for action '{}': {}", action, systemErrorText(written.error()));
    }
}

bool AuditLog::rotateIfNeeded() {
    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0) return true;

    // Something other than a plain file (a link, a folder) is not ours to
    // write through; a file whose last line is torn (an interrupted write) or
    // that cannot be read is not ours to append to. Either is kept aside
    // whole under a name of its own; the generations stay as they are.
    if (!S_ISREG(info.st_mode)) return keepAsideAndStartAfresh(AsideReason::unreadable, "is not a regular file");

    if (info.st_size > 0) {
        const int descriptor = openNoFollow(path_, O_RDONLY);
        char last = 0;
        const bool readable = descriptor >= 0 && ::pread(descriptor, &last, 1, info.st_size - 1) == 1;
        if (descriptor >= 0) ::close(descriptor);
        if (!readable) return keepAsideAndStartAfresh(AsideReason::unreadable, "could not be read");
        if (last != '\n') return keepAsideAndStartAfresh(AsideReason::damaged, "ends in a torn line");
    }

    if (static_cast<std::uint64_t>(info.st_size) < kRotationBytes) return true;
    // The lines become the previous generation as a copy written whole, and
    // only then does the current file start empty: a kill between the two
    // leaves the lines in both generations, never in neither.
    const auto lines = readNoFollow(path_);
    std::string failure;
    if (!lines) {
        failure = "the file could not be read";
    } else if (auto copied = writeFileAtomically(previousPath_, *lines); !copied) {
        failure = systemErrorText(copied.error());
    } else if (auto emptied = file_.write(""); !emptied) {
        failure = systemErrorText(emptied.error());
    }
    if (!failure.empty()) log_.fault("audit.jsonl rotation failed: {}", failure);
    return true;  // on failure the append goes to the oversized file
}

bool AuditLog::keepAsideAndStartAfresh(AsideReason reason, std::string_view cause) {
    if (!file_.setAside(reason, cause)) return false;
    createEmpty();
    return true;
}

void AuditLog::createEmpty() {
    const int created = openNoFollow(path_, O_WRONLY | O_CREAT | O_EXCL);
    if (created >= 0) ::close(created);
}

}  // namespace vantry
