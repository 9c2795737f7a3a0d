#include "daemon/CallerScreen.h"

#include "platform/AtomicFile.h"

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace vantry::daemon {

namespace {

std::optional<long> tracerPid(const std::string& statusPath) {
    auto status = readWholeFile(statusPath);
    if (!status) return std::nullopt;
    auto at = status->find("\nTracerPid:");
    if (at == std::string::npos) return std::nullopt;
    return std::strtol(status->c_str() + at + 11, nullptr, 10);
}

// A tracer of any thread controls the whole process; the process's own status
// names only the main thread's. Nothing when the threads cannot be read.
std::optional<bool> anyThreadTraced(pid_t pid) {
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    struct Closer {
        void operator()(DIR* stream) const { ::closedir(stream); }
    };
    std::unique_ptr<DIR, Closer> folder(::opendir(tasks.c_str()));
    if (!folder) return std::nullopt;
    bool any = false;
    while (dirent* entry = ::readdir(folder.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        auto tracer = tracerPid(tasks + "/" + entry->d_name + "/status");
        // A thread that ended meanwhile has nothing to say.
        if (tracer && *tracer != 0) any = true;
    }
    return any;
}

}  // namespace

std::vector<std::string> canonicalExecutables(const std::vector<std::string>& paths) {
    std::vector<std::string> result;
    for (const auto& path : paths) {
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
        result.push_back(real ? std::string(real.get()) : path);
    }
    return result;
}

std::expected<void, std::string> screenExecutable(const PeerProcess& peer,
                                                  const std::vector<std::string>& allowedExecutables) {
    const pid_t pid = peer.pid();
    std::string exeLink = "/proc/" + std::to_string(pid) + "/exe";
    char buffer[PATH_MAX];
    ssize_t length = ::readlink(exeLink.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0) return std::unexpected("executable unreadable");
    std::string executable(buffer, static_cast<std::size_t>(length));
    if (executable.ends_with(" (deleted)")) return std::unexpected("executable deleted");
    if (std::find(allowedExecutables.begin(), allowedExecutables.end(), executable) == allowedExecutables.end()) {
        return std::unexpected("not an allowed executable");
    }

    // The file the process runs (through the link) must be the one installed.
    struct stat running {};
    struct stat installed {};
    if (::stat(exeLink.c_str(), &running) != 0 || ::stat(executable.c_str(), &installed) != 0 ||
        running.st_dev != installed.st_dev || running.st_ino != installed.st_ino) {
        return std::unexpected("executable replaced");
    }
    if (running.st_uid != 0 && running.st_uid != ::geteuid()) return std::unexpected("executable not owned by root");
    if (running.st_mode & (S_IWGRP | S_IWOTH)) return std::unexpected("executable writable by others");

    // In a user namespace of its own a process may name any executable as its
    // own (PR_SET_MM_MAP) or mount its own libraries over the app's.
    struct stat ownNamespace {};
    struct stat callerNamespace {};
    if (::stat("/proc/self/ns/user", &ownNamespace) != 0 ||
        ::stat(("/proc/" + std::to_string(pid) + "/ns/user").c_str(), &callerNamespace) != 0) {
        return std::unexpected("process gone");
    }
    if (ownNamespace.st_dev != callerNamespace.st_dev || ownNamespace.st_ino != callerNamespace.st_ino) {
        return std::unexpected("process in another user namespace");
    }

    auto traced = anyThreadTraced(pid);
    if (!traced) return std::unexpected("process gone");
    if (*traced) return std::unexpected("process is traced");
    // What was read above was of the process that connected only while it
    // is still there.
    if (!peer.isStillThere()) return std::unexpected("process changed while screened");
    return {};
}

}  // namespace vantry::daemon
