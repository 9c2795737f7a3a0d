#pragma once

#include "base/services/OwnedWork.h"

#include "platform/ProcessControl.h"
#include "processes/RelaunchRecipe.h"
#include "processes/services/AppQuitter.h"
#include "processes/services/ProcessServiceParts.h"
#include "processes/services/ProcessServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// Acts on processes for the user: pause and resume through the suspension
// registry, quit, signal and reap through safe termination, relaunch the last
// quit memory hog, close a project. Lives on the main thread; the blocking
// work of each action runs on the background lane and its result comes back
// to the main thread before it touches a state. A result that arrives after
// the service is gone changes nothing (signals already sent stay sent).
class ProcessService : public QObject, public ProcessServicing {
    Q_OBJECT
public:
    explicit ProcessService(ProcessServiceParts parts, QObject* parent = nullptr);
    ~ProcessService() override;

    void pause(std::vector<ProcessToken> processes) override;
    void pauseProcess(ProcessToken process, std::string name) override;
    void resume(std::vector<ProcessToken> processes) override;
    void resumeProcess(ProcessToken process, std::string name) override;
    void resumeAll() override;
    void resumeApp(ProcessToken process) override;
    void syncPausedOverlay() override;

    void quit(std::vector<ProcessToken> processes) override;
    void quitProcess(ProcessToken process, std::string name) override;
    void quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                 std::vector<ProcessToken> processes) override;
    void signal(ProcessToken process, bool force) override;
    void reapOrphanGroup(ProcessToken process) override;
    void reapOrphans(std::vector<ProcessToken> processes) override;
    void relaunchLastQuitHog() override;
    void closeProject(std::string name, std::vector<ProcessToken> processes,
                      std::optional<std::string> editor) override;
    void quitWithReceipt(std::string name, std::optional<std::string> bundlePath, std::vector<ProcessToken> processes,
                         std::optional<std::string> watchedPath) override;

private:
    struct BatteryBaseline {
        std::optional<double> powerW;
        std::optional<long long> minutesLeft;
    };

    BatteryBaseline batteryBaseline() const;
    // The tokens the latest scan still holds, in their order (none before the
    // first scan), and those without a start time, which every action refuses.
    std::vector<ProcessToken> held(const std::vector<ProcessToken>& tokens) const;
    // Says that the process, or the processes, the caller saw have gone.
    void toastGone(const std::optional<std::string>& name) const;
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon = std::nullopt) const;
    void audit(const std::string& action, const std::string& label, double sizeGB, bool restorable) const;
    void noteQuitHog(const std::vector<std::int32_t>& ended,
                     const std::vector<std::pair<std::int32_t, RelaunchRecipe>>& recipes);
    std::vector<std::int32_t> hogPids(const std::vector<std::int32_t>& pids) const;

    static QCoro::Task<> runPause(QPointer<ProcessService> self, std::vector<ProcessToken> targets,
                                  BatteryBaseline baseline);
    static QCoro::Task<> runPauseProcess(QPointer<ProcessService> self, ProcessToken target, std::string name,
                                         BatteryBaseline baseline);
    static QCoro::Task<> runResume(QPointer<ProcessService> self, std::vector<ProcessToken> targets,
                                   std::optional<std::string> name);
    static QCoro::Task<> runResumeAll(QPointer<ProcessService> self, std::size_t shownPaused);
    static QCoro::Task<> runBatteryReceipt(QPointer<ProcessService> self, std::string act, BatteryBaseline baseline);
    static QCoro::Task<> runQuit(QPointer<ProcessService> self, std::vector<ProcessToken> targets);
    static QCoro::Task<> runQuitProcess(QPointer<ProcessService> self, ProcessToken target, std::string name);
    static QCoro::Task<> runReapGroup(QPointer<ProcessService> self, ProcessToken target, std::string name);
    static QCoro::Task<> runReapOrphans(QPointer<ProcessService> self, std::vector<ProcessToken> targets);
    static QCoro::Task<> runRelaunch(QPointer<ProcessService> self, RelaunchRecipe recipe,
                                     std::string auditLabel);

    ProcessServiceParts parts_;
    AppQuitter apps_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
