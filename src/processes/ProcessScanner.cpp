#include "processes/ProcessScanner.h"

#include "platform/SystemRoot.h"
#include "processes/CommandRunner.h"
#include "processes/ProcessCatalogs.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vantry {

namespace {

constexpr double kBytesPerGB = 1073741824.0;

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

ProcessScanner::ProcessScanner(std::shared_ptr<ProjectResolver> projects, ProcessTable table, Sources sources)
    : projects_(projects ? std::move(projects) : std::make_shared<ProjectResolver>(10, 300.0)),
      table_(std::move(table)),
      sources_(std::move(sources)) {
    if (!sources_.signers) sources_.signers = [](const std::string&) { return std::optional<SignerIdentity>(); };
    if (!sources_.ownPids) sources_.ownPids = [] { return vantry::ownPids(); };
    if (!sources_.now) sources_.now = [] { return std::chrono::system_clock::now(); };
    if (!sources_.activeCores) sources_.activeCores = onlineCores;
}

ProcessScanResult ProcessScanner::scan(const ScanCursor& previous, bool resolveSigners) {
    const Date now = sources_.now();
    const std::set<pid_t> own = sources_.ownPids();
    const std::vector<KProc> table = table_.readProcessTable();

    std::unordered_map<std::int32_t, std::int32_t> parents;
    parents.reserve(table.size());
    for (const auto& record : table) parents.insert_or_assign(record.pid, record.ppid);

    const double dt = std::max(std::chrono::duration<double>(now - previous.sampledAt).count(), 0.001);
    const int cores = std::max(sources_.activeCores(), 1);

    ScanCursor cursor;
    cursor.sampledAt = now;
    cursor.cpuTotalsNS.reserve(table.size());
    cursor.pageins.reserve(table.size());
    cursor.firstSeen.reserve(table.size());
    cursor.idleSeconds.reserve(table.size());
    const double pageSize = static_cast<double>(ProcessTable::pageSize());

    std::vector<TrackedProcess> processes;
    processes.reserve(table.size());
    std::vector<char> argumentBuffer;

    for (const auto& record : table) {
        const std::int32_t pid = record.pid;
        if (pid < 2 || own.contains(pid)) continue;
        if (auto parent = parents.find(pid); parent != parents.end() && own.contains(parent->second)) continue;

        TrackedProcess process;
        process.pid = pid;
        process.ppid = record.ppid;
        process.uid = record.uid;
        process.comm = record.comm;
        process.translated = record.translated;
        process.startedAt = record.startedAt;
        process.startTime = record.startTime;

        const std::uint64_t cpuNs = record.task ? record.task->cpuTimeNs : 0;
        const std::uint64_t residentBytes = record.task ? record.task->residentBytes : 0;
        cursor.cpuTotalsNS[pid] = cpuNs;

        std::uint64_t footprintBytes = residentBytes;
        if (record.usage) {
            if (record.usage->footprintBytes != 0) footprintBytes = record.usage->footprintBytes;
            if (record.usage->wakeups) {
                const std::uint64_t wakeups = *record.usage->wakeups;
                cursor.wakeups[pid] = wakeups;
                if (auto before = previous.wakeups.find(pid); before != previous.wakeups.end() && wakeups >= before->second) {
                    process.wakeupsPerSec = static_cast<double>(wakeups - before->second) / dt;
                }
            }
            const std::uint64_t pageins = record.usage->pageins;
            cursor.pageins[pid] = pageins;
            if (auto before = previous.pageins.find(pid); before != previous.pageins.end() && pageins >= before->second) {
                process.pageinBytesPerSec = pageSize * static_cast<double>(pageins - before->second) / dt;
            }
        }
        process.footprintGB = static_cast<double>(footprintBytes) / kBytesPerGB;
        process.residentGB = static_cast<double>(residentBytes) / kBytesPerGB;

        if (auto before = previous.cpuTotalsNS.find(pid); before != previous.cpuTotalsNS.end()) {
            const std::uint64_t previousTotal = before->second;
            process.cpuSampled = cpuNs >= previousTotal;
            process.cpuPct = cpuPercent(previousTotal, cpuNs, dt, cores);
            if (cpuNs > previousTotal) {
                process.idleSeconds = 0;
            } else {
                auto idle = previous.idleSeconds.find(pid);
                process.idleSeconds = (idle != previous.idleSeconds.end() ? idle->second : 0) +
                                      static_cast<std::int64_t>(std::trunc(dt));
            }
        }
        cursor.idleSeconds[pid] = process.idleSeconds;

        process.executablePath = table_.readExecutablePath(pid);
        const bool details = readsProcessDetails(process.executablePath);
        if (details) {
            process.cwd = table_.readWorkingDirectory(pid);
            auto arguments = table_.readProcessArguments(pid, argumentBuffer);
            process.args = std::move(arguments.text);
            process.apiKeyEnv = std::move(arguments.apiKeyNames);
        }
        if (resolveSigners && isUserInstalledPath(process.executablePath)) {
            process.signer = sources_.signers(process.executablePath);
        }
        process.spawner = classifySpawner(process.comm, process.executablePath, process.args);
        process.spawnerChain = buildSpawnerChain(pid, parents);
        if (details) process.project = projects_->projectName(process.cwd);

        auto seen = previous.firstSeen.find(pid);
        process.firstSeen = seen != previous.firstSeen.end() ? seen->second : now;
        cursor.firstSeen[pid] = process.firstSeen;
        process.agent = AgentEvidence::none();
        processes.push_back(std::move(process));
    }
    return ProcessScanResult{ProcessSnapshot(now, std::move(processes)), std::move(cursor)};
}

ProcessSnapshot ProcessScanner::enrichSigners(const ProcessSnapshot& snapshot) {
    std::vector<TrackedProcess> processes = snapshot.processes();
    for (auto& process : processes) {
        if (process.signer || !isUserInstalledPath(process.executablePath)) continue;
        process.signer = sources_.signers(process.executablePath);
    }
    return ProcessSnapshot(snapshot.at, std::move(processes));
}

}  // namespace vantry
