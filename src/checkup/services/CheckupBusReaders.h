#pragma once

#include "checkup/ProbeError.h"
#include "base/Dates.h"
#include "system/SleepAssertions.h"

#include <QDBusConnection>

#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The readings the checkup asks of the desktop's services over D-Bus:
// logind's inhibitors, systemd's failed units, fwupd's firmware upgrades.
// Each call waits at most 20 s; a service that is not on the bus is a
// source this computer does not have.
namespace CheckupBusReaders {

// When each inhibitor was first seen by this run of the app: logind does not
// say how long one has been held.
class InhibitorSightings {
public:
    // Seconds since the holder was first seen; the first sighting is now.
    double heldSince(const std::string& key, Date now);

private:
    std::mutex mutex_;
    std::map<std::string, Date> first_;
};

InhibitorSightings& sharedSightings();

// The inhibitors that block sleep or idling ("block" mode), as sleep
// assertion holders: `kind` "PreventSystemSleep" for sleep,
// "PreventUserIdleSystemSleep" for idle, `process` the holder's "who".
std::expected<std::vector<SleepAssertions::Holder>, ProbeError> inhibitors(const QDBusConnection& systemBus, Date now,
                                                                           InhibitorSightings& sightings);

// The names of the units the service manager on `bus` reports failed.
std::expected<std::vector<std::string>, ProbeError> failedUnits(const QDBusConnection& bus);

// Whether the unit file `unit` (a name, "backup.service") starts by itself
// as the service manager on `bus` sees it: its GetUnitFileState answer read
// by SystemdUnitFiles::startsInState; nothing when the manager is not on
// the bus or does not answer, so the caller reads the unit's own files.
std::optional<bool> unitFileStarts(const QDBusConnection& bus, const std::string& unit);

// How many devices fwupd has a firmware upgrade for; 0 while fwupd is not
// running (it is not started for this).
std::expected<std::int64_t, ProbeError> firmwareUpgrades(const QDBusConnection& systemBus);

}  // namespace CheckupBusReaders

}  // namespace vantry
