#pragma once

#include "app/services/AppShellServicing.h"
#include "base/services/OwnedWork.h"
#include "feedback/Breadcrumb.h"
#include "model/VantryWindow.h"
#include "platform/Log.h"
#include "platform/qt/GlobalShortcuts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AppLoginItem;
class ApplicationControl;
class MainThreadWatchdog;
class SettingsPaneOpener;
class SystemRestarting;
class VantryModel;

// What the desktop side is handed: the shared model and application, the
// desktop's parts as main() or a test gave them, and callbacks for the
// hang watch, the breadcrumbs, the quit and the window.
struct DesktopIntegrationParts {
    VantryModel* model = nullptr;               // required; outlives it
    ApplicationControl* application = nullptr;  // required; outlives it
    const SettingsPaneOpener* panes = nullptr;  // required; outlives it
    // The app's own login item; its autostart entry, starting this
    // executable, when left empty.
    std::shared_ptr<AppLoginItem> loginItem;
    // Restarts the computer; logind when left empty.
    std::shared_ptr<SystemRestarting> restart;
    // Starts a program on its own (the relaunch); the system's detached start when left empty.
    std::function<bool(const std::string& executable, const std::vector<std::string>& arguments)> launch;
    // Where global shortcuts come from; the desktop's when left empty.
    std::optional<GlobalShortcutRegistrar::Backends> shortcutBackends;
    std::function<MainThreadWatchdog&()> hangs;
    std::function<void(Breadcrumb::Kind, Breadcrumb::Subject)> recordBreadcrumb;
    std::function<void()> requestQuit;
    std::function<void(VantryWindow)> openWindow;
    std::function<void(bool on)> setKeepAwake;
};

// What the app does with the desktop around it: the hang announcement,
// launch at login, the relaunch, the settings panels, restarting and the
// global shortcuts. Main thread only.
class DesktopIntegration final : public QObject {
public:
    explicit DesktopIntegration(DesktopIntegrationParts parts);
    ~DesktopIntegration() override;

    // The hang announcement (at most one toast a run) and the launch-time sync of launch at login.
    static QCoro::Task<> announceHangReports(QPointer<DesktopIntegration> self);
    static QCoro::Task<> syncLaunchAtLogin(QPointer<DesktopIntegration> self);
    void setLaunchAtLogin(bool enabled);
    // Starts a new copy of the app that waits for this one to end, then
    // quits; when the new copy cannot start, says so and stays.
    void relaunch();

    void openSystemSettingsPane(SystemSettingsLink link);
    bool canOpenSystemSettingsPane(SystemSettingsLink link) const;
    void restartMac();

    void registerGlobalShortcuts();
    GlobalShortcutRegistrar* globalShortcuts() const { return shortcuts_.get(); }

private:
    AppLoginItem& loginItem();
    SystemRestarting& restarter();

    DesktopIntegrationParts parts_;
    VantryModel& model_;
    ApplicationControl& application_;
    std::unique_ptr<GlobalShortcutRegistrar> shortcuts_;
    Log launchLog_{"launch"};
    Log windowsLog_{"windows"};
    Log diagnosticsLog_{"diagnostics"};
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
