#pragma once

#include "model/ToastMessage.h"
#include "platform/Log.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

class AuditLog;
class AutopilotAccess;
class CommandRunner;
class DiagnoseService;
class EnergyService;
class FanDaemon;
class FanService;
class FreeFlowController;
class MainThreadWatchdog;
class MemoryService;
class MonitoringCoordinator;
struct MonitoringCoordinatorParts;
class MonitorsService;
class MotionAnimating;
class PauseOverlayPresenting;
class ProcessService;
class ServiceCalls;
class SuspensionManager;
class UserNotifying;
class VantryModel;
class Watchdog;

// What the monitoring side is built from: the app's shared objects, and
// callbacks for what it reaches beyond its own services.
struct MonitoringServicesParts {
    VantryModel* model = nullptr;      // required; outlives the services
    ServiceCalls* calls = nullptr;     // required; outlives the services
    FanDaemon* fanDaemon = nullptr;    // required; outlives the services
    MotionAnimating* motion = nullptr;
    // The overlay over a paused app in front; none when empty.
    PauseOverlayPresenting* pausedOverlay = nullptr;
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<SuspensionManager> suspension;
    std::shared_ptr<Watchdog> watchdog;
    // The tools the readings run (journalctl, ps, pactl, apt); the system's when empty.
    std::shared_ptr<CommandRunner> commands;
    // The camera, microphone and battery notices, through the one posting discipline.
    std::shared_ptr<UserNotifying> notices;
    std::function<void(const std::string&, ToastStyle, std::optional<std::string>)> showToast;
    std::function<bool()> uiVisible;
    std::function<void()> evaluateMemoryAlerts;
    std::function<void(double netDownBps, double netUpBps)> vitalsSampled;
    // The app in front at each scan, or none; nothing until the launch tracks activations.
    std::function<void(const std::optional<std::string>& bundlePath)> noteFront;
    // The cleanup list's sizes, measured again after a free-up.
    std::function<void()> remeasureDisk;
    std::function<void()> helperDidBecomeReachable;
};

// The monitoring side of the app, each service built on first use and kept:
// the hang watch, memory, the free-up flow, the monitoring coordinator,
// monitors, processes, diagnosis, fans and energy. Main thread only.
class MonitoringServices final : public QObject {
public:
    explicit MonitoringServices(MonitoringServicesParts parts);
    ~MonitoringServices() override;

    MonitoringCoordinator& monitoring();
    // This computer's sources of the overview readings, as the coordinator
    // is given them: who holds it awake, its power log, its backup and its
    // pending updates; the system's runner when `commands` is empty.
    static void addOverviewSources(MonitoringCoordinatorParts& parts);
    MainThreadWatchdog& hangs();
    MemoryService& memory();
    FreeFlowController& freeFlow();
    ProcessService& processes();
    MonitorsService& monitors();
    DiagnoseService& diagnose();
    FanService& fans();
    EnergyService& energy();
    // Ends the services others were handed, later ones first, before the
    // shared objects go; the hang watch and the free-up flow stay to the end.
    void releaseServices();
    // The hang watch when it was made, without making it.
    MainThreadWatchdog* madeHangs() const { return hangs_.get(); }

private:
    MonitoringServicesParts parts_;
    VantryModel& model_;
    ServiceCalls& calls_;
    // The model's autopilot fields, as the coordinator and the diagnosis read them.
    std::unique_ptr<AutopilotAccess> autopilot_;
    std::unique_ptr<MainThreadWatchdog> hangs_;
    std::unique_ptr<FreeFlowController> freeFlow_;
    std::unique_ptr<MemoryService> memory_;
    std::unique_ptr<MonitoringCoordinator> monitoring_;
    std::unique_ptr<MonitorsService> monitors_;
    std::unique_ptr<ProcessService> processes_;
    std::unique_ptr<DiagnoseService> diagnose_;
    std::unique_ptr<FanService> fans_;
    std::unique_ptr<EnergyService> energy_;
    Log launchLog_{"launch"};
};

}  // namespace vantry
