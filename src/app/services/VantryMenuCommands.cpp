/*
 * Answers the application menus' questions and runs their commands, keeping nothing of its own but
 * a tracked pointer to the application delegate. Enabled and checked states are worked out from
 * the delegate's model on each call, so nothing here can go stale, but a menu has to ask again to
 * learn of a change. Running a command applies the same enabled rule first, then calls the
 * delegate, its services or the model. Commands tied to a page open the main window and navigate
 * there before they start their work.
 */
#include "app/services/VantryMenuCommands.h"

#include "app/services/ApplicationControl.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "disk/services/DiskScanState.h"
#include "feedback/services/FeedbackService.h"
#include "model/services/MemoryState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewCardsState.h"

namespace vantry {

VantryMenuCommands::VantryMenuCommands(VantryAppDelegate& delegate, QObject* parent)
    : QObject(parent), delegate_(&delegate) {
    auto& model = delegate.model();
    // Signals are forwarded straight to `changed`, without saying which answer moved. The
    // selection, editing and navigation signals cover isEnabled, the features signal covers
    // goItems, and the awake signal covers isChecked. An answer that starts to read other state
    // needs its own connection here, or the menus would not be told to ask again.
    connect(&model.diskScan(), &DiskScanState::selectionChanged, this, &VantryMenuCommands::changed);
    connect(&model.overviewCards(), &OverviewCardsState::editingChanged, this, &VantryMenuCommands::changed);
    connect(&model, &VantryModel::navigationChanged, this, &VantryMenuCommands::changed);
    connect(&model.settings(), &SettingsState::featuresChanged, this, &VantryMenuCommands::changed);
    connect(&model.quickTools(), &QuickToolsState::awakeChanged, this, &VantryMenuCommands::changed);
}

bool VantryMenuCommands::isEnabled(MenuCommand command) const {
    // The tracked pointer turns null when the delegate is destroyed. Every command is then off,
    // including those the default case would allow.
    if (!delegate_) return false;
    const auto& model = delegate_->model();
    switch (command) {
        case MenuCommand::reviewSelectedFiles: return reviewSelectedFilesEnabled(model.diskScan().selection());
        case MenuCommand::arrangeOverviewCards: return !model.overviewCards().editing();
        case MenuCommand::back: return !model.backStack().empty();
        case MenuCommand::forward: return !model.forwardStack().empty();
        default: return true;
    }
}

std::optional<bool> VantryMenuCommands::isChecked(MenuCommand command) const {
    // No value means the item has no check mark at all, which differs from false, an unchecked
    // item.
    if (command != MenuCommand::keepAwake || !delegate_) return std::nullopt;
    return delegate_->model().quickTools().awakeEnabled();
}

std::vector<GoMenuItem> VantryMenuCommands::goItems() const {
    if (!delegate_) return {};
    return goMenuItems(delegate_->model().settings().features());
}

void VantryMenuCommands::perform(MenuCommand command) {
    // Asking again here covers a menu that has not refreshed yet: a Back command arriving after
    // the history emptied does nothing.
    if (!delegate_ || !isEnabled(command)) return;
    auto& delegate = *delegate_;
    auto& model = delegate.model();
    switch (command) {
        case MenuCommand::about: delegate.openWindow(VantryWindow::about); break;
        case MenuCommand::checkForUpdates: delegate.calls().checkForUpdates(); break;
        case MenuCommand::settings: delegate.openWindow(VantryWindow::settings); break;
        case MenuCommand::quit: delegate.requestQuit(); break;
        case MenuCommand::freeUpMemory: freeUpMemory(); break;
        case MenuCommand::refresh:
            delegate.calls().refreshMemory(false);
            delegate.calls().vitalsTick();
            // Asked for now: never answered by a scan from a moment ago.
            delegate.calls().scanProcesses(QualityOfService::userInteractive);
            break;
        case MenuCommand::scanDisk:
            delegate.openWindow(VantryWindow::dashboard);
            // If the disk page is already shown, navigate returns without touching the history,
            // and the scan below still starts.
            model.navigate(DesktopSection::disk);
            delegate.calls().scanDiskCategories();
            break;
        case MenuCommand::reviewSelectedFiles:
            delegate.openWindow(VantryWindow::dashboard);
            model.navigate(DesktopSection::disk);
            delegate.calls().reviewDiskSelection();
            break;
        // Asks for the opposite of the current state: awake on requests off, and off requests on.
        case MenuCommand::keepAwake: delegate.setKeepAwake(!model.quickTools().awakeEnabled()); break;
        case MenuCommand::batterySaver:
            delegate.openWindow(VantryWindow::dashboard);
            model.setShowBatterySaver(true);
            break;
        case MenuCommand::sendFeedback: delegate.feedback().open(); break;
        case MenuCommand::arrangeOverviewCards:
            delegate.openWindow(VantryWindow::dashboard);
            model.navigate(DesktopSection::dashboard);
            model.overviewCards().setEditing(true);
            break;
        case MenuCommand::back: model.goBack(); break;
        case MenuCommand::forward: model.goForward(); break;
        // Opens the main window without navigating, so the model's current page stays as it is.
        case MenuCommand::statusWindow: delegate.openWindow(VantryWindow::dashboard); break;
        case MenuCommand::statusPanel: delegate.showStatusPanel(); break;
        case MenuCommand::help: delegate.application().openExternalURL(kHelpPageURL); break;
    }
}

// Uses the delegate unchecked, because perform, its caller, has already tested it.
void VantryMenuCommands::freeUpMemory() {
    auto& delegate = *delegate_;
    delegate.openWindow(VantryWindow::dashboard);
    // The press looks for itself and answers in the freed view, what it
    // ended or that nothing safe was found: an offer not yet published by a
    // deep look is no reason to do nothing.
    delegate.calls().freeUpMemory();
}

// Goes through navigate rather than setting the section directly, so Back returns to the page
// shown before.
void VantryMenuCommands::go(DesktopSection section) {
    if (!delegate_) return;
    delegate_->openWindow(VantryWindow::dashboard);
    delegate_->model().navigate(section);
}

}  // namespace vantry
