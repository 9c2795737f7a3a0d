/*
 * Answers the checkup's questions for the gallery's computer. A single Computer, built on first
 * use, holds its root, home, tools, probes, battery and process table, and readers(), profile(),
 * battery() and thermalWarning() draw on it. Readers either parse files below the root, run tools
 * through ToolsUnderRoot, look into the process table, or give a fixed answer. Tool calls arrive
 * with the root in front of their path and leave with it removed, so that recorded answers can be
 * found by the usual path.
 */
#include "gallery/GalleryCheckup.h"

#include "gallery/GalleryMachine.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "checkup/CheckupProbes.h"
#include "checkup/HelperCheckupReadings.h"
#include "checkup/LinuxCheckupReadings.h"
#include "overview/BackupReading.h"
#include "platform/HostKernel.h"
#include "platform/RepeatingFailure.h"
#include "platform/SystemdUnitFiles.h"
#include "system/WiFi.h"

#include <unistd.h>

#include <memory>

namespace vantry::GalleryCheckup {

namespace {

namespace Linux = LinuxCheckupReadings;

// The computer's tools as the checkup finds them, by their paths under its
// root; what its package tools say of its database, and the rest as its
// recorded tools answer.
class ToolsUnderRoot final : public CommandRunner {
public:
    // The root must come without a trailing slash, because run() adds one itself when it compares.
    ToolsUnderRoot(std::string root, std::shared_ptr<CommandRunner> tools)
        : root_(std::move(root)), tools_(std::move(tools)) {}

    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        // Comparing with the slash keeps a neighbour such as "/m/root2" from matching "/m/root".
        // Cutting only the root's length keeps the leading slash: "/m/root/usr/bin/dpkg" becomes
        // "/usr/bin/dpkg". Other paths pass unchanged.
        const std::string program =
            executable.starts_with(root_ + "/") ? executable.substr(root_.size()) : executable;
        // Nothing half installed, nothing broken, nothing held back.
        if (program == "/usr/bin/dpkg" && arguments == std::vector<std::string>{"--audit"}) return {"", "", 0};
        // Only the last argument is compared, so options may stand before "check". The dpkg and
        // apt-mark answers need the exact argument list.
        if (program == "/usr/bin/apt-get" && !arguments.empty() && arguments.back() == "check")
            return {"Reading package lists...\nBuilding dependency tree...\nReading state information...\n", "", 0};
        if (program == "/usr/bin/apt-mark" && arguments == std::vector<std::string>{"showhold"}) return {"", "", 0};
        // Passes on the shortened path, not the one that came in.
        return tools_->run(program, arguments, timeoutSeconds);
    }

private:
    std::string root_;
    std::shared_ptr<CommandRunner> tools_;
};

struct Computer {
    std::string root;
    std::string home;
    std::shared_ptr<CommandRunner> tools;
    std::shared_ptr<const CheckupProbes> probes;
    std::shared_ptr<BatteryHealthMirror> battery;
    // Not owned: it points into GalleryMachine::shared().
    const ProcessTable* processes = nullptr;
};

// The function-local static is built once, on the first call, and stays until the program ends.
// Readers keep references to it after readers() has returned, so it must not become a temporary or
// a copy.
const Computer& computer() {
    static const Computer made = [] {
        const GalleryMachine& machine = GalleryMachine::shared();
        Computer computer;
        computer.root = machine.root();
        computer.home = machine.home();
        computer.tools = std::make_shared<ToolsUnderRoot>(machine.root(), machine.commands());
        CheckupProbes::Environment environment;
        // Runner and toolRoot belong together: tools are looked up below the root, and this runner
        // takes the root off again.
        environment.runner = computer.tools;
        environment.toolRoot = machine.root();
        environment.systemRoot = machine.root();
        environment.home = machine.home();
        // Its disk, not the one its folder lies on.
        environment.volumeCapacity = [](const std::string&) { return GalleryMachine::shared().capacity("/"); };
        environment.processCache = std::make_shared<ProcessSampleCache>();
        computer.probes = std::make_shared<const CheckupProbes>(std::move(environment));
        computer.battery = std::make_shared<BatteryHealthMirror>(machine.root());
        computer.processes = &machine.processes();
        return computer;
    }();
    return made;
}

// Whether its service manager starts a unit: `systemctl is-enabled` as its tools answer.
bool unitStarts(const Computer& c, const std::string& unitPath) {
    // A unit file under the home belongs to the user's manager, others to the system's. For
    // example, "a.service" below the home is asked for as "systemctl --user is-enabled a.service".
    const bool user = unitPath.starts_with(c.home + "/");
    std::vector<std::string> arguments{user ? "--user" : "--system", "is-enabled", lastPathComponent(unitPath)};
    const ShellResult answer = c.tools->run("/usr/bin/systemctl", arguments, 10.0);
    // A manager that does not answer leaves it starting, as the product's reading does.
    if (answer.exit < 0) return true;
    // The answer ends in a line break, which would spoil the comparison of the state's name.
    return SystemdUnitFiles::startsInState(trimmedView(answer.out));
}

}  // namespace

// The readers outlive this call. They hold root, probes and helper by value, and c by reference,
// which is sound because c is the static Computer.
CheckRegistry::Readers readers() {
    const Computer& c = computer();
    const std::string root = c.root;
    auto probes = c.probes;
    // The privileged helper is not installed there.
    auto helper = std::make_shared<HelperCheckupReadings>(
        []() -> std::expected<CheckupReadings, std::string> { return std::unexpected("the helper is not installed"); });

    CheckRegistry::Readers r;
    r.diskEncrypted = [root] { return Linux::rootDiskEncrypted(root); };
    r.secureBoot = [root] { return Linux::secureBootEnabled(root); };
    r.packages = [probes] { return Linux::packageHealth(*probes); };
    r.confinement = [root] { return Linux::confinementEnabled(root); };
    // This reader and those for listeners, failing drives and snapshots share one helper object,
    // whose source of readings fails each time with the message above.
    r.firewallIsOn = [helper] { return helper->firewallIsOn(); };
    r.listeners = [helper] { return helper->listeners(); };
    // Its firmware is up to date.
    r.securityUpdates = [probes, root] {
        return Linux::securityUpdates(*probes, root, [] { return Linux::Probed<std::int64_t>(0); });
    };
    r.hostsRedirects = [probes, root] { return probes->hostsRedirects(Linux::ownHostNames(root)); };

    r.battery = battery;
    // Nothing keeps it awake.
    r.sleepHolders = [] { return std::vector<SleepAssertions::Holder>{}; };
    // The pid is looked up in the gallery's process table, so it must not be one of the drawing
    // machine.
    r.isSystemHolder = [&c](const SleepAssertions::Holder& holder) {
        return Linux::isSystemService(*c.processes, holder.pid, c.processes->readExecutablePath(holder.pid), c.root);
    };

    r.driveFailing = [helper] { return helper->driveFailing(); };
    r.space = [probes] { return probes->startupVolumeCapacity(); };
    // Gives an error and not a zero, so that a figure nobody can read is not taken for no space at
    // all.
    r.purgeableSpace = []() -> std::expected<CheckupProbes::VolumeFigures, ProbeError> {
        return std::unexpected(ProbeError::toolMissing("space the system frees on its own"));
    };
    r.snapshotCount = [helper] { return helper->snapshotCount(); };
    r.backupConfigured = [&c] {
        // Static, so the record of failures carries over from one reading to the next.
        static RepeatingFailure failures;
        return TimeMachineCheck::judgedSetUp(BackupReading::read(*c.tools, failures, c.root));
    };

    r.thermal = [root] { return Linux::thermalState(root); };
    // A source counts as missing only when the error says toolMissing. A reading that fails in
    // another way still gives true, because something was there to be read.
    r.thermalSourceExists = [root] {
        auto state = Linux::thermalState(root);
        return state || state.error().kind != ProbeError::Kind::toolMissing;
    };
    // The user's units are looked for below the gallery's configHome and the system's below its
    // root.
    r.startupEntries = [root]() -> std::expected<CheckupProbes::LaunchPlists, ProbeError> {
        const auto folders = GalleryMachine::shared().folders();
        return Linux::startupEntries(folders, folders.configHome + "/systemd/user", root + "/etc/systemd/system");
    };
    r.startupTarget = [&c](const std::string& path) {
        // Two questions are kept apart: startupTarget gets the entry's path, and asks unitStarts
        // about a unit when it needs to know.
        return Linux::startupTarget(path, [&c](const std::string& unit) { return unitStarts(c, unit); }, c.root);
    };
    // No unit of its failed.
    r.failedUnits = [] { return std::vector<std::string>{}; };
    r.crashRecords = [probes](Date since) { return Linux::journalCrashes(*probes, since); };
    r.darkWakes = [](Date, double) -> std::expected<CheckupProbes::DarkWakes, ProbeError> {
        return std::unexpected(ProbeError::toolMissing("a record of wakes without the screen"));
    };
    // An uptime that cannot be read counts as 0 seconds.
    r.uptime = [root] { return readUptimeSeconds(root).value_or(0.0); };

    r.samples = [probes, &c] {
        return Linux::processSamples(*probes, *c.processes, std::chrono::system_clock::now(),
                                     std::chrono::milliseconds(500));
    };
    r.isSystemWork = [&c](const CheckupProbes::ProcessSample& sample) {
        return Linux::isSystemWork(sample, *c.processes, c.root);
    };
    r.indexingEnabled = [&c] { return Linux::indexingEnabled(*c.processes, c.root); };
    r.isIndexer = [&c](const CheckupProbes::ProcessSample& sample) { return Linux::isIndexer(sample, c.root); };
    // Takes both the root and the tools, so files and commands speak of the same computer.
    r.wifiLink = [&c] { return readWiFiLink({c.root, c.tools}); };
    return r;
}

MachineProfile profile() { return MachineProfile::current(false, computer().root); }

// Asks the same mirror that the battery reader hands to the checkup.
std::optional<SmartBatteryReading> battery() { return computer().battery->smartBattery(); }

// Tells three cases apart: no value when the thermal state cannot be read, false when it is not
// hot, true when it is.
std::optional<bool> thermalWarning() {
    auto state = LinuxCheckupReadings::thermalState(computer().root);
    if (!state) return std::nullopt;
    return state->hot;
}

}  // namespace vantry::GalleryCheckup
