#pragma once

#include "model/ToastMessage.h"
#include "platform/ProcessControl.h"
#include "processes/AppQuit.h"
#include "processes/SpeedDiagnosis.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class OwnedWork;
struct ProcessServiceParts;

// What the acts on whole apps use of the process service they run for.
struct AppQuitReach {
    // The service; once it is gone an act stops at its next step.
    QPointer<QObject> owner;
    const ProcessServiceParts& parts;
    OwnedWork& offMain;
    // The tokens the latest scan still holds.
    std::function<std::vector<ProcessToken>(const std::vector<ProcessToken>&)> held;
    // Says that the process, or the processes, the caller saw have gone.
    std::function<void(const std::optional<std::string>& name)> toastGone;
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> toast;
    std::function<void(const std::string& action, const std::string& label, double sizeGB, bool restorable)> audit;
};

// The acts on whole apps: asking an app to quit (and quitting it by signals
// when asked again while it stays open), quitting with a receipt and
// closing a project.
class AppQuitter {
public:
    explicit AppQuitter(AppQuitReach reach) : reach_(std::move(reach)) {}

    void quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                 std::vector<ProcessToken> processes);
    void closeProject(std::string name, std::vector<ProcessToken> processes, std::optional<std::string> editor);
    void quitWithReceipt(std::string name, std::optional<std::string> bundlePath, std::vector<ProcessToken> processes,
                         std::optional<std::string> watchedPath);

private:
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon = std::nullopt) const;
    AppQuitSeams quitSeams() const;
    QCoro::Task<> runQuitAppBySignals(std::string name, std::vector<ProcessToken> targets);
    QCoro::Task<> runAskAppToQuit(std::string name, std::vector<ProcessToken> targets);
    QCoro::Task<> runQuitReceipt(std::string name, std::optional<std::string> watchedPath, SpeedReading before);
    QCoro::Task<> runCloseProject(std::string name, std::vector<ProcessToken> targets,
                                  std::optional<std::string> editor);

    AppQuitReach reach_;
    // Processes asked to quit that kept their windows open (perhaps asking
    // to save): quitting them again ends them by signals, the stronger quit.
    std::vector<ProcessToken> stillOpen_;
};

}  // namespace vantry
