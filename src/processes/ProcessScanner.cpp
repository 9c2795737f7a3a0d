#include "processes/ProcessScanner.h"

#include "base/ByteUnits.h"
#include "platform/CommandRunner.h"
#include "platform/ConcurrentPerform.h"
#include "platform/ConcurrentReads.h"
#include "platform/SystemRoot.h"
#include "processes/ProcessCatalogs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vantry {

namespace {

constexpr std::size_t kKeptArgumentBuffer = 65536;

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool containsIgnoringAsciiCase(std::string_view text, std::string_view lowerNeedle) {
    if (lowerNeedle.size() > text.size()) return false;
    for (std::size_t start = 0; start + lowerNeedle.size() <= text.size(); ++start) {
        if (startsWithIgnoringAsciiCase(text.substr(start), lowerNeedle)) return true;
    }
    return false;
}

unsigned defaultWorkers() { return static_cast<unsigned>(std::clamp<std::size_t>(usableCores(), 1, 8)); }

// Held files count against the open-file limit: a quarter of it at most,
// so the rest of the app never runs short.
std::size_t defaultKeptFiles() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
    return static_cast<std::size_t>(limit.rlim_cur / 4);
}

int onlineCores() {
    long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

const ScanCursor& ScanCursor::empty() {
    static const ScanCursor cursor{};
    return cursor;
}

bool readsProcessDetails(const std::string& path) {
    if (path.empty()) return false;
    static constexpr std::array<std::string_view, 4> systemPlaces{"/system/library/", "/usr/libexec/", "/usr/sbin/",
                                                                  "/sbin/"};
    for (auto place : systemPlaces) {
        if (startsWithIgnoringAsciiCase(path, place)) return false;
    }
    return !containsIgnoringAsciiCase(path, "com.apple.");
}

bool isUserInstalledPath(const std::string& path) {
    if (path.empty()) return false;
    static constexpr std::array<std::string_view, 6> systemPlaces{"/System/",   "/usr/lib",  "/usr/libexec",
                                                                  "/usr/sbin/", "/sbin/",    "/usr/bin/"};
    for (auto place : systemPlaces) {
        if (path.starts_with(place)) return false;
    }
    static constexpr std::array<std::string_view, 3> userPlaces{"/Applications/", "/opt/", "/usr/local/"};
    for (auto place : userPlaces) {
        if (path.starts_with(place)) return true;
    }
    return path.starts_with(homeFolder());
}

std::vector<std::int32_t> buildSpawnerChain(std::int32_t pid,
                                            const std::unordered_map<std::int32_t, std::int32_t>& parents) {
    std::vector<std::int32_t> chain;
    auto own = parents.find(pid);
    if (own == parents.end()) return chain;
    std::int32_t current = own->second;
    while (current >= 2 && chain.size() < 6) {
        chain.push_back(current);
        auto parent = parents.find(current);
        if (parent == parents.end()) break;
        current = parent->second;
    }
    return chain;
}

double cpuPercent(std::optional<std::uint64_t> previous, std::uint64_t current, double dt, int activeCores) {
    if (!previous || current < *previous) return 0;
    double percent = static_cast<double>(current - *previous) / 1e9 / dt * 100.0;
    percent = std::min(percent, 100.0 * activeCores);
    return std::max(percent, 0.0);
}

ProcessScanner::ProcessScanner(std::shared_ptr<ProjectResolver> projects, ProcessTable table)
    : ProcessScanner(std::move(projects), std::move(table), Sources{}) {}

ProcessScanner::ProcessScanner(std::shared_ptr<ProjectResolver> projects, ProcessTable table, Sources sources)
    : projects_(projects ? std::move(projects) : std::make_shared<ProjectResolver>(10, 300.0)),
      table_(std::move(table)),
      sources_(std::move(sources)) {
    if (!sources_.signers) {
        sources_.signers = [](const std::string& path) { return cachedSignerIdentity(path); };
    }
    if (!sources_.ownPids) sources_.ownPids = [] { return vantry::ownPids(); };
    if (!sources_.now) sources_.now = [] { return std::chrono::system_clock::now(); };
    if (!sources_.monotonicNow) sources_.monotonicNow = [] { return std::chrono::steady_clock::now(); };
    if (!sources_.activeCores) sources_.activeCores = onlineCores;
    if (sources_.workers == 0) sources_.workers = defaultWorkers();
    kernelTable_ = table_.isKernelTable();
    if (!kernelTable_) sources_.keptFiles = 0;
    else if (!sources_.keptFiles) sources_.keptFiles = defaultKeptFiles();
    if (!sources_.isDesktopID) sources_.isDesktopID = [](const std::string& id) { return hasDesktopEntry(id); };
    if (!sources_.session) {
        // A recorded table is another machine's: this session says nothing of it.
        if (table_.root() == ProcessTable::system().root()) sources_.session = [] { return SessionFacts::ofThisProcess(); };
        else sources_.session = [] { return SessionFacts{}; };
    }
    if (!sources_.controlGroups && kernelTable_ && table_.root() == ProcessTable::system().root()) {
        sources_.controlGroups = [table = table_](std::size_t mostGroups) {
            return ControlGroupIndex::ofThisMachine(table, mostGroups);
        };
    }
}

namespace {

// What the per-process pass finds about one pid of the table.
struct ScanSlot {
    bool read = false;       // the record could be read
    std::int32_t ppid = 0;
    bool kept = false;       // tracked (not ours, not pid 0 or 1)
    bool details = false;
    bool sessionGroup = false;
    bool unitManaged = false;
    std::size_t ranHash = 0;  // of the name, executable and arguments (0 for a kernel thread)
    bool freshRun = false;    // its executable and arguments were read in this scan
    std::array<std::uint64_t, 3> layout{};  // where its program was laid out
    std::uint64_t cpuNs = 0;
    std::optional<std::uint64_t> wakeups;
    std::optional<std::uint64_t> pageins;
    TrackedProcess process;
};

// What a process ran, for the classification cache.
std::size_t ranHash(const TrackedProcess& process) {
    std::size_t seed = std::hash<std::string>()(process.comm);
    seed ^= std::hash<std::string>()(process.executablePath) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= std::hash<std::string>()(process.args) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed == 0 ? 1 : seed;
}

// A process seen for the first time costs five more reads than one seen
// before (its executable, directory, arguments, environment and control
// group): sixteen of them take several times what starting a thread does,
// so a tick meets sixteen for each thread it adds; one that meets fewer
// stays on one thread.
constexpr std::size_t kNewcomersPerThread = 16;
// The tree of control groups lists every process, a fraction of what a
// process's own cgroup file costs each: it is read when many processes are
// new, and they are an eighth of the table or more (the first scan).
constexpr std::size_t kNewcomersForGroupTree = 64;

// Grows this process's descriptor table to hold `descriptors` before the
// workers start: growing it while threads share it waits for the kernel's
// read-copy-update grace period, once per doubling, far longer than the reads.
void reserveDescriptors(std::size_t descriptors) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    if (limit.rlim_cur != RLIM_INFINITY) descriptors = std::min<std::size_t>(descriptors, limit.rlim_cur - 1);
    const int anchor = ::open("/", O_PATH | O_CLOEXEC);
    if (anchor < 0) return;
    const int high = ::fcntl(anchor, F_DUPFD_CLOEXEC, static_cast<int>(descriptors));
    if (high >= 0) ::close(high);
    ::close(anchor);
}

}  // namespace

ProcessScanResult ProcessScanner::scan(const ScanCursor& previous, bool resolveSigners) {
    const Date now = sources_.now();
    const auto monotonicNow = sources_.monotonicNow();
    const std::set<pid_t> own = sources_.ownPids();
    const std::vector<pid_t> pids = table_.listAllPids();

    const double dt =
        std::max(std::chrono::duration<double>(monotonicNow - previous.sampledAtMonotonic).count(), 0.001);
    const int cores = std::max(sources_.activeCores(), 1);
    const double pageSize = static_cast<double>(ProcessTable::pageSize());

    std::vector<ScanSlot> slots(pids.size());
    // One arguments buffer per worker, kept from scan to scan; environment
    // bytes are wiped from it right after each parse.
    std::lock_guard scanning(scanLock_);
    const auto boot = bootTime(now, monotonicNow);
    argumentBuffers_.resize(std::max(1u, sources_.workers));

    // Files held for processes still listed carry over; those of the ended
    // close. A process seen first may hold its own while the limit allows.
    // What files that hold nothing saw carries over too.
    std::vector<ProcessFiles> files(pids.size());
    std::vector<char> mayHold(pids.size(), 0);
    std::vector<char> carried(pids.size(), 0);
    std::size_t holding = 0;
    const bool swapInUse = table_.swapInUse();
    for (std::size_t index = 0; index < pids.size(); ++index) {
        files[index].readAtEveryScan(swapInUse);
        if (auto held = files_.find(pids[index]); held != files_.end()) {
            files[index] = std::move(held->second);
            if (files[index].held() == 0) continue;
            holding += static_cast<std::size_t>(files[index].held());
            mayHold[index] = 1;
            carried[index] = 1;
        }
    }
    files_.clear();
    for (std::size_t index = 0; index < pids.size(); ++index) {
        if (mayHold[index] || holding + ProcessFiles::kMostHeld > *sources_.keptFiles) continue;
        mayHold[index] = 1;
        holding += ProcessFiles::kMostHeld;
    }

    // Both lists are in pid order.
    std::size_t newcomers = 0;
    for (std::size_t index = 0, last = 0; index < pids.size(); ++index) {
        while (last < listed_.size() && listed_[last] < pids[index]) ++last;
        if (last == listed_.size() || listed_[last] != pids[index]) ++newcomers;
    }
    const std::size_t threads = std::min<std::size_t>(newcomers / kNewcomersPerThread, sources_.workers);
    // The descriptors the rest of the app holds come first.
    if (threads > 1) reserveDescriptors(holding + 256);
    // A group of the tree costs about what three processes' cgroup files do.
    std::optional<ControlGroupIndex> groups;
    if (sources_.controlGroups && newcomers >= kNewcomersForGroupTree && newcomers * 8 >= pids.size())
        groups = sources_.controlGroups(newcomers / 3);

    // The reads of a large table overlap well. Held files live on the
    // process's own descriptor table, the caller's alone among the workers:
    // it reads those carried over, and only what it reads is held anew.
    const ConcurrentReadsPlan plan{std::max<std::size_t>(threads, 1), [&](std::size_t index) { return carried[index] != 0; }};
    concurrentReads(pids.size(), plan, [&](std::size_t index, std::size_t worker) {
        std::vector<char>& argumentBuffer = argumentBuffers_[worker];
        ScanSlot& slot = slots[index];
        const bool holds = mayHold[index] && worker == 0;
        ProcessFolder folder(table_, pids[index], kernelTable_ ? &files[index] : nullptr, holds);
        auto record = folder.record(boot);
        if (!record) return;
        slot.read = true;
        slot.ppid = record->ppid;
        const std::int32_t pid = record->pid;
        // The app, the tools it runs and their direct children are never tracked.
        if (pid < 2 || own.contains(pid) || own.contains(record->ppid)) return;
        slot.kept = true;
        const ProcessToken key{pid, record->startTime};

        TrackedProcess& process = slot.process;
        process.pid = pid;
        process.ppid = record->ppid;
        process.uid = record->uid;
        process.comm = std::move(record->comm);
        process.translated = record->translated;
        process.startedAt = record->startedAt;
        process.startTime = record->startTime;
        const bool kernelThread = record->kernelThread;
        process.kernelThread = kernelThread;
        process.zombie = record->ended;
        slot.layout = record->layout;

        slot.cpuNs = record->task ? record->task->cpuTimeNs : 0;
        const std::uint64_t residentBytes = record->task ? record->task->residentBytes : 0;
        std::uint64_t footprintBytes = residentBytes;
        if (record->usage) {
            if (record->usage->footprintBytes != 0) footprintBytes = record->usage->footprintBytes;
            slot.wakeups = record->usage->wakeups;
            if (slot.wakeups) {
                if (auto before = previous.wakeups.find(key); before != previous.wakeups.end() && *slot.wakeups >= before->second) {
                    process.wakeupsPerSec = static_cast<double>(*slot.wakeups - before->second) / dt;
                }
            }
            slot.pageins = record->usage->pageins;
            if (auto before = previous.pageins.find(key); before != previous.pageins.end() && *slot.pageins >= before->second) {
                process.pageinBytesPerSec = pageSize * static_cast<double>(*slot.pageins - before->second) / dt;
            }
        }
        process.footprintGB = static_cast<double>(footprintBytes) / kBytesPerGB;
        process.residentGB = static_cast<double>(residentBytes) / kBytesPerGB;

        if (auto before = previous.cpuTotalsNS.find(key); before != previous.cpuTotalsNS.end()) {
            const std::uint64_t previousTotal = before->second;
            process.cpuSampled = slot.cpuNs >= previousTotal;
            process.cpuPct = cpuPercent(previousTotal, slot.cpuNs, dt, cores);
            if (slot.cpuNs <= previousTotal) {
                auto idle = previous.idleSeconds.find(key);
                process.idleSeconds = (idle != previous.idleSeconds.end() ? idle->second : 0) +
                                      static_cast<std::int64_t>(std::trunc(dt));
            }
        }

        // The executable, arguments and environment are read once per
        // process: a new name or a new layout says it ran exec since. (No
        // memory at all, as an ended process has, is no new program.)
        const auto run = runs_.find(key);
        const auto sameProgram = [&](const KnownRun& known) {
            return known.comm == process.comm && (known.layout == slot.layout || slot.layout == decltype(slot.layout){});
        };
        if (run != runs_.end() && sameProgram(run->second)) {
            process.executablePath = run->second.executablePath;
            slot.ranHash = run->second.ranHash;
            slot.details = run->second.details;
            if (slot.details) {
                const bool still = kernelTable_ && files[index].stillSinceLastRead();
                process.cwd = still ? run->second.cwd : folder.workingDirectory();
                process.args = run->second.args;
                process.apiKeyEnv = run->second.apiKeyEnv;
            }
        } else {
            slot.freshRun = true;
            // A kernel thread has no executable to read.
            if (!kernelThread) process.executablePath = folder.executablePath();
            slot.details = readsProcessDetails(process.executablePath);
            if (slot.details) {
                process.cwd = folder.workingDirectory();
                auto arguments = folder.arguments(argumentBuffer);
                process.args = std::move(arguments.text);
                process.apiKeyEnv = std::move(arguments.apiKeyNames);
            }
        }
        if (resolveSigners && isUserInstalledPath(process.executablePath)) {
            process.signer = sources_.signers(process.executablePath);
        }
        // Kernel threads belong to the system as launchd's children would: never the user's to pause.
        if (kernelThread) {
            process.spawner = Spawner{SpawnerKind::daemon, process.comm, std::nullopt};
        } else {
            // Hashing megabytes of arguments each tick costs more than the
            // rest of a known process: its run is hashed once.
            if (slot.freshRun) slot.ranHash = ranHash(process);
            auto known = previous.spawners.find(key);
            process.spawner = known != previous.spawners.end() && known->second.first == slot.ranHash
                                  ? known->second.second
                                  : classifySpawner(process.comm, process.executablePath, process.args);
        }
        auto seen = previous.firstSeen.find(key);
        process.firstSeen = seen != previous.firstSeen.end() ? seen->second : now;
        process.agent = AgentEvidence::none();
        // A process's control group is read when it is new, and again while
        // it was a session one (a launcher moves what it starts into the app's own).
        auto group = previous.sessionGroup.find(key);
        if (group != previous.sessionGroup.end() && !group->second) {
            auto unit = previous.unitManaged.find(key);
            slot.unitManaged = unit != previous.unitManaged.end() && unit->second;
        } else if (!kernelThread) {
            const auto listed = groups ? groups->groupOf(pid, process.startTime) : std::nullopt;
            const std::string controlGroup = listed ? std::string(*listed) : folder.controlGroup();
            slot.sessionGroup = isSessionControlGroup(controlGroup);
            slot.unitManaged = isUnitManagedControlGroup(controlGroup, sources_.isDesktopID);
        }
        process.unitManaged = slot.unitManaged;
    });

    for (std::size_t index = 0; index < pids.size(); ++index) {
        if (files[index].held() > 0 || files[index].remembers()) files_.emplace(pids[index], std::move(files[index]));
    }
    listed_ = pids;
    // What runs is kept for the processes still listed, and only for them.
    std::unordered_map<ProcessToken, KnownRun, ProcessTokenHash> runs;
    runs.reserve(pids.size());
    for (const ScanSlot& slot : slots) {
        if (!slot.kept) continue;
        const TrackedProcess& process = slot.process;
        const ProcessToken key{process.pid, process.startTime};
        if (!slot.freshRun) {
            if (auto known = runs_.find(key); known != runs_.end()) {
                known->second.cwd = process.cwd;
                runs.emplace(key, std::move(known->second));
            }
            continue;
        }
        runs.emplace(key, KnownRun{process.comm, slot.layout, process.executablePath, slot.details, process.args,
                                   process.apiKeyEnv, slot.ranHash, process.cwd});
    }
    runs_ = std::move(runs);

    // A buffer grown for one large process is not kept for the next scan.
    for (auto& buffer : argumentBuffers_) {
        if (buffer.size() > kKeptArgumentBuffer) std::vector<char>().swap(buffer);
    }

    std::unordered_map<std::int32_t, std::int32_t> parents;
    parents.reserve(pids.size());
    for (std::size_t index = 0; index < pids.size(); ++index) {
        if (slots[index].read) parents.insert_or_assign(pids[index], slots[index].ppid);
    }

    std::unordered_set<std::int32_t> inSessionGroup;
    for (const auto& slot : slots)
        if (slot.kept && slot.sessionGroup) inSessionGroup.insert(slot.process.pid);
    const std::unordered_set<std::int32_t> session = sessionMembers(sources_.session(), parents, inSessionGroup);

    ScanCursor cursor;
    cursor.sampledAt = now;
    cursor.sampledAtMonotonic = monotonicNow;
    cursor.cpuTotalsNS.reserve(pids.size());
    cursor.pageins.reserve(pids.size());
    cursor.firstSeen.reserve(pids.size());
    cursor.idleSeconds.reserve(pids.size());
    // Every map gets an entry per process: sized once, none grows by rehashing.
    cursor.sessionGroup.reserve(pids.size());
    cursor.unitManaged.reserve(pids.size());
    cursor.spawners.reserve(pids.size());
    std::vector<TrackedProcess> processes;
    processes.reserve(pids.size());
    // Many processes share a working directory; ask the resolver once per
    // directory text within a scan.
    std::unordered_map<std::string, std::optional<std::string>> projectsByDirectory;
    for (auto& slot : slots) {
        if (!slot.kept) continue;
        TrackedProcess& process = slot.process;
        const std::int32_t pid = process.pid;
        process.spawnerChain = buildSpawnerChain(pid, parents);
        if (slot.details && process.cwd) {
            auto [entry, isNew] = projectsByDirectory.try_emplace(*process.cwd);
            if (isNew) entry->second = projects_->projectName(process.cwd);
            process.project = entry->second;
        }
        const ProcessToken key = process.token();
        cursor.cpuTotalsNS[key] = slot.cpuNs;
        if (slot.wakeups) cursor.wakeups[key] = *slot.wakeups;
        if (slot.pageins) cursor.pageins[key] = *slot.pageins;
        cursor.firstSeen[key] = process.firstSeen;
        cursor.idleSeconds[key] = process.idleSeconds;
        cursor.sessionGroup[key] = slot.sessionGroup;
        cursor.unitManaged[key] = slot.unitManaged;
        if (slot.ranHash != 0) cursor.spawners[key] = {slot.ranHash, process.spawner};
        if (session.contains(pid)) {
            process.sessionPart = true;
            process.spawner = Spawner{SpawnerKind::daemon, process.spawner.name, std::nullopt};
        }
        processes.push_back(std::move(process));
    }
    return ProcessScanResult{ProcessSnapshot(now, std::move(processes)), std::move(cursor)};
}

std::optional<std::int64_t> ProcessScanner::bootTime(Date now, std::chrono::steady_clock::time_point monotonicNow) {
    const auto offset = now.time_since_epoch() - monotonicNow.time_since_epoch();
    const auto drift = offset - bootClockOffset_;
    if (!boot_ || drift >= std::chrono::seconds(1) || drift <= -std::chrono::seconds(1)) {
        boot_ = table_.bootTime();
        bootClockOffset_ = std::chrono::duration_cast<std::chrono::nanoseconds>(offset);
    }
    return *boot_;
}

std::optional<ProcessSnapshot> ProcessScanner::addedSigners(const ProcessSnapshot& snapshot) {
    const std::vector<TrackedProcess>& processes = snapshot.processes();
    std::vector<std::pair<std::size_t, SignerIdentity>> found;
    for (std::size_t index = 0; index < processes.size(); ++index) {
        const TrackedProcess& process = processes[index];
        if (process.signer || !isUserInstalledPath(process.executablePath)) continue;
        if (auto signer = sources_.signers(process.executablePath)) found.emplace_back(index, std::move(*signer));
    }
    if (found.empty()) return std::nullopt;
    std::vector<TrackedProcess> signedProcesses = processes;
    for (auto& [index, signer] : found) signedProcesses[index].signer = std::move(signer);
    return ProcessSnapshot(snapshot.at, std::move(signedProcesses));
}

ProcessSnapshot ProcessScanner::enrichSigners(const ProcessSnapshot& snapshot) {
    if (auto added = addedSigners(snapshot)) return std::move(*added);
    return ProcessSnapshot(snapshot.at, snapshot.processes());
}

std::optional<TrackedProcess> readLoneProcess(const ProcessTable& table, std::int32_t pid) {
    if (pid < 2) return std::nullopt;
    ProcessFolder folder(table, pid);
    auto record = folder.record(table.bootTime());
    if (!record) return std::nullopt;
    TrackedProcess process;
    process.pid = record->pid;
    process.ppid = record->ppid;
    process.uid = record->uid;
    process.comm = std::move(record->comm);
    process.startedAt = record->startedAt;
    process.startTime = record->startTime;
    process.zombie = record->ended;
    if (record->task) process.residentGB = static_cast<double>(record->task->residentBytes) / kBytesPerGB;
    process.footprintGB = process.residentGB;
    if (record->kernelThread) {
        process.spawner = Spawner{SpawnerKind::daemon, process.comm, std::nullopt};
        return process;
    }
    process.executablePath = folder.executablePath();
    if (readsProcessDetails(process.executablePath)) {
        std::vector<char> buffer;
        process.cwd = folder.workingDirectory();
        auto arguments = folder.arguments(buffer);
        process.args = std::move(arguments.text);
        process.apiKeyEnv = std::move(arguments.apiKeyNames);
    }
    process.spawner = classifySpawner(process.comm, process.executablePath, process.args);
    process.agent = AgentEvidence::none();
    return process;
}

}  // namespace vantry
