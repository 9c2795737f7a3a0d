#pragma once

#include "checkup/CheckRegistry.h"
#include "checkup/CheckupLedger.h"
#include "checkup/CheckupProbes.h"
#include "checkup/HelperCheckupReadings.h"

#include <QDBusConnection>

#include <memory>
#include <optional>

namespace vantry {

// The checks as this Linux computer answers them: the table's checks over
// the machine's files, tools, services on D-Bus and the helper.
namespace CheckRegistry {

struct LinuxSources {
    std::shared_ptr<const CheckupProbes> probes;           // the system's when empty
    std::shared_ptr<HelperCheckupReadings> helper;          // the installed helper's when empty
    std::optional<QDBusConnection> systemBus;               // the system bus when empty
    std::optional<QDBusConnection> sessionBus;              // the session bus when empty
    std::chrono::milliseconds sampleInterval{500};          // between the two process readings
};

// Every reader of the table, answered from this machine.
Readers linuxReaders(LinuxSources sources = {});

// The 26 checks in table order, built once.
const CheckList& standard();

// Whether the computer runs hot now, for the ledger sample: nothing while it
// has no thermal source.
std::optional<bool> linuxThermalWarning();

}  // namespace CheckRegistry

}  // namespace vantry
