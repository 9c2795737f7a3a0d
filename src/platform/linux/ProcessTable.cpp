#include "platform/ProcessTable.h"

#include "platform/MemoryCounters.h"

#include "platform/linux/ProcFiles.h"
#include "platform/linux/ProcessReads.h"

#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vantry {

using namespace procfiles;

namespace {

constexpr std::size_t kFallbackArgumentBytes = 1048576;

}  // namespace

ProcessTable::ProcessTable(std::string procRoot) : root_(std::move(procRoot)) {
    while (root_.size() > 1 && root_.ends_with('/')) root_.pop_back();
}

const ProcessTable& ProcessTable::system() {
    static const ProcessTable table;
    return table;
}

ProcessTable ProcessTable::listing(std::function<std::vector<pid_t>()> listed) {
    ProcessTable table;
    table.listed_ = std::move(listed);
    return table;
}

std::optional<std::int64_t> ProcessTable::bootTime() const {
    std::string text;
    Fd rootFd(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd.valid() || !readSmall(rootFd.get(), "stat", text, 1 << 20)) return std::nullopt;
    auto at = text.find("\nbtime ");
    if (at == std::string::npos) return std::nullopt;
    return parseNumber<std::int64_t>(std::string_view(text).substr(at + 7));
}

long ProcessTable::clockTicksPerSecond() {
    static const long ticks = [] {
        long value = ::sysconf(_SC_CLK_TCK);
        return value > 0 ? value : 100L;
    }();
    return ticks;
}

std::size_t ProcessTable::maxArgumentBytes() {
    // sysconf asks the kernel for the stack limit each time: once is enough.
    static const std::size_t bytes = [] {
        long value = ::sysconf(_SC_ARG_MAX);
        return value < 1 ? kFallbackArgumentBytes : static_cast<std::size_t>(value);
    }();
    return bytes;
}

std::size_t ProcessTable::pageSize() {
    long value = ::sysconf(_SC_PAGESIZE);
    return value > 0 ? static_cast<std::size_t>(value) : 4096;
}

bool ProcessTable::isKernelTable() const {
    struct statfs info {};
    constexpr decltype(info.f_type) kProcMagic = 0x9fa0;
    return ::statfs(root_.c_str(), &info) == 0 && info.f_type == kProcMagic;
}

bool ProcessTable::swapInUse() const {
    std::string text;
    Fd rootFd(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd.valid() || !readSmall(rootFd.get(), "meminfo", text, 1 << 20)) return true;
    const auto counters = parseMemoryCounters(text);
    return counters.total <= 0 || counters.swapUsed > 0;
}

std::vector<KProc> ProcessTable::readProcessTable() const {
    std::vector<KProc> records;
    auto pids = listAllPids();
    records.reserve(pids.size());
    auto boot = bootTime();
    for (pid_t pid : pids) {
        if (auto record = ProcessFolder(*this, pid).record(boot)) records.push_back(std::move(*record));
    }
    return records;
}

std::optional<KProc> ProcessTable::readProcess(pid_t pid) const {
    if (pid < 1) return std::nullopt;
    return ProcessFolder(*this, pid).record(bootTime());
}

std::vector<pid_t> ProcessTable::listAllPids() const {
    std::vector<pid_t> pids;
    if (listed_) {
        pids = listed_();
        std::erase_if(pids, [](pid_t pid) { return pid < 1; });
        std::sort(pids.begin(), pids.end());
        pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
        return pids;
    }
    DIR* folder = ::opendir(root_.c_str());
    if (!folder) return pids;
    while (dirent* entry = ::readdir(folder)) {
        if (!isDecimal(entry->d_name)) continue;
        long pid = std::strtol(entry->d_name, nullptr, 10);
        if (pid >= 1 && pid <= 0x7fffffff) pids.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(folder);
    // /proc lists in pid order; a recorded tree may not, so keep the kernel's.
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::string ProcessTable::readExecutablePath(pid_t pid) const { return ProcessFolder(*this, pid).executablePath(); }

std::optional<std::string> ProcessTable::readWorkingDirectory(pid_t pid) const {
    return ProcessFolder(*this, pid).workingDirectory();
}

std::optional<uid_t> ProcessTable::readRealUid(pid_t pid) const {
    if (pid < 1) return std::nullopt;
    std::string text;
    std::string path = root_ + "/" + std::to_string(pid) + "/status";
    if (!readSmall(AT_FDCWD, path.c_str(), text)) return std::nullopt;
    return parseStatus(text).realUid;
}

ProcessArguments ProcessTable::readProcessArguments(pid_t pid, std::vector<char>& buffer) const {
    return ProcessFolder(*this, pid).arguments(buffer);
}

ProcessArguments ProcessTable::parseProcessArguments(std::string_view cmdline, std::string_view environment) {
    return parseArguments(cmdline, environment);
}

const std::vector<std::string_view>& ProcessTable::apiKeyEnvNames() { return apiKeyNames(); }

std::string ProcessTable::readControlGroup(pid_t pid) const { return ProcessFolder(*this, pid).controlGroup(); }

void ProcessTable::forEachOpenDescriptor(pid_t pid, const std::function<bool(const OpenDescriptor&)>& visit) const {
    procfiles::forEachOpenDescriptor(root_, pid, visit);
}

std::optional<int> ProcessTable::descriptorFlags(pid_t pid, int fd) const {
    return procfiles::descriptorFlags(root_, pid, fd);
}

bool ProcessTable::descriptorIsRegularFile(pid_t pid, int fd) const {
    return procfiles::descriptorIsRegularFile(root_, pid, fd);
}

std::vector<std::string> ProcessTable::readMappedPaths(pid_t pid, std::size_t maxRegions) const {
    return procfiles::readMappedPaths(root_, pid, maxRegions);
}

}  // namespace vantry
