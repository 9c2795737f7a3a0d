// Window routing: the one way every part of the app opens a window or a
// window-like destination, and the record of what is on screen.
#include "app/services/WindowRouter.h"

#include "app/AppURL.h"
#include "app/services/ApplicationControl.h"
#include "app/services/LaunchPhases.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryModel.h"
#include "app/services/WindowOpening.h"
#include "apps/services/AppsState.h"
#include "disk/services/DiskState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"

namespace vantry {

namespace {

Breadcrumb::Subject breadcrumbSubject(VantryWindow window) {
    switch (window) {
        case VantryWindow::dashboard:
        case VantryWindow::about: return Breadcrumb::Subject::dashboard;
        case VantryWindow::settings:
        case VantryWindow::autopilot: return Breadcrumb::Subject::settings;
        case VantryWindow::buildAware: return Breadcrumb::Subject::developer;
        case VantryWindow::devSpace:
        case VantryWindow::explorer: return Breadcrumb::Subject::disk;
    }
    return Breadcrumb::Subject::dashboard;
}

}  // namespace

WindowRouter::WindowRouter(WindowRouterParts parts)
    : parts_(std::move(parts)), model_(*parts_.model), calls_(*parts_.calls), application_(*parts_.application) {}

WindowRouter::~WindowRouter() = default;

WindowOpening* WindowRouter::windowActions() const { return windowActionsLifetime_ ? windowActions_ : nullptr; }

void WindowRouter::openWindow(VantryWindow window) {
    parts_.recordBreadcrumb(Breadcrumb::Kind::route, breadcrumbSubject(window));
    switch (window) {
        case VantryWindow::settings: openSettings(SettingsTab::general); return;
        case VantryWindow::autopilot: openSettings(SettingsTab::autopilot); return;
        case VantryWindow::about:
            openWindow(VantryWindow::dashboard);
            model_.setShowAbout(true);
            return;
        case VantryWindow::devSpace:
        case VantryWindow::explorer: showPopoverDiskTab(); return;
        case VantryWindow::dashboard:
        case VantryWindow::buildAware: break;
    }
    const std::string identifier(*AppURL::windowIdentifier(window));
    if (auto* actions = windowActions()) {
        if (window == VantryWindow::buildAware) {
            actions->openWindow(identifier);
            return;
        }
        if (!model_.settings().menuBarOnly()) application_.setActivationPolicy(ActivationPolicy::regular);
        actions->openWindow(identifier);
        application_.activate();
        application_.bringDashboardForward();
        calls_.refreshMemory(false);
        calls_.scanProcesses(QualityOfService::userInitiated);
        calls_.scanDevices();
        return;
    }
    // No window has handed over its action yet: the request waits for it.
    pendingWindowOpen_ = window;
    if (window == VantryWindow::dashboard && !model_.settings().menuBarOnly()) {
        application_.setActivationPolicy(ActivationPolicy::regular);
    }
    application_.activate();
    windowsLog_.notice("Opening {} waits until the windows can be opened.", pub(identifier));
}

// The settings are a window of their own, made once and brought forward on
// the tab asked for each time.
void WindowRouter::openSettings(SettingsTab tab) {
    model_.setSettingsTab(tab);
    model_.setShowSettings(true);
    if (auto* actions = windowActions()) actions->openWindow(kSettingsWindowIdentifier);
}

void WindowRouter::applyMenuBarOnly(bool menuBarOnly) {
    if (menuBarOnly) {
        application_.setActivationPolicy(ActivationPolicy::accessory);
        return;
    }
    application_.setActivationPolicy(ActivationPolicy::regular);
    application_.activate();
}

void WindowRouter::showPopoverDiskTab() {
    model_.setTab(PTab::disk);
    model_.setPhase(Phase::overview);
    if (model_.disk().storageSegments().empty()) calls_.scanDeveloperTools();
    if (model_.disk().dotfiles().empty()) calls_.scanConfig();
    if (!model_.disk().leftoverScanned()) calls_.scanLeftovers();
}

void WindowRouter::installWindowActions(WindowOpening* actions, QObject* lifetime) {
    windowActions_ = actions;
    windowActionsLifetime_ = lifetime;
    if (auto pending = std::exchange(pendingWindowOpen_, std::nullopt)) openWindow(*pending);
}

void WindowRouter::popoverDidOpen() {
    parts_.recordBreadcrumb(Breadcrumb::Kind::route, Breadcrumb::Subject::menuBar);
    model_.popoverVisible = true;
    calls_.refreshMemory(false);
    calls_.refreshAndSettlePermissions();
    calls_.scanProcesses(QualityOfService::userInitiated);
    // Its board shows today's awake hours.
    model_.overview().askAwakeReading();
}

void WindowRouter::dashboardDidAppear() {
    parts_.recordBreadcrumb(Breadcrumb::Kind::route, Breadcrumb::Subject::dashboard);
    model_.dashboardVisible = true;
    if (!model_.settings().menuBarOnly()) application_.setActivationPolicy(ActivationPolicy::regular);
    // What the window shows of these readings comes after its first frame:
    // at the launch they start once that frame is on screen.
    LaunchPhases::shared().afterFirstFrame([self = QPointer(this)] {
        if (!self || self->parts_.terminating() || !self->model_.dashboardVisible) return;
        self->calls_.refreshMemory(false);
        self->calls_.scanProcesses(QualityOfService::userInitiated);
        // Installed apps are checked for updates the first time the main window shows.
        auto& apps = self->model_.apps();
        if (!apps.updatesAutoChecked && !apps.updatesChecking()) {
            apps.updatesAutoChecked = true;
            self->calls_.checkForAppUpdates();
        }
    });
}

void WindowRouter::dashboardDidDisappear() {
    model_.dashboardVisible = false;
    application_.setActivationPolicy(model_.settings().menuBarOnly() ? ActivationPolicy::accessory
                                                                       : ActivationPolicy::regular);
}

void WindowRouter::windowOcclusionChanged(bool dashboardOnScreen) {
    if (dashboardOnScreen) {
        if (model_.dashboardVisible) return;
        model_.dashboardVisible = true;
        calls_.refreshMemory(false);
        calls_.vitalsTick();
        calls_.scanProcesses(QualityOfService::utility);
        calls_.scanDevices();
        return;
    }
    model_.dashboardVisible = false;
}

bool WindowRouter::applicationShouldHandleReopen() {
    auto presence = application_.dashboardPresence();
    if (presence == DashboardPresence::visible || presence == DashboardPresence::miniaturised) {
        application_.activate();
        application_.bringDashboardForward();
    } else {
        openWindow(VantryWindow::dashboard);
    }
    return false;
}

}  // namespace vantry
