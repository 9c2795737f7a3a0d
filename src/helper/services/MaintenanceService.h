#pragma once

#include "base/services/OwnedWork.h"

#include "helper/services/MaintenanceServicing.h"
#include "model/MaintenanceTask.h"
#include "model/ToastMessage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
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

    struct Timings {
        double daemonSeconds = 60;
        // A tool that hangs must not keep the run going for ever.
        double localSeconds = 300;
        double promptSeconds = 300;
    } timings;
};

// The tune-up: which tasks this computer can offer (by probing their tools),
// the user's choices across refreshes, and runs of a selection. Tasks that
// need no privilege run as the user; the others through the helper when it
// is enabled and knows them all, otherwise all together behind one
// administrator prompt. A dry run only shows what would run.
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
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
