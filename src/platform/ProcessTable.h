#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Memory and processor time of one process. Linux: resident size from
// status VmRSS, CPU time from stat utime + stime.
struct ProcessTaskCounters {
    std::uint64_t residentBytes = 0;
    std::uint64_t cpuTimeNs = 0;
};

// Resource-usage counters. Linux: page-ins are the major faults (stat field
// 12), the footprint is RssAnon + VmSwap; wake-ups have no source and stay
// absent.
struct ProcessUsageCounters {
    std::optional<std::uint64_t> wakeups;
    std::uint64_t pageins = 0;
    std::uint64_t footprintBytes = 0;
};

// One record of the kernel's process table.
struct KProc {
    pid_t pid = 0;
    pid_t ppid = 0;
    uid_t uid = 0;  // effective user id
    std::string comm;
    bool translated = false;  // no translator on Linux
    std::optional<std::chrono::system_clock::time_point> startedAt;
    std::uint64_t startTime = 0;  // clock ticks since boot (stat field 22)
    bool kernelThread = false;    // a thread of the kernel itself, with no program of its own
    // Ended and not yet collected by its parent (a zombie, stat state Z or
    // X): no signal can end it again.
    bool ended = false;
    // Where its program's code and stack were laid out (stat fields 26 to
    // 28; constant where they may not be read, 0 with no memory at all): an
    // exec lays out the new program afresh, under the same pid and start time.
    std::array<std::uint64_t, 3> layout{};
    std::optional<ProcessTaskCounters> task;
    std::optional<ProcessUsageCounters> usage;
};

// The argument vector joined with single spaces and the names (never the
// values) of the API-key variables found in the environment.
struct ProcessArguments {
    std::string text;
    std::vector<std::string> apiKeyNames;
    friend bool operator==(const ProcessArguments&, const ProcessArguments&) = default;
};

// One open descriptor of a process, as its link names it.
struct OpenDescriptor {
    int fd = -1;
    std::string path;  // "/..." for files; "pipe:[..]", "socket:[..]"... otherwise
};

class ProcessTable;

// What a process runs, as its "exe" link names it. `none` tells a process
// with no program at all (a kernel thread, a zombie, one that has ended: the
// link is not there) from one whose program may not be read (a process that
// made itself undumpable), which still runs one.
struct ProcessProgram {
    std::string path;  // "" when it cannot be read
    bool none = false;
};

// The files of one process held open from one scan to the next: its folder
// (so a later read is one call relative to it), its stat, schedstat and
// status (read again with one positioned read instead of an open, a read and
// a close). A kernel thread holds its stat alone. On a proc file system a
// held file of a process that has ended fails to read, and so does anything
// opened through its held folder (they never show a later process given the
// same id): all are then let go and opened afresh. Move-only; closes what it
// holds. Files that hold no descriptor (read by a helper thread) still keep
// what the last read saw, for the next.
//
// What a status read saw holds until it can have changed, so a scan does not
// make the status again before: its memory moves only with a fault or a
// change of its resident pages (stat), and what it has swapped out shrinks
// also by an unmapping, which takes a run; its user changes only by running
// its main thread (a thread that changes it has the others change theirs),
// whose run time and count of runs schedstat gives. A process that ran shows
// its effective user as the owner of its folder (root's too, and one that may
// not be dumped: only the files inside are root's then); a folder whose owner
// was not the user its status gave has its status read again for its user.
class ProcessFiles {
public:
    ProcessFiles() = default;
    ~ProcessFiles();
    ProcessFiles(ProcessFiles&& other) noexcept;
    ProcessFiles& operator=(ProcessFiles&& other) noexcept;

    // Descriptors held: 0 to 4.
    int held() const { return (folder_ >= 0) + (stat_ >= 0) + (schedstat_ >= 0) + (status_ >= 0); }
    // The most one process holds.
    static constexpr int kMostHeld = 4;
    // How often its status was read since these files were first used.
    int statusReads() const { return statusReads_; }
    // Whether the last read found something to carry to the next.
    bool remembers() const { return seen_.has_value() || kernelThread_.has_value(); }
    // Whether the process had not run between the last two reads (both read
    // its main thread's runs): what only it can change, as its working
    // directory, is as it was.
    bool stillSinceLastRead() const { return still_; }
    // For files a scan reads at every tick: their status is read again only
    // as said above, and where the folder does not name the user the first
    // read takes the main thread's runs too, so the second can tell by them
    // whether that user still holds. Other files read the status of a
    // process again whenever it ran. With no swap in use on the machine
    // (`swapInUse` false), a process is read without its status at all: its
    // user is the folder's owner, its memory statm's.
    void readAtEveryScan(bool swapInUse = true) {
        everyScan_ = true;
        swapInUse_ = swapInUse;
    }

private:
    friend class ProcessFolder;
    void close();
    int folder_ = -1;
    int stat_ = -1;
    int schedstat_ = -1;
    int status_ = -1;
    // What the last read went with, and what its last status said.
    struct Seen {
        std::uint64_t startTime = 0;
        std::uint64_t utime = 0, stime = 0;
        char state = 0;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> runs;
        std::uint64_t minflt = 0, majflt = 0, rssPages = 0;
        uid_t effectiveUid = 0;
        // The folder's owner was the effective user at the status read.
        bool ownerIsUser = false;
        std::uint64_t vmRssKiB = 0, rssAnonKiB = 0, vmSwapKiB = 0;
    };
    std::optional<Seen> seen_;
    int statusReads_ = 0;
    bool still_ = false;
    bool everyScan_ = false;
    bool swapInUse_ = true;
    // A kernel thread's last record and the runs read just before its stat:
    // while the runs have not moved, it has not run and that record still
    // holds (its start dated from `boot`).
    struct KernelThreadSeen {
        std::optional<std::pair<std::uint64_t, std::uint64_t>> runs;
        KProc record;
        std::optional<std::int64_t> boot;
    };
    std::optional<KernelThreadSeen> kernelThread_;
};

// One process's folder, opened on first need for a series of reads (the scan
// reads several files of every process). Reads fail soft like the table's.
// With `files`, what they hold is read through and what they saw is
// compared with; with `holds` too, what is opened here is left in them.
class ProcessFolder {
public:
    ProcessFolder(const ProcessTable& table, pid_t pid, ProcessFiles* files = nullptr, bool holds = true);
    ~ProcessFolder();
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    bool isOpen() const { return folder() >= 0; }
    pid_t pid() const { return pid_; }

    // The table record; `bootTime` is ProcessTable::bootTime() read once.
    std::optional<KProc> record(std::optional<std::int64_t> bootTime) const;
    std::string executablePath() const;
    // The executable as executablePath gives it, and whether there is none.
    ProcessProgram program() const;
    std::optional<std::string> workingDirectory() const;
    ProcessArguments arguments(std::vector<char>& buffer) const;
    // As ProcessTable::readControlGroup.
    std::string controlGroup() const;

private:
    int folder() const;
    int openRecordFile(const char* name, bool throughFolder) const;
    bool readRecordFile(int* held, const char* name, bool throughFolder, std::string& out) const;
    // Where a file read may be held: nowhere unless this folder holds.
    int* slot(int& held) const { return holds_ ? &held : nullptr; }
    // The owner of the process's folder, or nothing when it cannot be read.
    std::optional<uid_t> folderOwner() const;
    std::optional<KProc> readRecord(std::optional<std::int64_t> bootTime) const;
    // Fills the user and memory of `figures`, whose stat fields are this
    // read's, from the status (or from what the held files last saw).
    bool readStatus(ProcessFiles::Seen& figures) const;
    // As readStatus, from the folder's owner and statm.
    bool readWithoutStatus(ProcessFiles::Seen& figures) const;
    // Lets go of everything held: the process it was opened for has ended.
    void dropHeld() const;

    const ProcessTable& table_;
    pid_t pid_;
    ProcessFiles* files_;
    bool holds_;
    mutable int fd_ = -1;
    mutable bool opened_ = false;
};

// Reads the process table from a /proc folder ("/proc" in the product, a
// recorded tree in tests). Every read fails soft: a process that has ended or
// may not be inspected gives empty or absent values, never an error, and
// nothing is logged. Safe to use from any thread.
class ProcessTable {
public:
    explicit ProcessTable(std::string procRoot = "/proc");

    // The table of this machine ("/proc").
    static const ProcessTable& system();
    // This machine's table as it lists only the processes `listed` answers
    // at each listing (ids below 1 dropped): a test's own, so that the test
    // reads no other process of the machine it runs on.
    static ProcessTable listing(std::function<std::vector<pid_t>()> listed);

    const std::string& root() const { return root_; }
    // Whether the root is a proc file system, whose held files stop reading
    // once their process ends (a recorded tree's do not: ProcessFiles are
    // for the kernel's table only).
    bool isKernelTable() const;
    // Whether any swap is in use (its meminfo), so that a process may have
    // memory swapped out; true when that cannot be read.
    bool swapInUse() const;

    // Every process, in the kernel's order, with its counters. Empty when the
    // folder cannot be listed.
    std::vector<KProc> readProcessTable() const;
    // One record, or nothing when the process is gone or unreadable.
    std::optional<KProc> readProcess(pid_t pid) const;
    // The ids of every process, in the kernel's order; ids below 1 dropped.
    std::vector<pid_t> listAllPids() const;

    // The executable's full path, or "" when it cannot be read.
    std::string readExecutablePath(pid_t pid) const;
    // The current directory, or nothing when unreadable or empty.
    std::optional<std::string> readWorkingDirectory(pid_t pid) const;
    // argv and the names of API-key variables. `buffer` belongs to the caller
    // and is reused from process to process within a scan; it starts at 64 KiB
    // and grows when a process needs more (each of the arguments and the
    // environment is read up to maxArgumentBytes()). Environment bytes are
    // wiped from it before the call returns.
    ProcessArguments readProcessArguments(pid_t pid, std::vector<char>& buffer) const;
    // The process's control group in the unified hierarchy ("/user.slice/
    // .../app-org.example.Editor-1234.scope"), or "" when unreadable.
    std::string readControlGroup(pid_t pid) const;
    // The real user id (first value of status Uid:).
    std::optional<uid_t> readRealUid(pid_t pid) const;

    // Walks the open descriptors; `visit` returns false to stop.
    void forEachOpenDescriptor(pid_t pid, const std::function<bool(const OpenDescriptor&)>& visit) const;
    // The open flags of one descriptor (fdinfo "flags:"), or nothing.
    std::optional<int> descriptorFlags(pid_t pid, int fd) const;
    // True when the descriptor refers to a regular file.
    bool descriptorIsRegularFile(pid_t pid, int fd) const;
    // The paths of the files mapped into the process, region by region
    // (duplicates kept), at most `maxRegions` regions.
    std::vector<std::string> readMappedPaths(pid_t pid, std::size_t maxRegions = 1'000'000) const;

    // Seconds since 1970 of the boot (the "btime" line of <root>/stat).
    std::optional<std::int64_t> bootTime() const;

    // ARG_MAX, or 1,048,576 when unreadable.
    static std::size_t maxArgumentBytes();
    // Bytes per memory page.
    static std::size_t pageSize();
    // Clock ticks per second of the start and CPU times.
    static long clockTicksPerSecond();

    // The parse behind readProcessArguments: `cmdline` holds the arguments,
    // `environment` the environment, each string ended by a NUL.
    static ProcessArguments parseProcessArguments(std::string_view cmdline, std::string_view environment);

    // The fixed set of API-key variable names (compared upper-cased).
    static const std::vector<std::string_view>& apiKeyEnvNames();

private:
    std::string root_;
    std::function<std::vector<pid_t>()> listed_;
};

}  // namespace vantry
