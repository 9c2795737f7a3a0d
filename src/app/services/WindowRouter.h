#pragma once

#include "feedback/Breadcrumb.h"
#include "model/SettingsTab.h"
#include "model/VantryWindow.h"
#include "platform/Log.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace vantry {

class ApplicationControl;
class ServiceCalls;
class VantryModel;
class WindowOpening;

// What window routing is handed: the shared model, service calls and
// application, and callbacks for the breadcrumbs and the quit.
struct WindowRouterParts {
    VantryModel* model = nullptr;              // required; outlives the router
    ServiceCalls* calls = nullptr;             // required; outlives the router
    ApplicationControl* application = nullptr; // required; outlives the router
    std::function<void(Breadcrumb::Kind, Breadcrumb::Subject)> recordBreadcrumb;
    // True once the quit has begun.
    std::function<bool()> terminating;
};

// Window routing: the one way every part of the app opens a window or a
// window-like destination, and the record of what is on screen. Main thread only.
class WindowRouter final : public QObject {
public:
    explicit WindowRouter(WindowRouterParts parts);
    ~WindowRouter() override;

    void openWindow(VantryWindow window);
    void openSettings(SettingsTab tab);
    void applyMenuBarOnly(bool menuBarOnly);
    // The open-window action of the windowing side, valid while `lifetime` lives.
    void installWindowActions(WindowOpening* actions, QObject* lifetime);
    void popoverDidOpen();
    void dashboardDidAppear();
    void dashboardDidDisappear();
    void windowOcclusionChanged(bool dashboardOnScreen);
    bool applicationShouldHandleReopen();
    std::optional<VantryWindow> pendingWindowOpen() const { return pendingWindowOpen_; }

private:
    WindowOpening* windowActions() const;
    void showPopoverDiskTab();

    WindowRouterParts parts_;
    VantryModel& model_;
    ServiceCalls& calls_;
    ApplicationControl& application_;
    QPointer<QObject> windowActionsLifetime_;
    WindowOpening* windowActions_ = nullptr;
    std::optional<VantryWindow> pendingWindowOpen_;
    Log windowsLog_{"windows"};
};

}  // namespace vantry
