#pragma once

#include "base/Dates.h"
#include "base/Outcome.h"
#include "model/AppUpdate.h"
#include "model/PendingUpdate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The updates waiting on this computer, as one value every surface reads:
// the package system's upgradable packages and the firmware upgrades (the
// system's own reading), and the apps with a newer version (the app check).
// `all` is what a count of updates counts: every package and firmware
// upgrade, then each app update that no listed package stands for (a Debian
// app's update is its package's, counted once).
struct WaitingUpdates {
    std::vector<PendingUpdate> packages;  // system updates: apt's upgradable packages
    std::vector<PendingUpdate> firmware;  // the other system readings: fwupd's upgrades
    std::vector<AppUpdate> apps;          // in the app check's order
    std::vector<PendingUpdate> all;
    // The packages' download sizes summed; `packageSizesKnown` when every
    // package has one.
    std::int64_t packageBytes = 0;
    bool packageSizesKnown = false;
    // When the package lists were last refreshed, and when the system's
    // reading last ran (none before it ran once).
    std::optional<Date> checkedAt;
    std::optional<Date> readAt;
    // The package system's listing failed at the last reading: how it ended.
    std::optional<Outcome> packagesUnread;
    // The package sources apt has no list for ("<site> <suite>"): what they
    // offer is not known, so no package of the system is known up to date.
    std::vector<std::string> unfetchedSources;
    // The package state changed after this was read (apt's lists or dpkg's
    // status): a new reading is on its way, and no verdict of this one holds.
    bool outdated = false;

    // `system` in the reading's order: its system updates are packages, the
    // rest firmware.
    static WaitingUpdates make(const std::vector<PendingUpdate>& system, std::vector<AppUpdate> apps,
                               std::optional<Date> checkedAt, std::optional<Date> readAt);

    // The package an app update upgrades ("dpkg:<package>"), "" for none.
    static std::string packageOf(const AppUpdate& update);

    friend bool operator==(const WaitingUpdates&, const WaitingUpdates&) = default;
};

}  // namespace vantry
