/*
 * Builds the first-run pages and the permission banners. Each builder makes its own VantryModel,
 * records the permissions or the onboarding flag on it, and only then creates the views that show
 * it. The model is a child of the widget that is returned, so the caller has one object to delete.
 */
#include "gallery/OnboardingScreens.h"

#include "app/services/VantryModel.h"
#include "app/services/PermissionsState.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/DesktopOnboardingView.h"
#include "app/views/PermissionRequestBanner.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowGround.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

// The flow on the page `steps` from the welcome, with Full Disk Access as given.
QWidget* flowOn(int steps, std::optional<PermissionStatus> access) {
    auto* ground = new WindowGround(tokens::surfaceWell);
    ground->contentLayout()->setContentsMargins(20, 20, 20, 20);
    auto* model = new VantryModel(ground);
    // Recorded before the flow is made, so its pages start from this status. Without a value the
    // model keeps the status it began with.
    if (access) model->permissions().record(PermissionID::fullDiskAccess, *access);
    auto* flow = new DesktopOnboardingView(*model);
    // A still: pages stand in place rather than sliding in.
    KitEnvironment::setOverrides(flow, EnvironmentOverrides{.reduceMotion = true});
    // The flow is walked as a user would walk it: no step stays on the welcome, one reaches the
    // access page, two the ready page.
    for (int step = 0; step < steps; ++step) flow->advance();
    ground->contentLayout()->addWidget(flow, 0, Qt::AlignCenter);
    return ground;
}

// The welcome as the main window shows it at a first start.
QWidget* welcomeOverTheWindow() {
    auto* model = new VantryModel;
    model->setNeedsOnboarding(true);
    auto* view = new DesktopDashboardView(*model);
    // The view needs the model to be built, so the model can become its child only afterwards.
    model->setParent(view);
    return view;
}

// Every tone, stacked and then inline, for permissions in different states.
QWidget* banners() {
    auto* ground = new WindowGround(tokens::surfaceWell);
    auto* column = ground->contentLayout();
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* model = new VantryModel(ground);
    auto& state = model->permissions();
    // The states come before the banners: notifications plainly refused, automation refused as
    // seen with one app, and app management refused with a relaunch pending.
    state.record(PermissionID::notifications, PermissionStatus::denied);
    state.recordObservedDenial(PermissionID::automation, std::string("Mail"));
    state.record(PermissionID::appManagement, PermissionStatus::denied);
    state.insertPendingRelaunch(PermissionID::appManagement);
    using Tone = PermissionRequestBanner::Tone;
    using Layout = PermissionRequestBanner::Layout;
    const std::vector<std::pair<PermissionID, Tone>> shown{{PermissionID::notifications, Tone::warning},
                                                           {PermissionID::automation, Tone::neutral},
                                                           {PermissionID::appManagement, Tone::invitation}};
    // Two layouts of three banners make six, all stacked ones first; the rechecked one below is
    // the seventh.
    for (Layout layout : {Layout::stacked, Layout::inline_}) {
        for (const auto& [id, tone] : shown) column->addWidget(new PermissionRequestBanner(*model, id, {}, tone, layout));
    }
    // A recheck that found it still off shows how to switch it on.
    auto* rechecked = new PermissionRequestBanner(*model, PermissionID::notifications, {}, Tone::warning, Layout::inline_);
    // Done on a banner of its own, so the plain inline one for the same permission stays as it was
    // for comparison.
    rechecked->recheck();
    column->addWidget(rechecked);
    column->addStretch(1);
    return ground;
}

}  // namespace

std::vector<Screen> onboardingScreens() {
    // Shared by the five pages of the flow; the window and the column of banners have sizes of
    // their own.
    const QSize sheet{600, 640};
    return {
        {"onboarding-welcome-window", welcomeOverTheWindow, {1080, 860}},
        {"onboarding-welcome", [] { return flowOn(0, PermissionStatus::granted); }, sheet},
        {"onboarding-access-already-on", [] { return flowOn(1, PermissionStatus::granted); }, sheet},
        {"onboarding-access-off", [] { return flowOn(1, PermissionStatus::denied); }, sheet},
        {"onboarding-ready", [] { return flowOn(2, PermissionStatus::granted); }, sheet},
        {"onboarding-ready-skipped", [] { return flowOn(2, PermissionStatus::denied); }, sheet},
        {"permission-banners", banners, {760, 1846}},
    };
}

}  // namespace vantry
