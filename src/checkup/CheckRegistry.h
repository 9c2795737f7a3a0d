#pragma once

#include "checkup/ActivityChecks.h"
#include "checkup/BatteryChecks.h"
#include "checkup/Check.h"
#include "checkup/SecurityChecks.h"
#include "checkup/StorageChecks.h"
#include "checkup/SystemHealthChecks.h"

#include <functional>

namespace vantry {

// The checkup's table: 26 checks in six groups (security, battery,
// storage, system health, activity, network), each check given its id,
// category, title and tier here and the readers it reads the system with.
namespace CheckRegistry {

// Every reader the table hands its checks.
struct Readers {
    // Security
    CheckReader<bool> diskEncrypted;
    CheckReader<bool> secureBoot;
    CheckReader<LinuxCheckupReadings::PackageHealth> packages;
    CheckReader<bool> confinement;
    CheckReader<bool> firewallIsOn;
    CheckReader<CheckupProbes::ListeningReading> listeners;
    CheckReader<LinuxCheckupReadings::SecurityUpdates> securityUpdates;
    CheckReader<std::vector<CheckupProbes::HostsRedirect>> hostsRedirects;
    // Battery
    BatteryReader battery;
    SleepAssertionCheck::HoldersReader sleepHolders;
    SleepAssertionCheck::SystemHolder isSystemHolder;
    // Storage
    CheckReader<bool> driveFailing;
    CheckReader<CheckupProbes::VolumeFigures> space;
    CheckReader<CheckupProbes::VolumeFigures> purgeableSpace;
    CheckReader<std::int64_t> snapshotCount;
    CheckReader<bool> backupConfigured;
    // System health
    CheckReader<LinuxCheckupReadings::ThermalState> thermal;
    std::function<bool()> thermalSourceExists;
    CheckReader<CheckupProbes::LaunchPlists> startupEntries;
    std::function<OrphanedLoginItemCheck::Target(const std::string&)> startupTarget;
    CheckReader<std::vector<std::string>> failedUnits;
    PanicHistoryCheck::RecordsReader crashRecords;
    SelfWakeCheck::WakesReader darkWakes;
    std::function<double()> uptime;
    // Activity and network
    CheckReader<CheckupProbes::BackupActivity> backupActivity;  // may be empty
    SamplesReader samples;
    SampleTest isSystemWork;
    SampleTest mayNameBusy;  // which other busy programs Running now names
    CheckReader<bool> indexingEnabled;
    SampleTest isIndexer;
    WiFiSignalCheck::LinkReader wifiLink;
};

CheckList security(const Readers& readers);
CheckList battery(const Readers& readers);
CheckList storage(const Readers& readers);
CheckList systemHealth(const Readers& readers);
CheckList activity(const Readers& readers);
CheckList network(const Readers& readers);

// The six groups in table order.
CheckList build(const Readers& readers);

}  // namespace CheckRegistry

}  // namespace vantry
