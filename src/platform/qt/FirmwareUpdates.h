#pragma once

#include "platform/FirmwareUpgrade.h"

#include <QDBusConnection>

#include <expected>
#include <string>
#include <vector>

namespace vantry {

// fwupd's firmware upgrades over the system bus: for each device it can
// update, the newest release GetUpgrades lists. An empty list while fwupd
// is not on the bus (it is not started for this). Each call waits at most
// 20 s; blocking, so run it off the main thread.
namespace FirmwareUpdates {

struct Failure {
    std::string call;    // "fwupd GetDevices"
    std::string detail;  // the bus error, or the reply's signature when it was not the expected shape
    bool unrecognisedReply = false;
};

std::expected<std::vector<FirmwareUpgrade>, Failure> upgrades(const QDBusConnection& systemBus);

}  // namespace FirmwareUpdates

}  // namespace vantry
