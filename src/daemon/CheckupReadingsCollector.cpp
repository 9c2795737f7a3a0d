#include "daemon/CheckupReadingsCollector.h"

#include "base/SystemErrorText.h"

#include "base/Text.h"
#include "daemon/ToolRunner.h"
#include "platform/ListeningSockets.h"
#include "platform/Log.h"
#include "platform/FolderNames.h"
#include "platform/HostKernel.h"
#include "platform/RootStorage.h"
#include "platform/TimeshiftSetup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <tuple>

namespace vantry::daemon {

namespace {

using Json = nlohmann::json;
using Problem = HelperSection::Problem;

std::string firstLine(std::string_view text) {
    auto lines = splitNonEmpty(text, '\n');
    return lines.empty() ? std::string("(no output)") : std::string(trimmedView(lines.front()));
}

// A run of a checkup tool; false (and the section marked) when it did not answer.
bool ran(const ToolRun& run, const ToolPath& tool, const std::string& label, HelperSection& section,
         bool nonZeroIsAnswer = false) {
    if (!run.started) {
        section.markAbsent(tool.path);
        return false;
    }
    if (run.exit == -2) {
        section.markFailed({Problem::Kind::toolTimedOut, label, -2, ""});
        return false;
    }
    if (run.exit != 0 && !nonZeroIsAnswer) {
        section.markFailed({Problem::Kind::toolFailed, label, run.exit, firstLine(run.output)});
        return false;
    }
    return true;
}

bool isDropOrReject(const Json& statement) {
    return statement.is_object() && (statement.contains("drop") || statement.contains("reject"));
}

void readFirewall(const DaemonTools& tools, FirewallSection& section) {
    auto run = runTool(tools.nft, {"-j", "list", "ruleset"}, true, kCheckupToolSeconds);
    if (!ran(run, tools.nft, "nft", section)) return;
    auto filters = rulesetFilters(run.output);
    if (!filters) {
        section.markFailed({Problem::Kind::unrecognisedOutput, "nft -j list ruleset", 0, firstLine(run.output)});
        return;
    }
    section.state = HelperSection::State::read;
    section.filtering = *filters;
}

void readListeners(ListenersSection& section) {
    auto sockets = readListeningTcpSockets();
    if (!sockets) {
        section.markFailed({Problem::Kind::toolFailed, "sock_diag", -1, "the kernel refused the socket listing"});
        return;
    }
    std::set<std::uint64_t> inodes;
    for (const auto& socket : *sockets) inodes.insert(socket.inode);
    auto owners = socketOwners(inodes);
    std::set<std::string> reachable;
    std::set<std::string> loopback;
    for (const auto& socket : *sockets) {
        auto owner = owners.find(socket.inode);
        if (owner == owners.end()) continue;
        (socket.loopback ? loopback : reachable).insert(owner->second);
    }
    section.state = HelperSection::State::read;
    section.reachablePrograms.assign(reachable.begin(), reachable.end());
    for (const auto& name : loopback)
        if (!reachable.contains(name)) section.loopbackOnlyPrograms.push_back(name);
}

void readDriveHealth(const DaemonTools& tools, const std::optional<RootStorage>& storage, DriveHealthSection& section) {
    const auto disks = storage ? storage->disks() : std::vector<std::string>{};
    if (disks.empty()) {
        section.markAbsent("a disk under the root file system");
        return;
    }
    for (const auto& disk : disks) {
        const std::string device = "/dev/" + disk;
        // smartctl's exit status is a bit mask of findings: the JSON decides.
        auto run = runTool(tools.smartctl, {"-H", "-j", device}, false, kCheckupToolSeconds);
        if (!ran(run, tools.smartctl, "smartctl", section, true)) return;
        if (auto passed = smartctlPassed(run.output)) section.drives.push_back({device, *passed});
    }
    if (section.drives.empty()) {
        section.markAbsent("a drive that reports its own health");
        return;
    }
    section.state = HelperSection::State::read;
}

// Snapper's records of the root volume's snapshots: the numbered folders
// under <subvolume>/.snapshots that hold an info.xml; nothing without its
// "root" configuration.
std::optional<std::int64_t> snapperCount(std::string_view root) {
    auto config = readKernelFile(underRoot(root, "/etc/snapper/configs/root"));
    if (!config) return std::nullopt;
    std::string subvolume = "/";
    for (auto line : splitNonEmpty(*config, '\n')) {
        line = trimmedView(line);
        if (!line.starts_with("SUBVOLUME=")) continue;
        auto value = trimmedView(line.substr(10), "\"' \t");
        if (!value.empty() && value.front() == '/') subvolume = std::string(value);
    }
    const std::string folder = underRoot(root, (subvolume == "/" ? std::string() : subvolume) + "/.snapshots");
    std::int64_t count = 0;
    for (const auto& name : folderNames(folder)) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        struct stat info {};
        if (::stat((folder + "/" + name + "/info.xml").c_str(), &info) == 0 && S_ISREG(info.st_mode)) ++count;
    }
    return count;
}

// The snapshots the root volume keeps, one count for every kind: btrfs's
// own (snapper's and Timeshift's btrfs ones are among them), else LVM's,
// else snapper's records; and Timeshift's copies on the system's own disk.
void readSnapshots(const DaemonTools& tools, std::string_view root, const std::optional<RootStorage>& storage,
                   SnapshotSection& section) {
    std::vector<std::string> kinds;
    std::int64_t count = 0;
    const auto snapper = snapperCount(root);
    if (storage && storage->fileSystemType == "btrfs") {
        auto run = runTool(tools.btrfs, {"subvolume", "list", "-s", "/"}, true, kCheckupToolSeconds);
        if (run.started || !snapper) {
            if (!ran(run, tools.btrfs, "btrfs", section)) return;
            kinds.push_back("btrfs");
            count += static_cast<std::int64_t>(splitNonEmpty(trimmedView(run.output), '\n').size());
        }
    } else if (auto volume = storage ? storage->logicalVolume() : std::nullopt) {
        auto run = runTool(tools.lvs, {"--reportformat", "json", "-o", "lv_name,vg_name,origin,lv_dm_path"}, false,
                           kCheckupToolSeconds);
        if (!ran(run, tools.lvs, "lvs", section)) return;
        auto found = lvmSnapshotCount(run.output, "/dev/mapper/" + volume->mapperName);
        if (!found) {
            section.markFailed({Problem::Kind::unrecognisedOutput, "lvs", 0, firstLine(run.output)});
            return;
        }
        kinds.push_back("lvm");
        count += *found;
    }
    if (kinds.empty() && snapper) {
        kinds.push_back("snapper");
        count += *snapper;
    }
    if (auto timeshift = TimeshiftSetup::read(root); timeshift && !timeshift->btrfsMode && timeshift->onSystemDisk) {
        kinds.push_back("timeshift");
        count += static_cast<std::int64_t>(timeshift->copyDates(root).size());
    }
    if (kinds.empty()) {
        section.markAbsent("a btrfs, LVM, snapper or Timeshift snapshot of the system");
        return;
    }
    section.state = HelperSection::State::read;
    std::string kind;
    for (const auto& name : kinds) kind += (kind.empty() ? "" : "+") + name;
    section.kind = kind;
    section.count = count;
}

void readCrashRecords(std::string_view systemRoot, CrashRecordSection& section) {
    std::string folder = std::string(systemRoot);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    folder += "/var/lib/systemd/pstore";
    section.state = HelperSection::State::read;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        // No folder: systemd-pstore kept nothing.
        if (errno != ENOENT) {
            section.markFailed({Problem::Kind::toolFailed, folder, -1, systemErrorText(errno)});
        }
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            section.recordedAt.push_back(static_cast<std::int64_t>(info.st_mtim.tv_sec));
    }
    ::closedir(listing);
    std::sort(section.recordedAt.begin(), section.recordedAt.end());
}

}  // namespace

std::optional<bool> rulesetFilters(std::string_view text) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("nftables") || !json["nftables"].is_array())
        return std::nullopt;
    // Chains on the input hook, by family, table and name.
    std::set<std::tuple<std::string, std::string, std::string>> inputChains;
    bool filtering = false;
    auto text3 = [](const Json& object, const char* key) {
        auto found = object.find(key);
        return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    for (const auto& item : json["nftables"]) {
        if (!item.is_object() || !item.contains("chain")) continue;
        const Json& chain = item["chain"];
        if (!chain.is_object() || text3(chain, "hook") != "input") continue;
        inputChains.insert({text3(chain, "family"), text3(chain, "table"), text3(chain, "name")});
        if (text3(chain, "policy") == "drop") filtering = true;
    }
    for (const auto& item : json["nftables"]) {
        if (!item.is_object() || !item.contains("rule")) continue;
        const Json& rule = item["rule"];
        if (!rule.is_object() ||
            !inputChains.contains({text3(rule, "family"), text3(rule, "table"), text3(rule, "chain")}))
            continue;
        auto expressions = rule.find("expr");
        if (expressions == rule.end() || !expressions->is_array()) continue;
        if (std::any_of(expressions->begin(), expressions->end(), isDropOrReject)) filtering = true;
    }
    return filtering;
}

std::optional<bool> smartctlPassed(std::string_view text) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto status = json.find("smart_status");
    if (status == json.end() || !status->is_object()) return std::nullopt;
    auto passed = status->find("passed");
    if (passed == status->end() || !passed->is_boolean()) return std::nullopt;
    return passed->get<bool>();
}

std::optional<std::int64_t> lvmSnapshotCount(std::string_view text, std::string_view mapperPath) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto report = json.find("report");
    if (report == json.end() || !report->is_array() || report->empty()) return std::nullopt;
    const Json& volumes = (*report)[0].value("lv", Json());
    if (!volumes.is_array()) return std::nullopt;
    std::string origin;
    std::string group;
    for (const auto& volume : volumes) {
        if (volume.is_object() && volume.value("lv_dm_path", "") == mapperPath) {
            origin = volume.value("lv_name", "");
            group = volume.value("vg_name", "");
        }
    }
    if (origin.empty()) return std::nullopt;
    std::int64_t count = 0;
    for (const auto& volume : volumes)
        if (volume.is_object() && volume.value("vg_name", "") == group && volume.value("origin", "") == origin) ++count;
    return count;
}

CheckupReadings collectCheckupReadings(const DaemonTools& tools, std::string_view systemRoot) {
    static const Log log("daemon");
    CheckupReadings readings;
    const std::string_view root = systemRoot == "/" ? std::string_view() : systemRoot;
    const auto storage = readRootStorage(root);
    readFirewall(tools, readings.firewall);
    readListeners(readings.listeners);
    readDriveHealth(tools, storage, readings.driveHealth);
    readSnapshots(tools, root, storage, readings.snapshots);
    readCrashRecords(systemRoot, readings.crashRecords);
    log.info("checkup readings gathered");
    return readings;
}

}  // namespace vantry::daemon
