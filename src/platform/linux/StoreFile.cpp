#include "platform/StoreFile.h"

#include "base/SystemErrorText.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace vantry {

namespace {

constexpr int kMaxAsideNames = 1000;

std::atomic<int> injectedKeepAsideError{0};

std::string_view suffix(AsideReason reason) {
    return reason == AsideReason::damaged ? ".corrupt-" : ".unreadable-";
}

std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename that fails rather than replace what is at `to`.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: check, then rename. Names carry the
    // time and a counter, so nothing else races for them.
    if (::faccessat(AT_FDCWD, to.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

std::expected<std::string, std::error_code> keepAside(const std::string& path, AsideReason reason) {
    if (int injected = injectedKeepAsideError.load(); injected != 0) {
        return std::unexpected(std::error_code(injected, std::generic_category()));
    }
    const std::string stem = path + std::string(suffix(reason)) + std::to_string(std::time(nullptr));
    for (int counter = 1; counter <= kMaxAsideNames; ++counter) {
        std::string candidate = counter == 1 ? stem : stem + "-" + std::to_string(counter);
        if (renameNoReplace(path, candidate) == 0) return candidate;
        if (errno != EEXIST) return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

void failKeepAsideForTesting(std::error_code error) { injectedKeepAsideError.store(error ? error.value() : 0); }

StoreFile::StoreFile(std::string path, Log log, LogLevel level)
    : path_(std::move(path)), log_(std::move(log)), level_(level) {}

std::optional<std::string> StoreFile::load(std::size_t maxBytes) {
    if (!cleaned_) {
        cleaned_ = true;
        if (std::size_t removed = removeStaleTemporaryFiles(path_); removed > 0) {
            log_.notice("removed {} temporary files an interrupted write of {} left behind", removed, nameOf(path_));
        }
    }
    if (keepsOff_) return std::nullopt;
    auto bytes = readWholeFile(path_, maxBytes);
    if (bytes) return std::move(*bytes);
    if (bytes.error() != std::errc::no_such_file_or_directory) {
        setAside(AsideReason::unreadable, "could not be read (" + systemErrorText(bytes.error()) + ")");
    }
    return std::nullopt;
}

std::expected<std::string, std::error_code> StoreFile::setAside(AsideReason reason, std::string_view cause) {
    if (keepsOff_) return std::unexpected(make_error_code(FileError::keptOff));
    auto aside = keepAside(path_, reason);
    if (aside) {
        lastAside_ = *aside;
        log_.write(level_, fmt::format("{} {}; kept aside as {} and starting afresh", nameOf(path_), cause,
                                       nameOf(*aside)));
        return aside;
    }
    keepsOff_ = true;
    log_.write(level_, fmt::format("{} {} and could not be kept aside ({}); it is left as it is and nothing is "
                                   "written to it for the rest of this run",
                                   nameOf(path_), cause, systemErrorText(aside.error())));
    return aside;
}

std::expected<void, std::error_code> StoreFile::write(std::string_view contents) {
    if (keepsOff_) return std::unexpected(make_error_code(FileError::keptOff));
    return writeFileAtomically(path_, contents);
}

}  // namespace vantry
