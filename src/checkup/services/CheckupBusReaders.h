#pragma once

#include "checkup/ProbeError.h"
#include "base/Dates.h"
#include "system/SleepAssertions.h"

#include <QDBusConnection>

#include <cstdint>
#include <expected>
#include <functional>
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

// When each inhibitor was first seen: logind does not say how long one has
// been held. A sighting is the holder's process (its pid and start time, so
// a pid used again is another holder) and what it holds; it is kept in a
// file between runs of the app, so a holder's time goes on across a
// restart, and dropped once a reading no longer lists it. A time is never
// longer than the holder's process has run, and one first seen at the first
// reading of a run is a lower bound: it was held before the app looked.
class InhibitorSightings {
public:
    struct ProcessStart {
        std::uint64_t ticks = 0;  // stat field 22
        Date at{};
    };
    using StartOf = std::function<std::optional<ProcessStart>(std::int32_t pid)>;
    // The process table's answer for a pid; nothing once it has ended.
    static std::optional<ProcessStart> systemStartOf(std::int32_t pid);

    // `file`: where the sightings are kept ("" keeps them for this run only).
    explicit InhibitorSightings(std::string file = {}, StartOf startOf = &InhibitorSightings::systemStartOf);

    struct Held {
        double seconds = 0;
        bool atLeast = false;
    };
    // How long the process `pid` has held `what` (the holder's name and the
    // kinds it blocks) by `now`.
    Held held(std::int32_t pid, const std::string& what, Date now);
    // Ends a reading: the sightings it did not ask of are forgotten, and the
    // file is written when anything changed.
    void endReading();

private:
    struct Sighting {
        Date first{};
        bool atLeast = false;
        bool seen = false;
    };
    void loadLocked();

    std::string file_;
    StartOf startOf_;
    std::mutex mutex_;
    bool loaded_ = false;
    bool anyReading_ = false;
    bool changed_ = false;
    std::map<std::string, Sighting> sightings_;
};

// The app's sightings, kept in its data folder.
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
