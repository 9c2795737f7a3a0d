#pragma once

#include "base/services/OwnedWork.h"

#include "helper/MaintenanceToolSpec.h"
#include "helper/services/MaintenanceServicing.h"
#include "model/MaintenanceTask.h"
#include "model/ToastMessage.h"
#include "platform/qt/StepWaits.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

class CommandRunner;
class FanDaemon;
class MaintenanceState;

struct MaintenanceServiceParts {
    MaintenanceState* state = nullptr;  // required
    FanDaemon* daemon = nullptr;        // required; outlives the service
    std::shared_ptr<CommandRunner> commands;  // the system runner when empty
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // Starts a scan of the installed apps.
    std::function<void()> rescanApps;
    // Starts the fan service's helper version check.
    std::function<void()> reconcileDaemon;
    // What the tasks are made of; this computer's when empty.
    std::optional<MaintenanceTools> tools;
    // The helper's maintenance entry the administrator prompt starts; the
    // installed helper when empty.
    std::string helperEntry;

    struct Timings {
        double daemonSeconds = 60;
        // A tool that hangs must not keep the run going for ever.
        double localSeconds = 300;
        // A task whose tool runs longer says on its row what it waits for.
        std::chrono::milliseconds waitSaidAfter{3000};
    } timings;
};

// The tune-up: which tasks this computer can offer (by looking for their
// tools), the user's choices across refreshes, and runs of a selection. Every
// task's own steps run as the user; the root steps of a task that needs admin
// runs through the helper when it is enabled and knows every such task,
// otherwise all together behind one administrator prompt: pkexec of the
// helper's maintenance entry with the task ids. A dry run only shows what
// would run.
class MaintenanceService : public QObject, public MaintenanceServicing {
    Q_OBJECT
public:
    explicit MaintenanceService(MaintenanceServiceParts parts, QObject* parent = nullptr);

    void refresh() override;
    void run(std::optional<std::vector<std::string>> only = std::nullopt) override;

private:
    using TaskOutcome = std::pair<bool, std::string>;

    void setStatus(const std::string& id, MaintenanceStatus status, std::optional<std::string> message);
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const;

    static QCoro::Task<> runRefresh(QPointer<MaintenanceService> self);
    static QCoro::Task<> runTasks(QPointer<MaintenanceService> self, bool dryRun, std::vector<MaintenanceTask> local,
                                  std::vector<MaintenanceTask> admin, std::size_t selected, bool daemonEnabled);

    MaintenanceServiceParts parts_;
    // What each offered task runs, as the last refresh found it.
    std::map<std::string, MaintenanceToolSpec> plans_;
    // The tasks running now, by id: a row says what it waits for.
    StepWaits* waits_ = nullptr;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
