#pragma once

#include "base/services/OwnedWork.h"

#include "base/Dates.h"
#include "model/BentoWidget.h"
#include "model/ToastMessage.h"
#include "platform/ProcessControl.h"
#include "platform/WindowServer.h"
#include "processes/AppQuit.h"
#include "processes/AppUsageGathering.h"
#include "processes/RelaunchRecipe.h"
#include "processes/SpeedDiagnosis.h"
#include "processes/services/ProcessServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

struct ActReceipt;
class AuditLog;
class CommandRunner;
class MemoryState;
class PauseOverlayPresenting;
class ProcessState;
class SuspensionManager;
class VitalsState;

// What the process service is built from. The app delegate fills it from its
// model and services. The two readings default to the machine's; an action
// left empty is simply not taken (no overlay, no toast...).
struct ProcessServiceParts {
    ProcessState* process = nullptr;  // required
    MemoryState* memory = nullptr;    // its hogs tell which quit was a memory hog
    VitalsState* vitals = nullptr;    // minutes of battery left, for the receipt
    std::shared_ptr<SuspensionManager> suspension;  // required
    PauseOverlayPresenting* pausedOverlay = nullptr;
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<CommandRunner> commands;  // the system runner when empty

    // VantryModel.showToast.
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // Free memory in GB now (readMemoryCounters by default); called off the
    // main thread.
    std::function<double()> freeMemoryGB;
    // The battery's power draw in watts now, absent without a battery or a
    // reading (BatteryInfo.read by default); called on and off the main thread.
    std::function<std::optional<double>()> batteryPowerW;
    // Asks the window manager to close the windows these processes own, as
    // their close buttons would (EWMH, closeWindowsOwnedBy by default): the
    // windows asked, and whether the display answered. Background lane.
    std::function<WindowCloseRequest(const std::vector<std::int32_t>& pids)> closeWindows;
    // The windows the window manager lists now, nothing when the display
    // cannot be read (clientWindows by default). Background lane.
    std::function<std::optional<std::vector<std::uint32_t>>()> openWindows;
    // The desktop app a process outside any ".app" bundle belongs to, so a
    // resume from the overlay thaws the whole app; none when empty.
    ProcessAppLookup desktopApp;
    // Fresh memory readings after a relaunch (MemoryService.refresh(false)).
    std::function<void()> refreshAfterQuit;
    // Keeps a receipt for an overview widget (OverviewCardsState.setReceipt).
    std::function<void(const ActReceipt&, BentoWidget, Date)> setReceipt;

    struct Timings {
        std::chrono::milliseconds batteryReceiptDelay{25'000};
        std::chrono::milliseconds relaunchRefreshDelay{1'000};
        std::chrono::milliseconds quitReceiptDelay{6'000};
        double quitGraceSeconds = 0.4;
        // How long a quit's read-back waits before it says "Asked … to
        // quit", and how much longer before it says the app is still open.
        std::chrono::milliseconds quitReadBack{1'500};
        std::chrono::milliseconds quitFollowUp{6'000};
        double closeProjectGraceSeconds = 0.5;
    } timings;
};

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
    static QCoro::Task<> runQuitAppBySignals(QPointer<ProcessService> self, std::string name,
                                             std::vector<ProcessToken> targets);
    static QCoro::Task<> runAskAppToQuit(QPointer<ProcessService> self, std::string name,
                                         std::vector<ProcessToken> targets);
    AppQuitSeams quitSeams() const;
    static QCoro::Task<> runReapGroup(QPointer<ProcessService> self, ProcessToken target, std::string name);
    static QCoro::Task<> runReapOrphans(QPointer<ProcessService> self, std::vector<ProcessToken> targets);
    static QCoro::Task<> runRelaunch(QPointer<ProcessService> self, RelaunchRecipe recipe,
                                     std::string auditLabel);
    static QCoro::Task<> runQuitReceipt(QPointer<ProcessService> self, std::string name,
                                        std::optional<std::string> watchedPath, SpeedReading before);
    static QCoro::Task<> runCloseProject(QPointer<ProcessService> self, std::string name,
                                         std::vector<ProcessToken> targets, std::optional<std::string> editor);

    ProcessServiceParts parts_;
    // Processes asked to quit that kept their windows open (perhaps asking
    // to save): quitting them again ends them by signals, the stronger quit.
    std::vector<ProcessToken> stillOpen_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
