// The Tools page's confirmations and sheets: removing containers, simulators
// and Homebrew items, the toolchain and profile sheets, the bulk bar.
#include "developer/views/DesktopToolsView.h"

#include "base/CountWording.h"
#include "base/TextCase.h"
#include "developer/services/ToolsServicing.h"
#include "developer/services/ToolsState.h"
#include "developer/views/BrewInstallPanel.h"
#include "developer/views/ContainersTab.h"
#include "developer/views/DeveloperTabParts.h"
#include "developer/views/HomebrewTab.h"
#include "developer/views/SheetScrim.h"
#include "developer/views/SimulatorsTab.h"
#include "developer/views/ToolchainDetailView.h"
#include "developer/views/ToolsRows.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/ExpandingSearchField.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/HairlinedRows.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PopoverBackground.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SheetCloseButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

// Handles the Tools page's confirmations, its overlays and its Homebrew selection. Most ask
// methods hand a title, a message and a service call to confirm, which shows one dialog at a time
// and runs the call only once the user accepts. The toolchain, profile and install sheets share
// one pattern: drop the old overlay, build a new one with a close callback, place it, then show
// and raise it. Selection and filter changes rebuild the page only while the Homebrew tab is
// showing. Service calls look up the environment's services when they run and do nothing if these
// are null.
AppServices* actionServices(const QWidget* widget) { return KitEnvironment::of(widget).services; }

constexpr QSize kToolchainSheetSize{480, 580};

}  // namespace


void DesktopToolsView::copyText(const std::string& text) {
    if (AppServices* services = actionServices(this); services && services->fileActions)
        services->fileActions->copyToPasteboard(text);
}

// Keeps at most one pending confirmation and defers the work: run is stored by value and called
// only from the accept callback. Declining runs the empty second callback, so nothing changes.
void DesktopToolsView::confirm(const QString& title, const QString& message, const QString& confirmLabel,
                               std::function<void(ToolsServicing&)> run) {
    // The earlier dialog is cancelled before its pointer is overwritten; otherwise two questions
    // could be open with only the newer one reachable from here.
    if (confirmation_) confirmation_->cancel();
    QPointer<DesktopToolsView> self(this);
    confirmation_ = new ConfirmationDialog(
        this, title, message, confirmLabel,
        [self, run] {
            // The QPointer turns null when the page is destroyed, and actionServices would
            // dereference it, so this check has to come first.
            if (!self) return;
            // The services are fetched when the user accepts, not when the question was asked, so
            // a change in the environment in between is respected.
            if (AppServices* services = actionServices(self); services && services->tools) run(*services->tools);
        },
        [] {});
}

void DesktopToolsView::askUninstallGlobal(const GlobalPackage& package) {
    // Without an uninstall command there is nothing to confirm. globalProfile leaves out its
    // Uninstall action on the same condition, so the two tests belong together.
    if (package.uninstall.empty()) return;
    // The message fills both places with a single two-argument arg call, which substitutes in one
    // pass: a "%2" inside the manager's name would stay as text instead of being replaced by the
    // package name.
    confirm(tr("Uninstall %1?").arg(viewText(package.name)),
            tr("Removes the global %1 package %2 from disk \u2014 permanent.").arg(viewText(package.manager), viewText(package.name)),
            tr("Uninstall"), [package](ToolsServicing& tools) { tools.uninstallGlobal(package); });
}

void DesktopToolsView::askPrune() {
    confirm(tr("Prune unused Docker data?"),
            tr("Removes unused images and build cache from disk. They re-download or rebuild when next needed."),
            tr("Prune"), [](ToolsServicing& tools) { tools.pruneDocker(); });
}

// The image is captured by copy because the answer arrives after this method has returned, when
// the caller's reference may no longer be valid.
void DesktopToolsView::askRemoveImage(const ContainerImage& image) {
    confirm(tr("Remove image %1?").arg(viewText(image.repoTag)),
            tr("Deletes the image %1 from disk. It re-pulls when next needed.").arg(viewText(image.repoTag)), tr("Remove"),
            [image](ToolsServicing& tools) { tools.removeImage(image); });
}

void DesktopToolsView::askRemoveContainer(const ContainerInstance& container) {
    confirm(tr("Remove container %1?").arg(viewText(container.name)),
            tr("Deletes the container %1 and its writable layer \u2014 permanent.").arg(viewText(container.name)), tr("Remove"),
            [container](ToolsServicing& tools) { tools.removeContainer(container); });
}

void DesktopToolsView::askDeleteSimulator(const SimDevice& device) {
    confirm(tr("Delete simulator %1?").arg(viewText(device.name)),
            tr("Deletes %1 and all its data from disk \u2014 permanent.").arg(viewText(device.name)), tr("Delete"),
            [device](ToolsServicing& tools) { tools.deleteSimulator(device); });
}

void DesktopToolsView::askDeleteUnavailableSimulators(int count) {
    // The plural form follows the count: 1 gives "Delete 1 unavailable simulator?" and 3 gives
    // "Delete 3 unavailable simulators?". The count only words the title; the service call takes
    // no number.
    confirm(viewText(formatCountMessage("{count, plural, one {Delete # unavailable simulator?} other {Delete # unavailable simulators?}}", count)),
            tr("Removes every simulator whose iOS runtime is gone, plus their data \u2014 permanent."), tr("Delete"),
            [](ToolsServicing& tools) { tools.deleteUnavailableSimulators(); });
}

void DesktopToolsView::toggleContainer(const ContainerInstance& container) {
    if (AppServices* services = actionServices(this); services && services->tools) services->tools->toggleContainer(container);
}

// MARK: sheets

void DesktopToolsView::inspect(std::optional<std::string> toolId) {
    // The old sheet goes first, even when toolId is empty, which makes inspect(std::nullopt) the
    // way to close the sheet.
    ChildSwap::retire(toolchainOverlay_);
    inspected_ = std::move(toolId);
    if (!inspected_) return;
    // An open profile is closed before the toolchain sheet appears. showProfile does not do the
    // reverse, so a profile can be opened on top of a toolchain sheet.
    closeProfile();
    QPointer<DesktopToolsView> self(this);
    // The close button and the scrim share this callback. Going through inspect resets inspected_
    // together with the overlay, so the two stay in step.
    auto close = [self] {
        if (self) self->inspect(std::nullopt);
    };
    auto* sheet = new PopoverBackground;
    sheet->setFixedSize(kToolchainSheetSize);
    QVBoxLayout* column = sheet->contentLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    bar->addStretch(1);
    bar->addWidget(makeSheetCloseButton(close));
    column->addLayout(bar);
    // The stretch factor of 1 gives the detail view all the height left under the close bar.
    column->addWidget(scrolled(new ToolchainDetailView(tools_, disk_, *inspected_, home_)), 1);
    toolchainOverlay_ = new SheetScrim(sheet, close, this);
    // Placing comes before show so that the overlay already has its geometry when it first
    // appears; raise then puts it above its sibling widgets.
    placeSheets();
    toolchainOverlay_->show();
    toolchainOverlay_->raise();
}

// Returns the sheet inside the scrim rather than the scrim itself, or null when no toolchain sheet
// is open.
QWidget* DesktopToolsView::toolchainSheet() const { return toolchainOverlay_ ? toolchainOverlay_->sheet() : nullptr; }

QWidget* DesktopToolsView::profileSheet() const { return profileOverlay_ ? profileOverlay_->sheet() : nullptr; }

void DesktopToolsView::showProfile(ProfileData data) {
    closeProfile();
    QPointer<DesktopToolsView> self(this);
    auto close = [self] {
        if (self) self->closeProfile();
    };
    auto* sheet = new ProfileSheet(std::move(data), close);
    sheet->setFixedSize(ProfileSheet::kSize);
    profileOverlay_ = new SheetScrim(sheet, close, this);
    placeSheets();
    profileOverlay_->show();
    profileOverlay_->raise();
}

void DesktopToolsView::closeProfile() {
    if (!profileOverlay_) return;
    // Hiding takes effect at once, while deletion waits for the event loop: the call may come from
    // a button inside this very sheet, whose handler is still running. Clearing the pointer lets
    // showProfile install a new overlay straight away.
    profileOverlay_->hide();
    profileOverlay_->deleteLater();
    profileOverlay_ = nullptr;
}

void DesktopToolsView::setSelectedBrew(std::set<std::string> ids) {
    // An unchanged selection returns early and avoids a needless rebuild.
    if (ids == selectedBrew_) return;
    selectedBrew_ = std::move(ids);
    if (tab_ == ToolsSubTab::homebrew) rebuild();
}

void DesktopToolsView::toggleBrewSelection(const std::string& id) {
    // The toggle works on a copy so that setSelectedBrew can see a difference; editing
    // selectedBrew_ in place would make the sets compare equal and skip the rebuild.
    auto ids = selectedBrew_;
    // erase returns the number of ids removed, so a missing id is inserted instead. With {a, b},
    // toggling b leaves {a}, and toggling c gives {a, b, c}.
    if (!ids.erase(id)) ids.insert(id);
    setSelectedBrew(std::move(ids));
}

// Walks the current Homebrew list, so a selected id that is no longer listed drops out: ids {a, x}
// against the items a, b yield just a.
std::vector<BrewItem> DesktopToolsView::selectedBrewItems() const {
    std::vector<BrewItem> items;
    for (const auto& item : tools_.brewItems()) {
        if (selectedBrew_.contains(item.id)) items.push_back(item);
    }
    return items;
}

void DesktopToolsView::setBrewFilter(const QString& filter) {
    if (filter == brewFilter_) return;
    brewFilter_ = filter;
    if (tab_ == ToolsSubTab::homebrew) rebuild();
}

void DesktopToolsView::updateAllBrew() {
    if (AppServices* services = actionServices(this); services && services->tools) services->tools->upgradeAllBrew();
}

void DesktopToolsView::upgradeBrewItem(const BrewItem& item) {
    if (AppServices* services = actionServices(this); services && services->tools) services->tools->upgradeBrew(item);
}

void DesktopToolsView::updateSelectedBrew() {
    // The loop runs over a separate vector of copied items, so a change to the tools state during
    // the upgrades does not disturb it. Selected items that are not outdated are skipped.
    for (const auto& item : selectedBrewItems()) {
        if (item.outdated) upgradeBrewItem(item);
    }
    // The selection is cleared after the loop has gathered its items from it, even if none of them
    // was outdated.
    setSelectedBrew({});
}

void DesktopToolsView::askRemoveBrew(const BrewItem& item) {
    confirm(tr("Remove %1?").arg(viewText(item.name)),
            tr("Uninstalls the Homebrew %1 %2 from disk \u2014 permanent, not moved to Trash.")
                .arg(item.isCask ? tr("cask") : tr("formula"), viewText(item.name)),
            tr("Remove"), [item](ToolsServicing& tools) { tools.uninstallBrew(item); });
}

// Builds its dialog directly instead of using confirm, since its accept callback needs the page as
// well as the service. The title's count is fixed when the dialog opens, and declining keeps the
// selection.
void DesktopToolsView::askUninstallSelectedBrew() {
    QPointer<DesktopToolsView> self(this);
    if (confirmation_) confirmation_->cancel();
    confirmation_ = new ConfirmationDialog(
        this, tr("Uninstall %1 Homebrew items?").arg(selectedBrewItems().size()),
        tr("Uninstalls every selected formula and cask from disk \u2014 permanent, not moved to Trash."), tr("Uninstall"),
        [self] {
            if (!self) return;
            // The selection as it is now; the queue in the service runs them one after another.
            if (AppServices* services = actionServices(self); services && services->tools) {
                for (const auto& item : self->selectedBrewItems()) services->tools->uninstallBrew(item);
            }
            self->setSelectedBrew({});
        },
        [] {});
}

ProfileData DesktopToolsView::brewProfile(const BrewItem& item) {
    ProfileData data;
    data.symbol = "mug";
    data.symbolTint = Color(tokens::brand2);
    data.title = item.name;
    data.subtitle = item.isCask ? "Homebrew cask" : "Homebrew formula";
    data.rows.push_back({"Version", item.version, true});
    data.rows.push_back({"Type", item.isCask ? "Cask (app)" : "Formula (CLI/lib)", false});
    // The Latest row and the Update action below both depend on outdated, so an up-to-date item
    // offers neither.
    if (item.outdated) data.rows.push_back({"Latest", item.latest, true});
    QPointer<DesktopToolsView> self(this);
    if (item.outdated) {
        data.actions.push_back({tr("Update").toStdString(), false, [self, item] {
                                    if (self) self->upgradeBrewItem(item);
                                }});
    }
    // Remove leads to askRemoveBrew, so the user still has to confirm. The item is captured by
    // copy, and the page is checked before use because the profile data may outlive it.
    data.actions.push_back({tr("Remove").toStdString(), true, [self, item] {
                                if (self) self->askRemoveBrew(item);
                            }});
    return data;
}

void DesktopToolsView::showInstall(bool shown) {
    // Retiring first serves both cases: false closes the sheet, and true while one is open
    // replaces it with a fresh panel.
    ChildSwap::retire(installOverlay_);
    if (!shown) return;
    QPointer<DesktopToolsView> self(this);
    auto close = [self] {
        if (self) self->showInstall(false);
    };
    auto* sheet = new PopoverBackground;
    sheet->setFixedSize(BrewInstallPanel::kSize);
    sheet->contentLayout()->addWidget(new BrewInstallPanel(tools_, close));
    installOverlay_ = new SheetScrim(sheet, close, this);
    placeSheets();
    installOverlay_->show();
    installOverlay_->raise();
}

void DesktopToolsView::refreshBulkBar() {
    ChildSwap::retire(bulkBar_);
    // The bar exists only on the Homebrew tab with a non-empty selection. It is built anew each
    // time, so its contents match the selected items.
    if (tab_ != ToolsSubTab::homebrew || selectedBrew_.empty()) return;
    auto* bar = new FloatingActionBar(FloatingBarEmphasis::neutral, this);
    bar->contentLayout()->addWidget(HomebrewTab::bulkBar(this, selectedBrewItems()));
    bulkBar_ = bar;
    placeSheets();
    bar->show();
    bar->raise();
}

// Positions whichever overlays exist, so it can run after any one of them is created.
void DesktopToolsView::placeSheets() {
    if (toolchainOverlay_) toolchainOverlay_->place();
    if (profileOverlay_) profileOverlay_->place();
    if (installOverlay_) installOverlay_->place();
    if (bulkBar_) {
        const int height = bulkBar_->sizeHint().height();
        // Pins the bar to the bottom edge at full width: on a 900 by 700 page with a hinted height
        // of 60 it gets x 0, y 640, width 900 and height 60.
        bulkBar_->setGeometry(0, this->height() - height, width(), height);
    }
}

}  // namespace vantry
