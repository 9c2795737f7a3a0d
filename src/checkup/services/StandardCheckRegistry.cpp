#include "checkup/services/StandardCheckRegistry.h"

#include "base/PathText.h"
#include "checkup/LinuxCheckupReadings.h"
#include "checkup/services/CheckupBusReaders.h"
#include "platform/HostKernel.h"
#include "platform/ProcessTable.h"
#include "platform/SystemRoot.h"
#include "platform/SystemdUnitFiles.h"
#include "system/BatteryHealthMirror.h"

#include <unistd.h>

#include <set>

namespace vantry::CheckRegistry {

namespace {

namespace Linux = LinuxCheckupReadings;

bool isSystemService(pid_t pid, const std::string& path) {
    return Linux::isSystemService(ProcessTable::system(), pid, path);
}

}  // namespace

Readers linuxReaders(LinuxSources sources) {
    auto probes = sources.probes ? sources.probes : CheckupProbes::system();
    auto helper = sources.helper ? sources.helper : HelperCheckupReadings::system();
    const QDBusConnection systemBus = sources.systemBus ? *sources.systemBus : QDBusConnection::systemBus();
    const QDBusConnection sessionBus = sources.sessionBus ? *sources.sessionBus : QDBusConnection::sessionBus();
    const auto interval = sources.sampleInterval;
    const std::string root = SystemRoot::root();

    Readers r;
    r.diskEncrypted = [root] { return Linux::rootDiskEncrypted(root); };
    r.secureBoot = [root] { return Linux::secureBootEnabled(root); };
    r.packages = [probes] { return Linux::packageHealth(*probes); };
    r.confinement = [root] { return Linux::confinementEnabled(root); };
    r.firewallIsOn = [helper] { return helper->firewallIsOn(); };
    r.listeners = [helper] { return helper->listeners(); };
    r.securityUpdates = [probes, root, systemBus] {
        return Linux::securityUpdates(*probes, root, [&systemBus] { return CheckupBusReaders::firmwareUpgrades(systemBus); });
    };
    r.hostsRedirects = [probes, root] { return probes->hostsRedirects(Linux::ownHostNames(root)); };

    r.battery = [] { return BatteryHealthMirror::shared().smartBattery(); };
    r.sleepHolders = [systemBus] {
        return CheckupBusReaders::inhibitors(systemBus, std::chrono::system_clock::now(), CheckupBusReaders::sharedSightings());
    };
    r.isSystemHolder = [](const SleepAssertions::Holder& holder) {
        return isSystemService(holder.pid, ProcessTable::system().readExecutablePath(holder.pid));
    };

    r.driveFailing = [helper] { return helper->driveFailing(); };
    r.space = [probes] { return probes->startupVolumeCapacity(); };
    r.purgeableSpace = []() -> std::expected<CheckupProbes::VolumeFigures, ProbeError> {
        return std::unexpected(ProbeError::toolMissing("space the system frees on its own"));
    };
    r.snapshotCount = [helper] { return helper->snapshotCount(); };
    // The one backup reading the Overview's tile shows too.
    r.backupConfigured = [] { return TimeMachineCheck::judgedSetUp(BackupReading::Shared::system().current()); };

    r.thermal = [root] { return Linux::thermalState(root); };
    r.thermalSourceExists = [root] {
        auto state = Linux::thermalState(root);
        return state || state.error().kind != ProbeError::Kind::toolMissing;
    };
    r.startupEntries = [root]() -> std::expected<CheckupProbes::LaunchPlists, ProbeError> {
        const auto folders = DesktopApplications::Folders::current();
        return Linux::startupEntries(folders, folders.configHome + "/systemd/user",
                                     SystemRoot::resolve("/etc/systemd/system"));
    };
    // A unit that is not enabled starts nothing at login: the user's manager
    // answers for the user's units, the system's for the administrator's;
    // where it does not answer, the unit's own links say.
    r.startupTarget = [systemBus, sessionBus](const std::string& path) {
        const std::string userUnits = DesktopApplications::Folders::current().configHome + "/systemd/user/";
        return Linux::startupTarget(path, [&](const std::string& unit) {
            const auto answered = CheckupBusReaders::unitFileStarts(unit.starts_with(userUnits) ? sessionBus : systemBus,
                                                                    lastPathComponent(unit));
            return answered ? *answered : SystemdUnitFiles::startsByItsLinks(unit);
        });
    };
    r.failedUnits = [systemBus, sessionBus]() -> std::expected<std::vector<std::string>, ProbeError> {
        std::vector<std::string> names;
        bool anyBus = false;
        for (const auto* bus : {&systemBus, &sessionBus}) {
            auto failed = CheckupBusReaders::failedUnits(*bus);
            if (failed) {
                anyBus = true;
                // A failed unit that is not enabled was not started at login.
                for (auto& name : *failed)
                    // The manager that reported it failed knows it; unanswered, it is kept.
                    if (CheckupBusReaders::unitFileStarts(*bus, name).value_or(true)) names.push_back(std::move(name));
            } else if (failed.error().kind != ProbeError::Kind::toolMissing) {
                return std::unexpected(failed.error());
            }
        }
        if (!anyBus) return std::unexpected(ProbeError::toolMissing("the service manager (systemd)"));
        return names;
    };
    r.crashRecords = [probes, helper](Date since) -> std::expected<std::vector<Date>, ProbeError> {
        auto journal = Linux::journalCrashes(*probes, since);
        auto kept = helper->crashRecords();
        if (!journal && journal.error().kind != ProbeError::Kind::toolMissing) return std::unexpected(journal.error());
        if (!kept && kept.error().kind != ProbeError::Kind::toolMissing) return std::unexpected(kept.error());
        if (!journal && !kept) return std::unexpected(journal.error());
        std::vector<Date> records = journal ? *journal : std::vector<Date>{};
        if (kept) records.insert(records.end(), kept->begin(), kept->end());
        return records;
    };
    r.darkWakes = [](Date, double) -> std::expected<CheckupProbes::DarkWakes, ProbeError> {
        return std::unexpected(ProbeError::toolMissing("a record of wakes without the screen"));
    };
    r.uptime = [root] {
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        if (auto boot = readBootTimeSeconds(root)) return std::max(now - static_cast<double>(*boot), 0.0);
        return readUptimeSeconds(root).value_or(0.0);
    };

    auto samples = [probes, interval] {
        return Linux::processSamples(*probes, ProcessTable::system(), std::chrono::system_clock::now(), interval);
    };
    r.samples = samples;
    r.isSystemWork = [](const CheckupProbes::ProcessSample& sample) {
        return Linux::isSystemWork(sample, ProcessTable::system());
    };
    r.mayNameBusy = [](const CheckupProbes::ProcessSample& sample) { return Linux::mayNameBusy(sample, ::getpid()); };
    r.indexingEnabled = [root] { return Linux::indexingEnabled(ProcessTable::system(), root); };
    r.isIndexer = [](const CheckupProbes::ProcessSample& sample) { return Linux::isIndexer(sample); };
    r.wifiLink = [] { return readWiFiLink(); };
    return r;
}

const CheckList& standard() {
    static const CheckList table = build(linuxReaders());
    return table;
}

std::optional<bool> linuxThermalWarning() {
    auto state = LinuxCheckupReadings::thermalState(SystemRoot::root());
    if (!state) return std::nullopt;
    return state->hot;
}

}  // namespace vantry::CheckRegistry
