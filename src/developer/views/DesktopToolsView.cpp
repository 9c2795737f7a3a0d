/*
 * Runs the Tools sub-page: a header with the tab switch and its buttons, one body for the chosen
 * tab, and sheets on top. Data comes in through the signals of DiskState, ToolsState and
 * AppsState, which either rebuild the body or refresh parts of it. Actions go out to the services
 * found through the widget's environment, and do nothing when the service they need is absent. The
 * tab, the Homebrew filter and the Homebrew selection live outside the body, so they outlast each
 * rebuild.
 */
#include "developer/views/DesktopToolsView.h"

#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "base/CountWording.h"
#include "base/TextCase.h"
#include "developer/services/ToolsServicing.h"
#include "developer/services/ToolsState.h"
#include "developer/views/BrewInstallPanel.h"
#include "developer/views/ContainersTab.h"
#include "developer/views/DeveloperTabParts.h"
#include "developer/views/HomebrewTab.h"
#include "developer/views/SheetScrim.h"
#include "developer/views/ToolchainDetailView.h"
#include "developer/views/ToolsRows.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "ui/DesignTokens.h"
#include "ui/views/AppIcons.h"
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
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

// Looked up again for each action instead of being stored. The result can be null, so callers test
// it before they test the single service they want.
AppServices* toolsServices(const QWidget* widget) { return KitEnvironment::of(widget).services; }

}  // namespace

// The titles are not the enumerator names: languages reads "Runtimes" and global reads "Global
// tools". The header passes data() to tr, which needs a terminated string, so these must stay
// whole string literals.
std::string_view rawValue(ToolsSubTab tab) {
    switch (tab) {
        case ToolsSubTab::languages: return "Runtimes";
        case ToolsSubTab::global: return "Global tools";
        case ToolsSubTab::homebrew: return "Homebrew";
        case ToolsSubTab::docker: return "Docker";
    }
    return {};
}

// Takes the title, not the enumerator's name: "Runtimes" gives languages, while "languages" gives
// no value.
std::optional<ToolsSubTab> toolsSubTabFromRaw(std::string_view raw) {
    for (ToolsSubTab tab : kAllToolsSubTabs) {
        if (rawValue(tab) == raw) return tab;
    }
    return std::nullopt;
}

// The states are held by reference, so they must outlive the view. Construction only draws what
// they already hold; loading waits for showEvent. Each connection names this as its context, so Qt
// drops it when the view is destroyed.
DesktopToolsView::DesktopToolsView(ToolsState& tools, DiskState& disk, std::string home, const AppsState* apps,
                                   QWidget* parent)
    : QWidget(parent),
      tools_(tools),
      disk_(disk),
      home_(std::move(home)),
      apps_(apps),
      globals_(*this, tools_, disk_, [this] { rebuild(); }),
      brew_(tools_,
            [this] {
                // With another tab showing there is nothing to redraw: the next rebuild on the
                // Homebrew tab reads the filter and the selection from brew_ anyway.
                if (tab_ == ToolsSubTab::homebrew) rebuild();
            }),
      sheets_(*this, tools_, disk_, home_, [this](const std::string& name) { return caskIcon(name); }),
      confirmations_(*this) {
    page_ = new QVBoxLayout(this);
    page_->setContentsMargins(0, 0, 0, 0);
    page_->setSpacing(0);
    // The header must be added before the first rebuild, because rebuild appends its content to
    // the end of page_.
    buildHeader(page_);
    rebuild();
    connect(&disk_, &DiskState::developerChanged, this, [this] {
        refreshHeader();
        if (tab_ == ToolsSubTab::languages) rebuild();
        // The Global tools tab is rebuilt by a developer scan only while no packages are listed.
        // Once there are some, changes reach it through globalsChanged and busyChanged instead.
        if (tab_ == ToolsSubTab::global && tools_.globalPackages().empty()) rebuild();
    });
    connect(&tools_, &ToolsState::brewChanged, this, [this] {
        refreshHeader();
        if (tab_ == ToolsSubTab::homebrew) rebuild();
    });
    if (apps) {
        // A cask's icon is its app's once the apps are read.
        connect(apps, &AppsState::installedChanged, this, [this] {
            if (tab_ == ToolsSubTab::homebrew) rebuild();
        });
    }
    connect(&tools_, &ToolsState::globalsChanged, this, [this] {
        refreshHeader();
        // The change is handed to globals_ instead of replacing content_ from here. globals_ was
        // given rebuild as a callback in the constructor, for when it wants the whole body made
        // anew.
        if (tab_ == ToolsSubTab::global) globals_.refreshInPlace();
    });
    connect(&tools_, &ToolsState::busyChanged, this, [this] {
        if (tab_ == ToolsSubTab::global) globals_.refreshInPlace();
        // These two tabs have no in-place path, so a change of the busy state makes their whole
        // body again. Runtimes does not react to it.
        if (tab_ == ToolsSubTab::docker || tab_ == ToolsSubTab::homebrew) rebuild();
    });
    connect(&tools_, &ToolsState::containersChanged, this, [this] {
        if (tab_ == ToolsSubTab::docker) rebuild();
    });
    // Serves a request made while the view exists. One made earlier sends no signal here and is
    // picked up by showEvent.
    connect(&tools_, &ToolsState::pendingToolchainChanged, this, &DesktopToolsView::openPendingToolchain);
}

void DesktopToolsView::buildHeader(QVBoxLayout* page) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 8, 24, 12);
    row->setSpacing(8);
    std::vector<SegmentBar<ToolsSubTab>::Item> items;
    for (ToolsSubTab tab : kAllToolsSubTabs) items.push_back({tr(rawValue(tab).data()), tab});
    subTabs_ = new SegmentBar<ToolsSubTab>(tr("Tools area"), std::move(items),
                                           Binding<ToolsSubTab>{[this] { return tab_; }, [this](ToolsSubTab tab) { setTab(tab); }});
    row->addWidget(subTabs_);
    row->addStretch(1);
    check_ = new RescanButton(tools_.cliChecking(), tr("Check updates"), tr("Check updates"),
                              "arrow.triangle.2.circlepath", [this] { checkUpdates(); });
    row->addWidget(check_);
    auto* filter = new ExpandingSearchField(tr("Filter installed\u2026"), 170);
    // The field sits in the header, outside content_, so the rebuild that follows a change of the
    // filter does not destroy the field being typed in.
    connect(filter, &ExpandingSearchField::textChanged, this, &DesktopToolsView::setBrewFilter);
    filter_ = filter;
    row->addWidget(filter);
    // Starts as not scanning; the refreshHeader call at the end of this method sets the real
    // state, and also hides the controls that do not belong to the first tab.
    rescan_ = new RescanButton(false, tr("Rescan tools"), std::nullopt, "arrow.clockwise", [this] { rescanVisibleTab(); });
    row->addWidget(rescan_);
    page->addWidget(header);
    refreshHeader();
}

void DesktopToolsView::refreshHeader() {
    if (filter_) filter_->setVisible(tab_ == ToolsSubTab::homebrew);
    if (check_) {
        check_->setVisible(tab_ == ToolsSubTab::global);
        check_->setScanning(tools_.cliChecking());
    }
    // Turns for either scan, whichever tab is showing: a Homebrew read still running keeps it busy
    // after a switch to Runtimes. A container refresh is not counted.
    if (rescan_) rescan_->setScanning(disk_.devScanning() || tools_.brewScanning());
}

// tab_ has to change first, since the switch, the header and the body all read it. The body is
// then drawn from the data already held, and only after that is newer data asked for. Choosing the
// current tab again returns early, so it reloads nothing.
void DesktopToolsView::setTab(ToolsSubTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    if (subTabs_) subTabs_->refresh();
    refreshHeader();
    rebuild();
    loadVisibleTab();
}

void DesktopToolsView::loadVisibleTab() {
    AppServices* services = toolsServices(this);
    if (!services) return;
    // The scan is asked for only while the list of tools is empty: with five tools held it is
    // skipped, with none it is asked for at each showing. It comes before the test of
    // services->tools, so it works without that service too.
    if (disk_.devTools().empty() && services->disk) services->disk->scanDeveloperTools();
    if (services->apps) services->apps->refreshIfStale();
    if (!services->tools) return;
    // What Homebrew or Docker hold changes from a terminal, so each showing
    // of their tab reads them again; the runtimes are read by the page's entry.
    switch (tab_) {
        case ToolsSubTab::homebrew: services->tools->refreshBrew(); break;
        case ToolsSubTab::docker: services->tools->refreshContainers(); break;
        case ToolsSubTab::languages:
        case ToolsSubTab::global: break;
    }
}

void DesktopToolsView::openPendingToolchain() {
    const auto pending = tools_.pendingToolchain();
    if (!pending) return;
    // The request is cleared before it is acted on. Clearing may signal pendingToolchainChanged
    // and enter this method again, which then finds no value and returns, so the sheet is opened
    // once. pending is a copy and keeps its value through this.
    tools_.setPendingToolchain(std::nullopt);
    // Does nothing when Runtimes is already showing; otherwise the tab is changed before the sheet
    // is opened over it.
    setTab(ToolsSubTab::languages);
    inspect(*pending);
}

void DesktopToolsView::checkUpdates() {
    if (AppServices* services = toolsServices(this); services && services->tools) services->tools->checkGlobalUpdates();
}

// Unlike loadVisibleTab, this asks for a scan even when the lists are already filled. Runtimes and
// Global tools share the developer scan, so the button does the same on both.
void DesktopToolsView::rescanVisibleTab() {
    AppServices* services = toolsServices(this);
    if (!services) return;
    switch (tab_) {
        case ToolsSubTab::languages:
        case ToolsSubTab::global:
            if (services->disk) services->disk->scanDeveloperTools();
            break;
        case ToolsSubTab::homebrew:
            if (services->tools) services->tools->refreshBrew();
            break;
        case ToolsSubTab::docker:
            if (services->tools) services->tools->refreshContainers();
            break;
    }
}

void DesktopToolsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They are skipped so that only a showing caused by the application loads data.
    if (event->spontaneous()) return;
    loadVisibleTab();
    openPendingToolchain();
}

void DesktopToolsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sheets_.place();
}

// The slash after the home folder keeps siblings apart: with home "/home/user", "/home/user/go"
// becomes "~/go" but "/home/user2" stays as it is. The test for an empty home matters because the
// prefix would then be "/" and match every absolute path. home_ must not end in a slash.
std::string DesktopToolsView::abbreviated(const std::string& path) const {
    if (!home_.empty() && (path == home_ || path.starts_with(home_ + "/"))) return "~" + path.substr(home_.size());
    return path;
}

// Replaces the whole body, so anything held only in its widgets is lost. The old content is
// retired first because content_ is about to point at the new one.
void DesktopToolsView::rebuild() {
    ChildSwap::retire(content_);
    // Done on every rebuild, whichever tab comes next, and before globals_.body() can make new
    // widgets.
    globals_.forget();
    switch (tab_) {
        case ToolsSubTab::languages: content_ = scrolled(runtimesBody()); break;
        case ToolsSubTab::global: content_ = scrolled(globals_.body()); break;
        case ToolsSubTab::docker: content_ = scrolled(ContainersTab::make(this, tools_)); break;
        case ToolsSubTab::homebrew: content_ = scrolled(HomebrewTab::make(this, tools_, brew_.filter(), brew_.ids())); break;
    }
    page_->addWidget(content_, 1);
    content_->show();
    // Needed for all tabs, since this is also what takes the bar away after leaving Homebrew.
    refreshBulkBar();
}

QWidget* DesktopToolsView::placeholderBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addStretch(1);
    auto* title = new KitText(tr(rawValue(tab_).data()), FontSpec{17, FontWeight::semibold}, Color(tokens::inkMuted));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addStretch(1);
    return body;
}

// MARK: runtimes

QWidget* DesktopToolsView::runtimesBody() {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    const auto& runtimes = disk_.runtimes();
    // The plural pattern is translated before the number is filled in, so a translation can bring
    // its own plural forms. One runtime gives "1 language on your PATH", three give "3 languages
    // on your PATH".
    column->addWidget(tabTitle(
        tr("Runtimes"),
        QString::fromStdString(formatCountMessage(
            tr("{count, plural, one {# language on your PATH} other {# languages on your PATH}}").toStdString(),
            static_cast<std::int64_t>(runtimes.size())))));
    if (runtimes.empty()) {
        // An empty list can mean that the scan is still running or that it found nothing. The
        // developerChanged connection rebuilds this tab, which swaps one note for the other.
        column->addWidget(tabNote(disk_.devScanning() ? tr("Detecting runtimes\u2026")
                                                        : tr("No language runtimes found on PATH.")));
        column->addStretch(1);
        return body;
    }
    column->addWidget(
        hairlinedCard(false, runtimes, [this](const RuntimeInfo& runtime) { return new RuntimeRow(this, runtime); }));
    auto* note = new KitText(tr("Detected from your PATH however each was installed. Version-managed runtimes "
                                "(nvm\u00B7pyenv\u00B7rbenv\u00B7rustup) open to install/switch/remove versions; Homebrew & "
                                "system runtimes show where they came from."),
                             FontSpec{11}, Color(tokens::inkMuted));
    note->setWraps(true);
    column->addWidget(note);
    column->addStretch(1);
    return body;
}

// A runtime with a version manager opens that manager's toolchain sheet, where versions can be
// changed. One without it gets a plain profile of facts.
void DesktopToolsView::openRuntime(const RuntimeInfo& runtime) {
    if (runtime.managerToolId) {
        inspect(*runtime.managerToolId);
    } else {
        openRuntimeProfile(runtime);
    }
}

void DesktopToolsView::openRuntimeProfile(const RuntimeInfo& runtime) { showProfile(runtimeProfile(runtime)); }

ProfileData DesktopToolsView::runtimeProfile(const RuntimeInfo& runtime) {
    ProfileData data;
    data.symbol = runtime.symbol;
    data.symbolTint = toolColor(runtimeColor(runtime.id));
    data.title = runtime.name;
    data.subtitle = runtime.source + " runtime";
    data.rows = {{"Version", runtime.version, true}, {"Source", runtime.source, false},
                 {"Path", abbreviated(runtime.path), true}};
    // The actions are stored in the profile and run later, when the view may already be gone. They
    // therefore hold a guarded pointer, and copies of the strings instead of a reference to the
    // runtime.
    QPointer<DesktopToolsView> self(this);
    if (runtime.managerToolId) {
        const std::string manager = *runtime.managerToolId;
        data.actions.push_back({tr("Manage versions").toStdString(), false, [self, manager] {
                                    if (self) self->inspect(manager);
                                }});
    }
    // The full path goes to the action; the form shortened with "~" is only for the row above.
    const std::string path = runtime.path;
    data.actions.push_back({tr("Show in Files").toStdString(), false, [self, path] {
                                if (self) self->revealPath(path);
                            }});
    // Works on the last action in the list, so it has to follow directly after the reveal action
    // is added.
    offerReveal(data.actions.back());
    return data;
}

void DesktopToolsView::revealPath(const std::string& path) {
    if (AppServices* services = toolsServices(this); services && services->disk) services->disk->revealInFinder({path});
}

// MARK: global packages

std::vector<std::string> DesktopToolsView::presentGlobalManagers(const std::vector<GlobalPackage>& packages) {
    return GlobalToolsTab::presentManagers(packages);
}

std::vector<std::string> DesktopToolsView::globalManagers(const std::vector<GlobalPackage>& packages) {
    return GlobalToolsTab::managers(packages);
}

std::vector<GlobalPackage> DesktopToolsView::sectionPackages(const std::vector<GlobalPackage>& packages,
                                                             const std::string& manager) {
    return GlobalToolsTab::sectionPackages(packages, manager);
}

ProfileData DesktopToolsView::globalProfile(const GlobalPackage& package) { return globals_.profile(package); }

void DesktopToolsView::openGlobalProfile(const GlobalPackage& package) { showProfile(globalProfile(package)); }

void DesktopToolsView::updateGlobal(const GlobalPackage& package) {
    if (AppServices* services = toolsServices(this); services && services->tools) services->tools->upgradeGlobal(package);
}

void DesktopToolsView::copyText(const std::string& text) {
    if (AppServices* services = toolsServices(this); services && services->fileActions)
        services->fileActions->copyToPasteboard(text);
}

void DesktopToolsView::askUninstallGlobal(const GlobalPackage& package) { confirmations_.askUninstallGlobal(package); }

void DesktopToolsView::installGlobal() { globals_.install(); }

void DesktopToolsView::setGlobalManager(std::string manager) { globals_.setManager(std::move(manager)); }

// MARK: containers

void DesktopToolsView::askPrune() { confirmations_.askPrune(); }

void DesktopToolsView::askRemoveImage(const ContainerImage& image) { confirmations_.askRemoveImage(image); }

void DesktopToolsView::askRemoveContainer(const ContainerInstance& container) {
    confirmations_.askRemoveContainer(container);
}

// Runs at once, without a question, unlike removing a container or an image and pruning, which go
// through confirmations_.
void DesktopToolsView::toggleContainer(const ContainerInstance& container) {
    if (AppServices* services = toolsServices(this); services && services->tools) services->tools->toggleContainer(container);
}

// MARK: Homebrew

void DesktopToolsView::setSelectedBrew(std::set<std::string> ids) { brew_.setIds(std::move(ids)); }

void DesktopToolsView::toggleBrewSelection(const std::string& id) { brew_.toggle(id); }

std::vector<BrewItem> DesktopToolsView::selectedBrewItems() const { return brew_.items(); }

void DesktopToolsView::setBrewFilter(const QString& filter) { brew_.setFilter(filter); }

void DesktopToolsView::updateAllBrew() {
    if (AppServices* services = toolsServices(this); services && services->tools) services->tools->upgradeAllBrew();
}

void DesktopToolsView::upgradeBrewItem(const BrewItem& item) {
    if (AppServices* services = toolsServices(this); services && services->tools) services->tools->upgradeBrew(item);
}

// Selected items that are up to date are passed over, yet the whole selection is cleared
// afterwards: with three selected and two outdated, two upgrades are asked for and nothing stays
// selected. The loop runs over a list returned by value, so a rebuild during an upgrade call does
// not disturb it.
void DesktopToolsView::updateSelectedBrew() {
    for (const auto& item : selectedBrewItems()) {
        if (item.outdated) upgradeBrewItem(item);
    }
    setSelectedBrew({});
}

void DesktopToolsView::askRemoveBrew(const BrewItem& item) { confirmations_.askRemoveBrew(item); }

void DesktopToolsView::askUninstallSelectedBrew() {
    QPointer<DesktopToolsView> self(this);
    // The count is taken when the question is asked, while the items are read when it is
    // confirmed. The answer can come after a switch of the page has destroyed this view, hence the
    // guarded pointer.
    confirmations_.askUninstallBrew(selectedBrewItems().size(), [self] {
        if (!self) return;
        // The selection as it is now; the queue in the service runs them one after another.
        if (AppServices* services = toolsServices(self); services && services->tools) {
            for (const auto& item : self->selectedBrewItems()) services->tools->uninstallBrew(item);
        }
        // Must come after the loop, which reads the selection that this empties.
        self->setSelectedBrew({});
    });
}

// Without an apps state the name is resolved against an empty list. That list is static, so a
// reference to it stays valid after the call.
QIcon DesktopToolsView::caskIcon(const std::string& name) const {
    static const std::vector<InstalledApp> none;
    return AppIcons::resolveAppIcon(name, std::nullopt, apps_ ? apps_->installed() : none);
}

// An outdated item gets a third row, "Latest", and an Update action ahead of Remove; a current one
// has two rows and Remove alone. Update starts at once, while Remove asks first. The actions copy
// the item, so they still work after the list they came from has been replaced.
ProfileData DesktopToolsView::brewProfile(const BrewItem& item) {
    ProfileData data;
    if (item.isCask) data.icon = caskIcon(item.name);
    data.symbol = "mug";
    data.symbolTint = Color(tokens::brand2);
    data.title = item.name;
    data.subtitle = item.isCask ? "Homebrew cask" : "Homebrew formula";
    data.rows.push_back({"Version", item.version, true});
    data.rows.push_back({"Type", item.isCask ? "Cask (app)" : "Formula (CLI/lib)", false});
    if (item.outdated) data.rows.push_back({"Latest", item.latest, true});
    QPointer<DesktopToolsView> self(this);
    if (item.outdated) {
        data.actions.push_back({tr("Update").toStdString(), false, [self, item] {
                                    if (self) self->upgradeBrewItem(item);
                                }});
    }
    data.actions.push_back({tr("Remove").toStdString(), true, [self, item] {
                                if (self) self->askRemoveBrew(item);
                            }});
    return data;
}

// The bar needs both the Homebrew tab and a selection. Passing null stands for no bar. setTab
// leaves the selection in brew_, so coming back to Homebrew brings the bar back with it.
void DesktopToolsView::refreshBulkBar() {
    const bool shown = tab_ == ToolsSubTab::homebrew && !brew_.ids().empty();
    sheets_.setBulkBar(shown ? HomebrewTab::bulkBar(this, selectedBrewItems()) : nullptr);
}

// MARK: sheets

void DesktopToolsView::showInstall(bool shown) { sheets_.showInstall(shown); }

void DesktopToolsView::inspect(std::optional<std::string> toolId) { sheets_.inspect(std::move(toolId)); }

// Runtimes and global packages both arrive here as finished ProfileData, so the sheet needs to
// know neither type.
void DesktopToolsView::showProfile(ProfileData data) { sheets_.showProfile(std::move(data)); }

void DesktopToolsView::closeProfile() { sheets_.closeProfile(); }

QWidget* DesktopToolsView::toolchainSheet() const { return sheets_.toolchainSheet(); }

QWidget* DesktopToolsView::profileSheet() const { return sheets_.profileSheet(); }

}  // namespace vantry
