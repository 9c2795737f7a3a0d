#include "platform/ProcessTable.h"

#include "platform/LaunchPages.h"
#include "platform/MachTimebase.h"
#include "platform/linux/ProcFiles.h"
#include "platform/linux/ProcessReads.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace vantry {

using namespace procfiles;

namespace {

struct StatLine {
    std::string comm;
    char state = 0;
    pid_t ppid = 0;
    std::uint32_t flags = 0;
    std::uint64_t minflt = 0;
    std::uint64_t majflt = 0;
    std::uint64_t utime = 0;
    std::uint64_t stime = 0;
    std::uint64_t starttime = 0;
    std::uint64_t rssPages = 0;
    std::array<std::uint64_t, 3> layout{};
};

// "pid (comm) state ppid ..." where comm may hold spaces and parentheses, so
// the fields are counted from the last ')'.
std::optional<StatLine> parseStat(std::string_view text) {
    auto open = text.find('(');
    auto close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    StatLine line;
    line.comm = std::string(text.substr(open + 1, close - open - 1));
    std::size_t position = close + 1;
    int field = 2;
    while (position < text.size() && field < 28) {
        while (position < text.size() && text[position] == ' ') ++position;
        std::size_t end = text.find(' ', position);
        if (end == std::string_view::npos) end = text.size();
        ++field;
        std::string_view value = text.substr(position, end - position);
        switch (field) {
            case 3: line.state = value.empty() ? char(0) : value.front(); break;
            case 4: line.ppid = parseNumber<pid_t>(value); break;
            case 9: line.flags = parseNumber<std::uint32_t>(value); break;
            case 10: line.minflt = parseNumber<std::uint64_t>(value); break;
            case 12: line.majflt = parseNumber<std::uint64_t>(value); break;
            case 14: line.utime = parseNumber<std::uint64_t>(value); break;
            case 15: line.stime = parseNumber<std::uint64_t>(value); break;
            case 22: line.starttime = parseNumber<std::uint64_t>(value); break;
            case 24: line.rssPages = parseNumber<std::uint64_t>(value); break;
            case 26: line.layout[0] = parseNumber<std::uint64_t>(value); break;
            case 27: line.layout[1] = parseNumber<std::uint64_t>(value); break;
            case 28: line.layout[2] = parseNumber<std::uint64_t>(value); break;
            default: break;
        }
        position = end;
    }
    if (field < 22) return std::nullopt;
    return line;
}

// "sum_exec_runtime run_delay pcount" of the main thread.
std::optional<std::pair<std::uint64_t, std::uint64_t>> parseSchedstat(std::string_view text) {
    const auto first = text.find(' ');
    const auto last = text.rfind(' ');
    if (first == std::string_view::npos || last == first) return std::nullopt;
    return std::pair(parseNumber<std::uint64_t>(text.substr(0, first)),
                     parseNumber<std::uint64_t>(text.substr(last + 1)));
}

// When a process started, from its start in clock ticks since boot.
std::optional<std::chrono::system_clock::time_point> startedAtOf(std::optional<std::int64_t> boot,
                                                                 std::uint64_t startTicks) {
    if (!boot) return std::nullopt;
    const double seconds = static_cast<double>(*boot) + static_cast<double>(startTicks) /
                                                            static_cast<double>(ProcessTable::clockTicksPerSecond());
    if (!(seconds > 0)) return std::nullopt;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace

ProcessFiles::~ProcessFiles() { close(); }

ProcessFiles::ProcessFiles(ProcessFiles&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)),
      stat_(std::exchange(other.stat_, -1)),
      schedstat_(std::exchange(other.schedstat_, -1)),
      status_(std::exchange(other.status_, -1)),
      seen_(std::exchange(other.seen_, std::nullopt)),
      statusReads_(std::exchange(other.statusReads_, 0)),
      still_(std::exchange(other.still_, false)),
      everyScan_(std::exchange(other.everyScan_, false)),
      swapInUse_(std::exchange(other.swapInUse_, true)),
      kernelThread_(std::exchange(other.kernelThread_, std::nullopt)) {}

ProcessFiles& ProcessFiles::operator=(ProcessFiles&& other) noexcept {
    if (this != &other) {
        close();
        folder_ = std::exchange(other.folder_, -1);
        stat_ = std::exchange(other.stat_, -1);
        schedstat_ = std::exchange(other.schedstat_, -1);
        status_ = std::exchange(other.status_, -1);
        seen_ = std::exchange(other.seen_, std::nullopt);
        statusReads_ = std::exchange(other.statusReads_, 0);
        still_ = std::exchange(other.still_, false);
        everyScan_ = std::exchange(other.everyScan_, false);
        swapInUse_ = std::exchange(other.swapInUse_, true);
        kernelThread_ = std::exchange(other.kernelThread_, std::nullopt);
    }
    return *this;
}

void ProcessFiles::close() {
    for (int* fd : {&folder_, &stat_, &schedstat_, &status_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    seen_.reset();
    still_ = false;
    kernelThread_.reset();
}

ProcessFolder::ProcessFolder(const ProcessTable& table, pid_t pid, ProcessFiles* files, bool holds)
    : table_(table), pid_(pid), files_(files), holds_(files && holds) {}

ProcessFolder::~ProcessFolder() {
    // A folder the held files took stays open with them.
    if (fd_ >= 0 && !(holds_ && files_->folder_ == fd_)) ::close(fd_);
}

int ProcessFolder::folder() const {
    if (!opened_) {
        opened_ = true;
        if (holds_ && files_->folder_ >= 0) return fd_ = files_->folder_;
        if (pid_ < 1) return fd_;
        char path[4200];
        std::snprintf(path, sizeof path, "%s/%d", table_.root().c_str(), pid_);
        fd_ = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (holds_ && fd_ >= 0) files_->folder_ = fd_;
    }
    return fd_;
}

int ProcessFolder::openRecordFile(const char* name, bool throughFolder) const {
    if (throughFolder || opened_) return folder() < 0 ? -1 : ::openat(fd_, name, O_RDONLY | O_CLOEXEC);
    // By its path until the folder is needed: a kernel thread is read from
    // its stat alone, and opening its folder for that would double the opens
    // of half the table.
    if (pid_ < 1) return -1;
    char path[4200];
    std::snprintf(path, sizeof path, "%s/%d/%s", table_.root().c_str(), pid_, name);
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

bool ProcessFolder::readRecordFile(int* held, const char* name, bool throughFolder, std::string& out) const {
    if (held && *held >= 0) return readRecordText(*held, out);
    Fd fd(openRecordFile(name, throughFolder));
    if (!fd.valid() || !readRecordText(fd.get(), out)) return false;
    if (held) *held = fd.release();
    return true;
}

std::optional<uid_t> ProcessFolder::folderOwner() const {
    struct stat info {};
    if (folder() < 0 || ::fstat(fd_, &info) != 0) return std::nullopt;
    return info.st_uid;
}

void ProcessFolder::dropHeld() const {
    if (!holds_) return;
    if (opened_ && fd_ == files_->folder_) {
        fd_ = -1;
        opened_ = false;
    }
    files_->close();
}

std::optional<KProc> ProcessFolder::record(std::optional<std::int64_t> boot) const {
    const bool held = holds_ && files_->held() > 0;
    auto read = readRecord(boot);
    if (read || !held) return read;
    // Held files that no longer read belong to a process that has ended:
    // the id may be another's now, read afresh.
    dropHeld();
    return readRecord(boot);
}

std::optional<KProc> ProcessFolder::readRecord(std::optional<std::int64_t> boot) const {
    thread_local std::string text;
    // Most of the table is kernel threads asleep: a held one's runs are read
    // before its stat (a quarter of the cost), and runs that have not moved
    // since the last stat say it has not run, so the record built from that
    // stat still holds.
    // Held only: runs read by path could be another thread's under the same id.
    ProcessFiles::KernelThreadSeen* thread = holds_ && files_->kernelThread_ ? &*files_->kernelThread_ : nullptr;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> runs;
    if (thread && readRecordFile(&files_->schedstat_, "schedstat", false, text)) runs = parseSchedstat(text);
    // "0 0 0": a kernel that keeps no run statistics.
    if (runs && runs->first == 0 && runs->second == 0) runs.reset();
    if (thread && runs && thread->runs == runs) {
        // Its record is kept rather than its stat: nothing is parsed again.
        if (thread->boot != boot) {
            thread->record.startedAt = startedAtOf(boot, thread->record.startTime);
            thread->boot = boot;
        }
        return thread->record;
    }
    if (files_) files_->still_ = false;
    if (!readRecordFile(files_ ? slot(files_->stat_) : nullptr, "stat", false, text)) return std::nullopt;
    auto stat = parseStat(text);
    if (!stat) return std::nullopt;
    // A kernel thread runs as root with no memory of its own: its status
    // (the dearest file of a scan, and half the table) says nothing more.
    ProcessFiles::Seen figures;
    figures.startTime = stat->starttime;
    figures.utime = stat->utime;
    figures.stime = stat->stime;
    figures.state = stat->state;
    figures.minflt = stat->minflt;
    figures.majflt = stat->majflt;
    figures.rssPages = stat->rssPages;
    if (!(stat->flags & kKernelThreadFlag) && !readStatus(figures)) return std::nullopt;

    KProc record;
    record.pid = pid_;
    record.ppid = stat->ppid;
    record.uid = figures.effectiveUid;  // 0 for a kernel thread
    record.comm = std::move(stat->comm);
    record.startTime = stat->starttime;
    record.layout = stat->layout;
    record.kernelThread = (stat->flags & kKernelThreadFlag) != 0;
    // Z: ended, waiting for its parent to collect it; X: being removed.
    record.ended = stat->state == 'Z' || stat->state == 'X';
    record.startedAt = startedAtOf(boot, stat->starttime);
    const std::uint64_t cpuTicks = stat->utime + stat->stime;
    record.task = ProcessTaskCounters{figures.vmRssKiB * 1024, machTicksToNanoseconds(cpuTicks)};
    record.usage = ProcessUsageCounters{std::nullopt, stat->majflt, (figures.rssAnonKiB + figures.vmSwapKiB) * 1024};
    if (files_) {
        if (record.kernelThread) {
            files_->kernelThread_ = ProcessFiles::KernelThreadSeen{runs, record, boot};
        } else {
            files_->kernelThread_.reset();
        }
    }
    return record;
}

bool ProcessFolder::readStatus(ProcessFiles::Seen& figures) const {
    thread_local std::string text;
    const auto readRuns = [&]() -> std::optional<std::pair<std::uint64_t, std::uint64_t>> {
        if (!readRecordFile(slot(files_->schedstat_), "schedstat", true, text)) return std::nullopt;
        auto runs = parseSchedstat(text);
        // "0 0 0": a kernel that keeps no run statistics.
        if (runs && runs->first == 0 && runs->second == 0) return std::nullopt;
        return runs;
    };
    // Only with files (a recorded tree's files may change under a stat that
    // does not), and only of the same process. Its runs are read from its
    // second read on (a process read once, as by a lone look, opens no more
    // than its status), or with the first where a scan reads it again.
    const ProcessFiles::Seen* seen =
        files_ && files_->seen_ && files_->seen_->startTime == figures.startTime ? &*files_->seen_ : nullptr;
    if (seen) {
        figures.runs = readRuns();
        const bool ran = !seen->runs || !figures.runs || seen->runs != figures.runs || seen->utime != figures.utime ||
                         seen->stime != figures.stime || seen->state != figures.state;
        files_->still_ = !ran;
        // Files read otherwise keep the status of a process that has not run.
        const bool everyScan = files_->everyScan_;
        const bool memoryHolds = seen->minflt == figures.minflt && seen->majflt == figures.majflt &&
                                 seen->rssPages == figures.rssPages && (everyScan ? seen->vmSwapKiB == 0 || !ran : !ran);
        std::optional<uid_t> user;
        if (!ran) {
            user = seen->effectiveUid;
        } else if (everyScan && seen->ownerIsUser) {
            user = folderOwner();
        }
        if (memoryHolds && user) {
            figures.effectiveUid = *user;
            figures.ownerIsUser = seen->ownerIsUser;
            figures.vmRssKiB = seen->vmRssKiB;
            figures.rssAnonKiB = seen->rssAnonKiB;
            figures.vmSwapKiB = seen->vmSwapKiB;
            files_->seen_ = figures;
            return true;
        }
    }
    if (files_ && files_->everyScan_ && !files_->swapInUse_ && readWithoutStatus(figures)) return true;
    // A scan goes on to read more of the process through its folder: it
    // opens the folder now and reaches status through it.
    if (!readRecordFile(files_ ? slot(files_->status_) : nullptr, "status", files_ != nullptr, text)) return false;
    const StatusFields status = parseStatus(text);
    if (!status.effectiveUid) return false;
    figures.effectiveUid = *status.effectiveUid;
    figures.vmRssKiB = status.vmRssKiB;
    figures.rssAnonKiB = status.rssAnonKiB;
    figures.vmSwapKiB = status.vmSwapKiB;
    if (files_) {
        const auto owner = folderOwner();
        figures.ownerIsUser = owner && *owner == figures.effectiveUid;
        if (!seen && !figures.ownerIsUser && files_->everyScan_) figures.runs = readRuns();
        ++files_->statusReads_;
        files_->seen_ = figures;
    }
    return true;
}

bool ProcessFolder::readWithoutStatus(ProcessFiles::Seen& figures) const {
    // The kernel gives a process's folder its effective user even where the
    // process may not be dumped (only the files in it are root's then).
    const auto owner = folderOwner();
    if (!owner) return false;
    thread_local std::string text;
    if (!readRecordFile(nullptr, "statm", true, text)) return false;
    const auto size = residentSizeOfStatm(text, ProcessTable::pageSize());
    if (!size || size->files > size->total) return false;
    figures.effectiveUid = *owner;
    figures.ownerIsUser = true;
    figures.vmRssKiB = size->total / 1024;
    figures.rssAnonKiB = (size->total - size->files) / 1024;
    figures.vmSwapKiB = 0;
    files_->seen_ = figures;
    return true;
}

std::string ProcessFolder::executablePath() const { return folder() < 0 ? std::string() : readLinkAt(fd_, "exe"); }

ProcessProgram ProcessFolder::program() const {
    char target[4096];
    ssize_t length = -1;
    if (opened_ || files_) {
        if (folder() < 0) return {std::string(), true};
        length = ::readlinkat(fd_, "exe", target, sizeof target);
    } else {
        // By its path: a walk that asks most of the table only this (kernel
        // threads have no link) makes one call of each, not three.
        if (pid_ < 1) return {std::string(), true};
        char path[4200];
        std::snprintf(path, sizeof path, "%s/%d/exe", table_.root().c_str(), pid_);
        length = ::readlink(path, target, sizeof target);
    }
    if (length <= 0) return {std::string(), length < 0 && errno == ENOENT};
    std::string path(target, static_cast<std::size_t>(length));
    if (path.ends_with(kDeletedSuffix)) path.resize(path.size() - kDeletedSuffix.size());
    return {std::move(path), false};
}

std::optional<std::string> ProcessFolder::workingDirectory() const {
    if (folder() < 0) return std::nullopt;
    std::string path = readLinkAt(fd_, "cwd");
    if (path.empty()) return std::nullopt;
    return path;
}

ProcessArguments ProcessFolder::arguments(std::vector<char>& buffer) const {
    if (folder() < 0) return {};
    return readArgumentsAt(fd_, buffer);
}

std::string ProcessFolder::controlGroup() const {
    // Through the folder once it is open, else by its path.
    Fd fd(openRecordFile("cgroup", files_ != nullptr));
    thread_local std::string text;
    if (!fd.valid() || !readRecordText(fd.get(), text)) return {};
    return unifiedControlGroup(text);
}

}  // namespace vantry
