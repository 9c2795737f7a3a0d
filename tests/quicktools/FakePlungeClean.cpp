#include "FakePlungeClean.h"

namespace vantry::test {

void FakePlungeClean::setLedger(SmartPlungeLedger value) {
    ledger = std::move(value);
    emit plungeLedgerChanged();
}

void FakePlungeClean::setSnapshot(std::optional<CleanScanSnapshot> value) {
    snapshot_ = std::move(value);
    emit snapshotChanged();
}

void FakePlungeClean::setPlungeSchedule(SmartPlungeSchedule schedule) {
    schedulesSet.push_back(schedule);
    ledger.schedule = schedule;
    emit plungeLedgerChanged();
}

// As the service does: the allowed set (every group when none is stored)
// gains or loses the group, and is stored explicitly.
void FakePlungeClean::setPlungeGroup(SmartPlungeGroup group, bool enabled) {
    groupsSet.emplace_back(group, enabled);
    std::set<SmartPlungeGroup> groups = ledger.enabledGroups();
    if (enabled) {
        groups.insert(group);
    } else {
        groups.erase(group);
    }
    ledger.groups = groups;
    emit plungeLedgerChanged();
}

}  // namespace vantry::test
