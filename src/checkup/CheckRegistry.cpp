#include "checkup/CheckRegistry.h"

namespace vantry::CheckRegistry {

namespace {

using C = CheckCategory;
using T = AccessTier;

template <class Kind, class... Readers>
std::shared_ptr<const Check> make(const char* id, C category, const char* title, T tier, Readers&&... readers) {
    return std::make_shared<const Kind>(CheckID{id}, category, title, tier, std::forward<Readers>(readers)...);
}

}  // namespace

CheckList security(const Readers& r) {
    return {
        make<FileVaultCheck>("security.filevault", C::security, "Disk encryption", T::unprivileged, r.diskEncrypted),
        make<SIPCheck>("security.sip", C::security, "Secure Boot", T::unprivileged, r.secureBoot),
        make<SignedSystemVolumeCheck>("security.ssv", C::security, "System packages", T::unprivileged, r.packages),
        make<GatekeeperCheck>("security.gatekeeper", C::security, "App confinement", T::unprivileged, r.confinement),
        // Only root may read the firewall's rules and name every listening program.
        make<FirewallCheck>("security.firewall", C::security, "Firewall", T::privilegedHelper, r.firewallIsOn,
                            r.listeners),
        make<XProtectCheck>("security.xprotect", C::security, "Security updates", T::unprivileged, r.securityUpdates),
        make<HostsFileCheck>("security.hosts", C::security, "Hosts file", T::unprivileged, r.hostsRedirects),
    };
}

CheckList battery(const Readers& r) {
    return {
        make<BatteryHealthCheck>("battery.health", C::battery, "Battery health", T::unprivileged, r.battery),
        make<BatteryConditionCheck>("battery.condition", C::battery, "Battery condition", T::unprivileged, r.battery),
        make<BatteryCycleCheck>("battery.cycles", C::battery, "Battery cycles", T::unprivileged, r.battery),
        make<SleepAssertionCheck>("battery.sleep", C::battery, "Sleep", T::unprivileged, r.sleepHolders,
                                  r.isSystemHolder),
    };
}

CheckList storage(const Readers& r) {
    return {
        make<DriveHealthCheck>("drive.smart", C::driveHealth, "Drive faults", T::privilegedHelper, r.driveFailing),
        make<FreeSpaceCheck>("storage.free", C::storage, "Available storage", T::unprivileged, r.space),
        make<PurgeableCheck>("storage.purgeable", C::storage, "Space your computer frees on its own", T::unprivileged,
                             r.purgeableSpace),
        make<LocalSnapshotCheck>("storage.snapshots", C::storage, "Local snapshots", T::privilegedHelper,
                                 r.snapshotCount),
        make<TimeMachineCheck>("storage.timemachine", C::storage, "Backups", T::unprivileged, r.backupConfigured),
    };
}

CheckList systemHealth(const Readers& r) {
    return {
        make<ThermalStateCheck>("thermal.state", C::thermal, "Heat", T::unprivileged, r.thermal),
        make<ThrottleHistoryCheck>("thermal.history", C::thermal, "Heat this week", T::unprivileged,
                                   r.thermalSourceExists),
        make<PersistenceInventoryCheck>("startup.inventory", C::startup, "Startup apps and services", T::unprivileged,
                                        r.startupEntries),
        // Failed units sit here too, so the title names them.
        make<OrphanedLoginItemCheck>("startup.orphaned", C::startup, "Services that fail to start", T::unprivileged,
                                     r.startupEntries, r.startupTarget, r.failedUnits),
        // The crash records the firmware kept are readable by root only.
        make<PanicHistoryCheck>("stability.panics", C::stability, "Crashes", T::privilegedHelper, r.crashRecords),
        make<SelfWakeCheck>("stability.darkwakes", C::stability, "Woke on its own", T::unprivileged, r.darkWakes),
        make<UptimeCheck>("system.uptime", C::stability, "Last restart", T::unprivileged, r.uptime),
    };
}

CheckList activity(const Readers& r) {
    return {
        make<BackgroundWorkCheck>("activity.background", C::stability, "Running now", T::unprivileged, r.backupActivity,
                                  r.samples, r.isSystemWork, r.mayNameBusy),
        make<SpotlightIndexCheck>("storage.spotlight", C::storage, "Search", T::unprivileged, r.indexingEnabled,
                                  r.samples, r.isIndexer),
    };
}

CheckList network(const Readers& r) {
    return {make<WiFiSignalCheck>("network.signal", C::network, "Wi-Fi signal", T::unprivileged, r.wifiLink)};
}

CheckList build(const Readers& readers) {
    CheckList table;
    for (auto group : {security(readers), battery(readers), storage(readers), systemHealth(readers), activity(readers),
                       network(readers)})
        table.insert(table.end(), group.begin(), group.end());
    return table;
}

}  // namespace vantry::CheckRegistry
