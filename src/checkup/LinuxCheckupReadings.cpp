#include "checkup/LinuxCheckupReadings.h"

#include "base/SystemErrorText.h"

#include "base/Text.h"
#include "platform/FolderNames.h"
#include "platform/StartupItem.h"
#include "platform/AtomicFile.h"
#include "platform/AutostartEntries.h"
#include "platform/HostKernel.h"
#include "platform/PackageFolders.h"
#include "platform/RootStorage.h"
#include "platform/SystemdUnitFiles.h"
#include "system/ThermalCaps.h"

#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <set>
#include <thread>

namespace vantry::LinuxCheckupReadings {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::int64_t> trimmedNumber(std::string_view text) { return wholeNumber<std::int64_t>(trimmedView(text)); }

std::string_view firstWord(std::string_view text) {
    text = trimmedView(text);
    auto end = text.find_first_of(" \t");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

Date fromSeconds(double seconds) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace

// MARK: - Secure Boot and confinement

Probed<bool> secureBootEnabled(std::string_view root) {
    const std::string efi = underRoot(root, "/sys/firmware/efi");
    if (!exists(efi)) return std::unexpected(ProbeError::toolMissing("/sys/firmware/efi"));
    const std::string variable = efi + "/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e98c0ccb8c4b";
    if (!exists(variable)) return std::unexpected(ProbeError::toolMissing("the firmware's SecureBoot variable"));
    auto bytes = readWholeFile(variable, 64);
    if (!bytes) return std::unexpected(ProbeError::pathUnreadable(variable, systemErrorText(bytes.error())));
    // Four bytes of attributes, then the value.
    if (bytes->size() != 5 || static_cast<unsigned char>((*bytes)[4]) > 1)
        return std::unexpected(ProbeError::unrecognisedOutput("SecureBoot", std::to_string(bytes->size()) + " bytes"));
    return (*bytes)[4] == 1;
}

Probed<bool> confinementEnabled(std::string_view root) {
    const std::string apparmor = underRoot(root, "/sys/module/apparmor/parameters/enabled");
    if (auto value = readKernelFile(apparmor)) {
        auto text = trimmedView(*value);
        if (text == "Y") return true;
        if (text != "N") return std::unexpected(ProbeError::unrecognisedOutput(apparmor, std::string(text)));
    }
    const std::string selinux = underRoot(root, "/sys/fs/selinux/enforce");
    if (auto value = readKernelFile(selinux)) {
        auto text = trimmedView(*value);
        if (text == "1") return true;
        if (text != "0") return std::unexpected(ProbeError::unrecognisedOutput(selinux, std::string(text)));
    }
    return false;
}

// MARK: - Packages

std::vector<std::string> parseDpkgAudit(std::string_view output) {
    std::vector<std::string> names;
    for (auto line : splitNonEmpty(output, '\n')) {
        // Package lines are indented by one space: " libfoo1    Foo library".
        if (line.size() < 2 || line[0] != ' ' || line[1] == ' ') continue;
        auto name = firstWord(line);
        const bool plausible = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                   c == '+' || c == '-' || c == '.' || c == ':';
        });
        if (plausible) names.emplace_back(name);
    }
    return names;
}

Probed<PackageHealth> packageHealth(const CheckupProbes& probes) {
    // The three tools each read the package database for most of a second:
    // they run side by side.
    auto auditing = std::async(std::launch::async, [&probes] { return probes.run("/usr/bin/dpkg", {"--audit"}); });
    // apt's own lock is not needed to read; without the option only root may ask.
    auto checking = std::async(std::launch::async, [&probes] {
        return probes.run("/usr/bin/apt-get", {"-o", "Debug::NoLocking=true", "-q", "check"});
    });
    auto holding =
        std::async(std::launch::async, [&probes] { return probes.toolOutput("/usr/bin/apt-mark", {"showhold"}, false); });
    auto audit = auditing.get();
    auto check = checking.get();
    auto held = holding.get();

    if (!audit) return std::unexpected(audit.error());
    // dpkg exits 1 when it found something; 2 when it could not look.
    if (audit->exit != 0 && audit->exit != 1) {
        const std::string& said = trimmedView(audit->err).empty() ? audit->out : audit->err;
        return std::unexpected(ProbeError::toolFailed("/usr/bin/dpkg", audit->exit, CheckupProbes::firstLine(said)));
    }
    PackageHealth health;
    health.unfinished = parseDpkgAudit(audit->out);
    if (audit->exit == 1 && health.unfinished.empty() && !trimmedView(audit->out).empty())
        return std::unexpected(ProbeError::unrecognisedOutput("dpkg --audit", CheckupProbes::firstLine(audit->out)));
    if (check) {
        health.dependenciesBroken = check->exit != 0;
    } else if (check.error().kind != ProbeError::Kind::toolMissing) {
        return std::unexpected(check.error());
    }
    if (held) {
        for (auto line : splitNonEmpty(*held, '\n'))
            if (auto name = trimmedView(line); !name.empty()) health.held.emplace_back(name);
    }
    return health;
}

std::vector<std::string> parseSecurityUpgrades(std::string_view output) {
    std::vector<std::string> names;
    for (auto line : splitNonEmpty(output, '\n')) {
        // "apt/bookworm-security 2.6.2 amd64 [upgradable from: 2.6.1]"
        auto word = firstWord(line);
        auto slash = word.find('/');
        if (slash == std::string_view::npos || slash == 0) continue;
        auto suites = word.substr(slash + 1);
        bool security = false;
        for (auto suite : splitNonEmpty(suites, ','))
            security = security || suite.ends_with("-security") || suite.ends_with("/updates");
        if (security) names.emplace_back(word.substr(0, slash));
    }
    return names;
}

Probed<Date> packageListsFetched(std::string_view root, const std::string& lists) {
    const std::string stamp = underRoot(root, "/var/lib/apt/periodic/update-success-stamp");
    std::optional<timespec> newest;
    auto consider = [&newest](const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
        if (!newest || info.st_mtim.tv_sec > newest->tv_sec) newest = info.st_mtim;
    };
    consider(stamp);
    if (!exists(lists)) {
        if (!newest) return std::unexpected(ProbeError::toolMissing(lists));
    }
    for (const auto& name : folderNames(lists))
        if (name != "lock" && name != "partial" && name != "auxfiles") consider(lists + "/" + name);
    if (!newest) return std::unexpected(ProbeError::toolMissing("a fetched package list"));
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(newest->tv_sec)));
}

// MARK: - Host names

std::vector<std::string> ownHostNames(std::string_view root) {
    std::vector<std::string> names;
    auto add = [&names](std::string_view name) {
        name = trimmedView(name);
        if (name.empty()) return;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        if (auto dot = name.find('.'); dot != std::string_view::npos && dot > 0) {
            auto label = name.substr(0, dot);
            if (std::find(names.begin(), names.end(), label) == names.end()) names.emplace_back(label);
        }
    };
    if (root.empty() || root == "/") {
        char host[256] = {};
        if (::gethostname(host, sizeof(host) - 1) == 0) {
            add(host);
            // The full name `hostname -f` gives: the resolver's canonical name.
            addrinfo hints{};
            hints.ai_flags = AI_CANONNAME;
            addrinfo* found = nullptr;
            if (::getaddrinfo(host, nullptr, &hints, &found) == 0) {
                if (found && found->ai_canonname) add(found->ai_canonname);
                ::freeaddrinfo(found);
            }
        }
    }
    if (auto file = readKernelFile(underRoot(root, "/etc/hostname"))) add(firstWord(*file));
    if (auto file = readKernelFile(underRoot(root, "/proc/sys/kernel/hostname"))) add(firstWord(*file));
    return names;
}

// MARK: - Heat

Probed<ThermalState> thermalState(std::string_view root) {
    ThermalState state;
    bool source = false;
    const std::string zones = underRoot(root, "/sys/class/thermal");
    for (const auto& zone : folderNames(zones)) {
        if (!zone.starts_with("thermal_zone")) continue;
        const std::string base = zones + "/" + zone;
        auto temperature = readKernelFile(base + "/temp");
        if (!temperature) continue;
        auto current = trimmedNumber(*temperature);
        if (!current) return std::unexpected(ProbeError::unrecognisedOutput(base + "/temp", trimmed(*temperature)));
        for (int trip = 0; trip < 64; ++trip) {
            const std::string prefix = base + "/trip_point_" + std::to_string(trip);
            auto type = readKernelFile(prefix + "_type");
            if (!type) break;
            auto kind = trimmedView(*type);
            if (kind != "passive" && kind != "hot" && kind != "critical") continue;
            auto limitText = readKernelFile(prefix + "_temp");
            auto limit = limitText ? trimmedNumber(*limitText) : std::nullopt;
            if (!limit) continue;
            source = true;
            if (*limit > 0 && *current >= *limit) state.hot = true;
        }
    }
    auto events = ThermalCaps::throttleEvents(root);
    if (!events) {
        auto text = readKernelFile(events.error());
        return std::unexpected(ProbeError::unrecognisedOutput(events.error(), trimmed(text.value_or(""))));
    }
    if (*events) {
        source = true;
        state.throttleEvents += **events;
    }
    if (!source) return std::unexpected(ProbeError::toolMissing("a thermal zone with trip points"));
    return state;
}

// MARK: - Journal

std::vector<Date> parseKernelCrashLines(std::string_view output) {
    static constexpr std::string_view kMarks[] = {"Oops:", "Kernel panic", "BUG: ", "general protection fault"};
    std::vector<Date> found;
    for (auto line : splitNonEmpty(output, '\n')) {
        // "1700000000.123456 host kernel: Oops: 0000 [#1] SMP"
        auto stamp = firstWord(line);
        const auto seconds = decimalNumber(stamp);
        if (!seconds) continue;
        auto message = line.substr(stamp.size());
        if (std::any_of(std::begin(kMarks), std::end(kMarks),
                        [message](std::string_view mark) { return message.find(mark) != std::string_view::npos; }))
            found.push_back(fromSeconds(*seconds));
    }
    return found;
}

Probed<std::vector<Date>> journalCrashes(const CheckupProbes& probes, Date since) {
    const auto sinceSeconds = std::chrono::duration_cast<std::chrono::seconds>(since.time_since_epoch()).count();
    auto result = probes.run("/usr/bin/journalctl", {"_TRANSPORT=kernel", "-o", "short-unix", "--no-pager",
                                                     "--since=@" + std::to_string(sinceSeconds)});
    if (!result) return std::unexpected(result.error());
    const std::string& said = result->err;
    if (said.find("insufficient permissions") != std::string::npos ||
        said.find("not seeing messages from other users and the system") != std::string::npos) {
        return std::unexpected(
            ProbeError::pathUnreadable("the system journal", "only members of the systemd-journal group can read it"));
    }
    if (said.find("No journal files were found") != std::string::npos)
        return std::unexpected(ProbeError::toolMissing("a system journal"));
    if (result->exit != 0)
        return std::unexpected(ProbeError::toolFailed("/usr/bin/journalctl", result->exit, CheckupProbes::firstLine(said)));
    return parseKernelCrashLines(result->out);
}

// MARK: - Processes

Probed<std::vector<CheckupProbes::ProcessSample>> processSamples(const CheckupProbes& probes, const ProcessTable& table,
                                                                 Date now, std::chrono::milliseconds interval) {
    auto& cache = *probes.environment().processCache;
    if (auto held = cache.fresh(now)) return *held;
    auto totals = [&table] {
        std::map<std::pair<pid_t, std::uint64_t>, std::uint64_t> found;
        for (const auto& process : table.readProcessTable())
            if (process.task && !process.kernelThread) found[{process.pid, process.startTime}] = process.task->cpuTimeNs;
        return found;
    };
    const auto started = std::chrono::steady_clock::now();
    auto first = totals();
    if (first.empty()) return std::unexpected(ProbeError::unrecognisedOutput(table.root(), "no process rows"));
    std::this_thread::sleep_for(interval);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<CheckupProbes::ProcessSample> rows;
    for (const auto& process : table.readProcessTable()) {
        if (!process.task || process.kernelThread) continue;
        auto before = first.find({process.pid, process.startTime});
        if (before == first.end() || process.task->cpuTimeNs < before->second) continue;
        const double cpu = static_cast<double>(process.task->cpuTimeNs - before->second) / 1e9 / seconds * 100.0;
        std::string path = table.readExecutablePath(process.pid);
        rows.push_back({cpu, path.empty() ? process.comm : path, process.uid, process.pid});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.cpu > b.cpu; });
    cache.store(now, rows);
    return rows;
}

bool isSystemProgram(const std::string& path, std::string_view root) {
    static constexpr std::string_view kSystemFolders[] = {"/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/"};
    if (std::none_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                     [&path](std::string_view folder) { return path.starts_with(folder); }))
        return false;
    struct stat info {};
    if (::stat(underRoot(root, path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool isSystemService(const ProcessTable& table, pid_t pid, const std::string& path, std::string_view root) {
    if (path.empty() || !isSystemProgram(path, root)) return false;
    const std::string group = table.readControlGroup(pid);
    return group.starts_with("/system.slice/") && group.ends_with(".service");
}

namespace {

constexpr std::string_view kDisplayServers[] = {"Xorg", "Xwayland", "gnome-shell", "kwin_wayland", "kwin_x11",
                                                "sway", "weston", "mutter"};
// The first system user id: accounts below it are the system's own.
constexpr uid_t kFirstUserId = 1000;

constexpr std::string_view kIndexers[] = {"localsearch-3", "localsearch", "tracker-miner-fs-3", "baloo_file"};
constexpr std::string_view kIndexerPrograms[] = {"/usr/libexec/localsearch-3", "/usr/libexec/tracker-miner-fs-3",
                                                 "/usr/bin/baloo_file"};

// Whether a program's base name is one of `names`.
bool named(const std::string& path, const auto& names) {
    std::string_view name = path;
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

bool isSystemWork(const CheckupProbes::ProcessSample& sample, const ProcessTable& table, std::string_view root) {
    if (!sample.uid || *sample.uid >= kFirstUserId || !sample.pid) return false;
    if (named(sample.path, kDisplayServers)) return false;
    return isSystemService(table, *sample.pid, sample.path, root);
}

bool mayNameBusy(const CheckupProbes::ProcessSample& sample, pid_t ownPid) {
    return sample.pid != ownPid && !named(sample.path, kDisplayServers);
}

Probed<bool> indexingEnabled(const ProcessTable& table, std::string_view root) {
    bool installed = false;
    for (auto program : kIndexerPrograms)
        installed = installed || ::access(underRoot(root, program).c_str(), X_OK) == 0;
    if (!installed) return std::unexpected(ProbeError::toolMissing("the desktop's file indexer"));
    for (pid_t pid : table.listAllPids())
        if (named(table.readExecutablePath(pid), kIndexers)) return true;
    return false;
}

bool isIndexer(const CheckupProbes::ProcessSample& sample, std::string_view root) {
    return named(sample.path, kIndexers) && isSystemProgram(sample.path, root);
}

// MARK: - Startup

CheckupProbes::LaunchPlists startupEntries(const DesktopApplications::Folders& folders, const std::string& userUnits,
                                           const std::string& systemUnits) {
    CheckupProbes::LaunchPlists entries;
    const std::string userAutostart = folders.configHome + "/autostart/";
    for (const auto& item : AutostartEntries::list(folders))
        (item.path.starts_with(userAutostart) ? entries.user : entries.system).push_back(item.path);
    for (const auto& unit : SystemdUnitFiles::list(userUnits, StartupItem::Kind::userAgent)) entries.user.push_back(unit.path);
    for (const auto& unit : SystemdUnitFiles::list(systemUnits, StartupItem::Kind::daemon)) entries.system.push_back(unit.path);
    return entries;
}

StartupTarget startupTarget(const std::string& path, const std::function<bool(const std::string&)>& unitStarts,
                            std::string_view root) {
    std::string program;
    if (path.ends_with(".desktop")) {
        auto entry = DesktopApplications::readEntry(path, path.substr(path.rfind('/') + 1), "");
        if (!entry) return StartupTarget::unreadable;
        if (!AutostartEntries::startsAtLogin(*entry)) return StartupTarget::switchedOff;
        // Exec= quotes a program path that holds spaces in double quotes.
        auto exec = trimmedView(entry->exec);
        if (exec.starts_with('"')) {
            auto close = exec.find('"', 1);
            program = close == std::string_view::npos ? std::string() : std::string(exec.substr(1, close - 1));
        } else {
            program = std::string(firstWord(exec));
        }
    } else {
        auto contents = readWholeFile(path);
        if (!contents) return StartupTarget::unreadable;
        if (!(unitStarts ? unitStarts(path) : SystemdUnitFiles::startsByItsLinks(path))) return StartupTarget::switchedOff;
        bool inService = false;
        for (auto raw : splitNonEmpty(*contents, '\n')) {
            auto line = trimmedView(raw);
            if (line.starts_with("[")) {
                inService = line == "[Service]";
                continue;
            }
            if (!inService || !line.starts_with("ExecStart=")) continue;
            auto value = trimmedView(line.substr(std::string_view("ExecStart=").size()));
            // Prefix characters of the command: "-", "@", "+", "!", ":".
            while (!value.empty() && std::string_view("-@+!:").find(value.front()) != std::string_view::npos)
                value.remove_prefix(1);
            program = std::string(firstWord(value));
            break;
        }
    }
    if (program.empty() || program.front() != '/') return StartupTarget::noProgram;
    return exists(underRoot(root, program)) ? StartupTarget::present : StartupTarget::missingProgram;
}

Probed<SecurityUpdates> securityUpdates(const CheckupProbes& probes, std::string_view root,
                                        const std::function<Probed<std::int64_t>()>& firmwareUpgrades) {
    auto fetched = packageListsFetched(root, aptListsFolder(root));
    if (!fetched) return std::unexpected(fetched.error());
    SecurityUpdates updates;
    updates.listsFetched = *fetched;
    auto upgradable = probes.toolOutput("/usr/bin/apt", {"list", "--upgradable"}, true);
    if (!upgradable) return std::unexpected(upgradable.error());
    updates.securityUpgrades = parseSecurityUpgrades(*upgradable);
    auto firmware = firmwareUpgrades();
    if (!firmware) return std::unexpected(firmware.error());
    updates.firmwareUpgrades = *firmware;
    return updates;
}

Probed<bool> rootDiskEncrypted(std::string_view root) {
    auto storage = readRootStorage(root);
    if (!storage || storage->chain.empty()) return std::unexpected(ProbeError::toolMissing("a block device under /"));
    return storage->encrypted();
}

}  // namespace vantry::LinuxCheckupReadings
