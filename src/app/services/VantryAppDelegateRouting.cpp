// Window routing: the one way every part of the app opens a window or a
// window-like destination, and the record of what is on screen.
#include "app/AppURL.h"
#include "app/services/ApplicationControl.h"
#include "app/services/LaunchPhases.h"
#include "app/services/ServiceCalls.h"
#include "app/services/StatusItemControlling.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "app/services/WindowOpening.h"
#include "apps/services/AppsState.h"
#include "disk/services/DiskState.h"
#include "model/services/SettingsState.h"

namespace vantry {

namespace {

// Several windows share one subject, so a breadcrumb names an area and not the exact window:
// autopilot is recorded as settings, about as dashboard. The switch has no default; the return
// after it answers for a value outside the listed ones.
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

// The lifetime member decides whether the raw pointer may still be handed out. Callers get null
// before the actions are installed or once the lifetime reads null, so the result has to be tested
// on each use.
WindowOpening* VantryAppDelegate::windowActions() const { return windowActionsLifetime_ ? windowActions_ : nullptr; }

// Sorts out requests that lead elsewhere first, so that just dashboard and buildAware reach the
// code after the switch. An about request passes through here twice, the second time as dashboard.
void VantryAppDelegate::openWindow(VantryWindow window) {
    recordBreadcrumb(Breadcrumb::Kind::route, breadcrumbSubject(window));
    switch (window) {
        case VantryWindow::settings: openSettings(SettingsTab::general); return;
        case VantryWindow::autopilot: openSettings(SettingsTab::autopilot); return;
        // About is a flag on top of the dashboard. The flag is set even when the dashboard request
        // has to wait, so it is already there when the window opens.
        case VantryWindow::about:
            openWindow(VantryWindow::dashboard);
            model_->setShowAbout(true);
            return;
        case VantryWindow::devSpace:
        case VantryWindow::explorer: showPopoverDiskTab(); return;
        case VantryWindow::dashboard:
        case VantryWindow::buildAware: break;
    }
    // The result is dereferenced unchecked, so AppURL must know an identifier for both windows
    // that get this far.
    const std::string identifier(*AppURL::windowIdentifier(window));
    if (auto* actions = windowActions()) {
        // Build Aware opens without touching the activation policy and without starting the
        // dashboard's readings.
        if (window == VantryWindow::buildAware) {
            actions->openWindow(identifier);
            return;
        }
        // In menu-bar-only mode the policy stays as it is and the window opens under it.
        if (!model_->settings().menuBarOnly()) application().setActivationPolicy(ActivationPolicy::regular);
        actions->openWindow(identifier);
        application().activate();
        application().bringDashboardForward();
        calls().refreshMemory(false);
        calls().scanProcesses(QualityOfService::userInitiated);
        calls().scanDevices();
        return;
    }
    // No window has handed over its action yet: the request waits for it.
    pendingWindowOpen_ = window;
    // The policy and the activation do not wait for the window. A parked buildAware request leaves
    // the policy alone, as it does when it opens directly.
    if (window == VantryWindow::dashboard && !model_->settings().menuBarOnly()) {
        application().setActivationPolicy(ActivationPolicy::regular);
    }
    application().activate();
    windowsLog_.notice("Opening {} waits until the windows can be opened.", pub(identifier));
}

// The settings are a window of their own, made once and brought forward on
// the tab asked for each time.
void VantryAppDelegate::openSettings(SettingsTab tab) {
    // The tab is set before the window is asked for, so the window finds it in place. Without
    // window actions these two model values carry the request; pendingWindowOpen_ is not used for
    // settings.
    model_->setSettingsTab(tab);
    model_->setShowSettings(true);
    if (auto* actions = windowActions()) actions->openWindow(kSettingsWindowIdentifier);
}

void VantryAppDelegate::applyMenuBarOnly(bool menuBarOnly) {
    if (menuBarOnly) {
        application().setActivationPolicy(ActivationPolicy::accessory);
        return;
    }
    application().setActivationPolicy(ActivationPolicy::regular);
    application().activate();
}

void VantryAppDelegate::alertSwitchesChanged() {
    // Before the launch the monitors have not started; the launch primes them.
    if (!didStartUp_) return;
    calls().alertSwitchesChanged();
}

// Sets the model to the disk tab and starts the scans whose results are absent. For the first two
// an empty result counts as absent: with zero dotfiles found, each call scans the config again.
// Leftovers have a flag of their own, so a finished look that found nothing is not repeated.
void VantryAppDelegate::showPopoverDiskTab() {
    model_->setTab(PTab::disk);
    model_->setPhase(Phase::overview);
    if (model_->disk().storageSegments().empty()) calls().scanDeveloperTools();
    if (model_->disk().dotfiles().empty()) calls().scanConfig();
    if (!model_->disk().leftoverScanned()) calls().scanLeftovers();
}

// The members are stored before the waiting request is replayed, otherwise openWindow would park
// it again. The exchange empties the slot before that call. The slot holds one request: after
// buildAware and then dashboard, just the dashboard opens.
void VantryAppDelegate::installWindowActions(WindowOpening* actions, QObject* lifetime) {
    windowActions_ = actions;
    windowActionsLifetime_ = lifetime;
    if (auto pending = std::exchange(pendingWindowOpen_, std::nullopt)) openWindow(*pending);
}

void VantryAppDelegate::popoverDidOpen() {
    recordBreadcrumb(Breadcrumb::Kind::route, Breadcrumb::Subject::menuBar);
    // The disk service reads this flag through its popoverIsShown callback.
    model_->popoverVisible = true;
    calls().refreshMemory(false);
    calls().refreshAndSettlePermissions();
    calls().scanProcesses(QualityOfService::userInitiated);
}

void VantryAppDelegate::closeStatusPanel() {
    if (statusItemController_ && statusItemController_->isPopoverShown()) statusItemController_->closePopover();
}

void VantryAppDelegate::dashboardDidAppear() {
    recordBreadcrumb(Breadcrumb::Kind::route, Breadcrumb::Subject::dashboard);
    model_->dashboardVisible = true;
    if (!model_->settings().menuBarOnly()) application().setActivationPolicy(ActivationPolicy::regular);
    // What the window shows of these readings comes after its first frame:
    // at the launch they start once that frame is on screen.
    LaunchPhases::shared().afterFirstFrame([self = QPointer(this)] {
        // Time may pass before this runs. The delegate may be gone, the app may be quitting or the
        // window may have closed again, and in each case the readings are not started.
        if (!self || self->terminating_ || !self->model_->dashboardVisible) return;
        self->calls().refreshMemory(false);
        self->calls().scanProcesses(QualityOfService::userInitiated);
        // Installed apps are checked for updates the first time the main window shows.
        auto& apps = self->model_->apps();
        // The flag is set before the check starts, so a second appearance does not start another.
        // If a check is already running, the flag stays false and a later appearance may still
        // start one.
        if (!apps.updatesAutoChecked && !apps.updatesChecking()) {
            apps.updatesAutoChecked = true;
            self->calls().checkForAppUpdates();
        }
    });
}

void VantryAppDelegate::dashboardDidDisappear() {
    model_->dashboardVisible = false;
    application().setActivationPolicy(model_->settings().menuBarOnly() ? ActivationPolicy::accessory
                                                                       : ActivationPolicy::regular);
}

// Acts on the change from hidden to visible. When dashboardDidAppear has already set the flag, a
// report that the window is on screen does nothing more. Process scans from here run at utility
// priority, below the userInitiated ones that follow an explicit opening.
void VantryAppDelegate::windowOcclusionChanged(bool dashboardOnScreen) {
    if (dashboardOnScreen) {
        if (model_->dashboardVisible) return;
        model_->dashboardVisible = true;
        calls().refreshMemory(false);
        calls().vitalsTick();
        calls().scanProcesses(QualityOfService::utility);
        calls().scanDevices();
        return;
    }
    model_->dashboardVisible = false;
}

// A visible or miniaturised dashboard is brought forward without a breadcrumb or new scans; any
// other presence takes the full openWindow path. The answer is false both times, because the
// reopening has been dealt with here.
bool VantryAppDelegate::applicationShouldHandleReopen() {
    auto presence = application().dashboardPresence();
    if (presence == DashboardPresence::visible || presence == DashboardPresence::miniaturised) {
        application().activate();
        application().bringDashboardForward();
    } else {
        openWindow(VantryWindow::dashboard);
    }
    return false;
}

// Text from outside reaches handleRoute only after AppURL has turned it into a route. The log line
// for a refused address leaves out its text.
void VantryAppDelegate::handleURL(std::string_view address) {
    if (auto route = AppURL::routeFor(address)) {
        handleRoute(*route);
        return;
    }
    windowsLog_.notice("An address that is not one of the app's routes was ignored.");
}

}  // namespace vantry
