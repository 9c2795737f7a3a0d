#pragma once

#include "model/VantryWindow.h"
#include "platform/MemoryCondition.h"

#include <sys/types.h>

#include <memory>
#include <vector>

class QObject;

namespace vantry {

class FanDaemon;
class FeatureServices;
class MonitoringServices;
class NetworkHistoryStore;
class SuspensionManager;
class UpkeepServices;
class VantryModel;
class Watchdog;

// What the live service calls reach, as the delegate holds it: the three
// sides of services (each builds a service on first use), the shared
// objects, and where the run-loop watchdog's findings go. Main thread only.
class LiveCallsHosting {
public:
    virtual ~LiveCallsHosting() = default;

    // What all of it goes with: work that ends later tells nothing once
    // this object is destroyed.
    virtual QObject& hostObject() = 0;
    virtual VantryModel& model() const = 0;
    virtual MonitoringServices& monitoringSide() = 0;
    virtual UpkeepServices& upkeepSide() = 0;
    virtual FeatureServices& featureSide() = 0;
    virtual const std::shared_ptr<SuspensionManager>& suspension() const = 0;
    virtual FanDaemon& fanDaemon() const = 0;
    virtual Watchdog& watchdog() const = 0;
    virtual const std::shared_ptr<NetworkHistoryStore>& networkHistory() const = 0;
    virtual void openWindow(VantryWindow window) = 0;

    virtual void announceStallRecovery(double seconds) = 0;
    virtual void recordRescue(const std::vector<pid_t>& pids, double reclaimedGB) = 0;
    virtual void applyKernelPressure(MemoryPressureLevel level) = 0;
};

}  // namespace vantry
