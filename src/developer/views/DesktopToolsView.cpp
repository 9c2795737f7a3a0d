#include "base/CountWording.h"
#include "base/TextCase.h"
#include "developer/views/DeveloperTabParts.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/HairlinedRows.h"
#include "developer/views/DesktopToolsView.h"

#include "developer/services/ToolsServicing.h"
#include "developer/services/ToolsState.h"
#include "developer/views/BrewInstallPanel.h"
#include "developer/views/ContainersTab.h"
#include "developer/views/HomebrewTab.h"
#include "developer/views/SheetScrim.h"
#include "developer/views/SimulatorsTab.h"
#include "developer/views/ToolchainDetailView.h"
#include "developer/views/ToolsRows.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/ExpandingSearchField.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PopoverBackground.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SheetCloseButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

#include <QComboBox>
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

std::string trimmedText(const QString& text) { return std::string(trimmedHorizontally(text.toStdString())); }

QString qs(const std::string& text) { return QString::fromStdString(text); }

AppServices* servicesOf(const QWidget* widget) { return KitEnvironment::of(widget).services; }

constexpr QSize kToolchainSheetSize{480, 580};

// A round dot in the manager's colour, as the picker's option icon.
QIcon dotIcon(const Color& color, const QWidget* context, int side) {
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(color.resolved(KitEnvironment::of(context).colorScheme)));
    painter.drawEllipse(QRectF(0, 0, side, side));
    return QIcon(pixmap);
}

// The manager's 8-point dot before a section's name.
class ColourDot : public QWidget {
public:
    ColourDot(Color color, int side) : color_(std::move(color)), side_(side) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(color_.resolved(KitEnvironment::of(this).colorScheme)));
        painter.drawEllipse(QRectF(0, 0, side_, side_));
    }

private:
    Color color_;
    int side_;
};

bool sameListing(const std::vector<GlobalPackage>& a, const std::vector<GlobalPackage>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GlobalPackage& x, const GlobalPackage& y) {
        return x.id == y.id && x.version == y.version && x.latest == y.latest && x.uninstall == y.uninstall;
    });
}

}  // namespace

std::string_view rawValue(ToolsSubTab tab) {
    switch (tab) {
        case ToolsSubTab::languages: return "Runtimes";
        case ToolsSubTab::global: return "Global tools";
        case ToolsSubTab::homebrew: return "Homebrew";
        case ToolsSubTab::docker: return "Docker";
        case ToolsSubTab::simulators: return "Simulators";
    }
    return {};
}

std::vector<ToolsSubTab> DesktopToolsView::visibleTabs() {
    std::vector<ToolsSubTab> tabs(kAllToolsSubTabs.begin(), kAllToolsSubTabs.end());
    // Without the simulator tool this system has no simulators to speak of.
    struct stat info {};
    if (::stat(SystemRoot::resolve("/usr/bin/xcrun").c_str(), &info) != 0) std::erase(tabs, ToolsSubTab::simulators);
    return tabs;
}

std::optional<ToolsSubTab> toolsSubTabFromRaw(std::string_view raw) {
    for (ToolsSubTab tab : kAllToolsSubTabs) {
        if (rawValue(tab) == raw) return tab;
    }
    return std::nullopt;
}

DesktopToolsView::DesktopToolsView(ToolsState& tools, DiskState& disk, std::string home, QWidget* parent)
    : QWidget(parent), tools_(tools), disk_(disk), home_(std::move(home)) {
    page_ = new QVBoxLayout(this);
    page_->setContentsMargins(0, 0, 0, 0);
    page_->setSpacing(0);
    buildHeader(page_);
    rebuild();
    connect(&disk_, &DiskState::developerChanged, this, [this] {
        refreshHeader();
        if (tab_ == ToolsSubTab::languages) rebuild();
        if (tab_ == ToolsSubTab::global && tools_.globalPackages().empty()) rebuild();
    });
    connect(&tools_, &ToolsState::brewChanged, this, [this] {
        refreshHeader();
        if (tab_ == ToolsSubTab::homebrew) rebuild();
    });
    connect(&tools_, &ToolsState::globalsChanged, this, [this] {
        refreshHeader();
        if (tab_ == ToolsSubTab::global) refreshGlobalsInPlace();
    });
    connect(&tools_, &ToolsState::busyChanged, this, [this] {
        if (tab_ == ToolsSubTab::global) refreshGlobalsInPlace();
        if (tab_ == ToolsSubTab::docker || tab_ == ToolsSubTab::simulators || tab_ == ToolsSubTab::homebrew) rebuild();
    });
    connect(&tools_, &ToolsState::simulatorsChanged, this, [this] {
        if (tab_ == ToolsSubTab::simulators) rebuild();
    });
    connect(&tools_, &ToolsState::containersChanged, this, [this] {
        if (tab_ == ToolsSubTab::docker) rebuild();
    });
    connect(&tools_, &ToolsState::pendingToolchainChanged, this, &DesktopToolsView::openPendingToolchain);
}

void DesktopToolsView::buildHeader(QVBoxLayout* page) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 8, 24, 12);
    row->setSpacing(8);
    std::vector<SegmentBar<ToolsSubTab>::Item> items;
    for (ToolsSubTab tab : visibleTabs()) items.push_back({tr(rawValue(tab).data()), tab});
    subTabs_ = new SegmentBar<ToolsSubTab>(tr("Tools area"), std::move(items),
                                           Binding<ToolsSubTab>{[this] { return tab_; }, [this](ToolsSubTab tab) { setTab(tab); }});
    row->addWidget(subTabs_);
    row->addStretch(1);
    check_ = new RescanButton(tools_.cliChecking(), tr("Check updates"), tr("Check updates"),
                              "arrow.triangle.2.circlepath", [this] { checkUpdates(); });
    row->addWidget(check_);
    auto* filter = new ExpandingSearchField(tr("Filter installed\u2026"), 170);
    connect(filter, &ExpandingSearchField::textChanged, this, &DesktopToolsView::setBrewFilter);
    filter_ = filter;
    row->addWidget(filter);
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
    if (rescan_) rescan_->setScanning(disk_.devScanning() || tools_.brewScanning());
}

void DesktopToolsView::setTab(ToolsSubTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    if (subTabs_) subTabs_->refresh();
    refreshHeader();
    rebuild();
    loadVisibleTab();
}

void DesktopToolsView::loadVisibleTab() {
    AppServices* services = servicesOf(this);
    if (!services) return;
    if (disk_.devTools().empty() && services->disk) services->disk->scanDeveloperTools();
    if (!services->tools) return;
    switch (tab_) {
        case ToolsSubTab::homebrew:
            if (tools_.brewItems().empty()) services->tools->refreshBrew();
            break;
        case ToolsSubTab::docker:
            if (tools_.containerImages().empty() && tools_.containers().empty()) services->tools->refreshContainers();
            break;
        case ToolsSubTab::simulators:
            if (tools_.simDevices().empty()) services->tools->refreshSimulators();
            break;
        case ToolsSubTab::languages:
        case ToolsSubTab::global: break;
    }
}

void DesktopToolsView::openPendingToolchain() {
    const auto pending = tools_.pendingToolchain();
    if (!pending) return;
    tools_.setPendingToolchain(std::nullopt);
    setTab(ToolsSubTab::languages);
    inspect(*pending);
}

void DesktopToolsView::checkUpdates() {
    if (AppServices* services = servicesOf(this); services && services->tools) services->tools->checkGlobalUpdates();
}

void DesktopToolsView::rescanVisibleTab() {
    AppServices* services = servicesOf(this);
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
        case ToolsSubTab::simulators:
            if (services->tools) services->tools->refreshSimulators();
            break;
    }
}

void DesktopToolsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    loadVisibleTab();
    openPendingToolchain();
}

void DesktopToolsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSheets();
}

std::string DesktopToolsView::abbreviated(const std::string& path) const {
    if (!home_.empty() && (path == home_ || path.starts_with(home_ + "/"))) return "~" + path.substr(home_.size());
    return path;
}

void DesktopToolsView::rebuild() {
    ChildSwap::retire(content_);
    globalRows_.clear();
    globalName_ = nullptr;
    install_ = nullptr;
    picker_ = nullptr;
    switch (tab_) {
        case ToolsSubTab::languages: content_ = scrolled(runtimesBody()); break;
        case ToolsSubTab::global: content_ = scrolled(globalBody()); break;
        case ToolsSubTab::docker: content_ = scrolled(ContainersTab::make(this, tools_)); break;
        case ToolsSubTab::simulators: content_ = scrolled(SimulatorsTab::make(this, tools_)); break;
        case ToolsSubTab::homebrew: content_ = scrolled(HomebrewTab::make(this, tools_, brewFilter_, selectedBrew_)); break;
    }
    page_->addWidget(content_, 1);
    content_->show();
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
    column->addWidget(tabTitle(tr("Runtimes"), tr("%1 languages on your PATH").arg(runtimes.size())));
    if (runtimes.empty()) {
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
    QPointer<DesktopToolsView> self(this);
    if (runtime.managerToolId) {
        const std::string manager = *runtime.managerToolId;
        data.actions.push_back({tr("Manage versions").toStdString(), false, [self, manager] {
                                    if (self) self->inspect(manager);
                                }});
    }
    const std::string path = runtime.path;
    data.actions.push_back({tr("Show in Files").toStdString(), false, [self, path] {
                                if (self) self->revealPath(path);
                            }});
    return data;
}

void DesktopToolsView::revealPath(const std::string& path) {
    if (AppServices* services = servicesOf(this); services && services->disk) services->disk->revealInFinder({path});
}

// MARK: global packages

std::vector<std::string> DesktopToolsView::presentGlobalManagers(const std::vector<GlobalPackage>& packages) {
    std::set<std::string> managers;
    for (const auto& package : packages) managers.insert(package.manager);
    return {managers.begin(), managers.end()};
}

std::vector<std::string> DesktopToolsView::globalManagers(const std::vector<GlobalPackage>& packages) {
    std::set<std::string> managers{"npm", "pnpm", "yarn", "bun"};
    for (const auto& package : packages) managers.insert(package.manager);
    return {managers.begin(), managers.end()};
}

std::vector<GlobalPackage> DesktopToolsView::sectionPackages(const std::vector<GlobalPackage>& packages,
                                                             const std::string& manager) {
    std::vector<GlobalPackage> section;
    std::copy_if(packages.begin(), packages.end(), std::back_inserter(section),
                 [&](const GlobalPackage& package) { return package.manager == manager; });
    std::stable_sort(section.begin(), section.end(),
                     [](const GlobalPackage& a, const GlobalPackage& b) { return a.name < b.name; });
    return section;
}

QWidget* DesktopToolsView::globalBody() {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    const auto& packages = tools_.globalPackages();
    shownGlobals_ = packages;
    column->addWidget(tabTitle(tr("Global tools"), tr("%1 global CLIs").arg(packages.size())));
    column->addWidget(installBar());
    if (packages.empty()) {
        column->addWidget(tabNote(disk_.devScanning() ? tr("Scanning global packages\u2026")
                                                        : tr("No globally-installed CLIs found.")));
        column->addStretch(1);
        return body;
    }
    for (const auto& manager : presentGlobalManagers(packages)) {
        const auto members = sectionPackages(packages, manager);
        auto* section = new QWidget;
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        heading->addWidget(new ColourDot(toolColor(packageManagerColor(manager)), 8), 0, Qt::AlignVCenter);
        heading->addWidget(new KitText(qs(manager), FontSpec{11, FontWeight::bold, FontDesign::monospaced},
                                       Color(tokens::inkBody)));
        heading->addWidget(new KitText("(" + QString::number(members.size()) + ")", FontSpec{11}, Color(tokens::inkMuted)));
        heading->addStretch(1);
        stack->addLayout(heading);
        stack->addWidget(hairlinedCard(false, members, [this](const GlobalPackage& package) {
            auto* row = new GlobalRow(this, package);
            globalRows_.push_back(row);
            return row;
        }));
        column->addWidget(section);
    }
    column->addStretch(1);
    refreshGlobalsInPlace();
    return body;
}

void DesktopToolsView::refreshGlobalsInPlace() {
    if (!sameListing(shownGlobals_, tools_.globalPackages())) {
        const QString typed = globalName_ ? globalName_->text() : QString();
        const bool focused = globalName_ && globalName_->hasFocus();
        rebuild();
        if (globalName_) {
            globalName_->setText(typed);
            if (focused) globalName_->setFocus();
        }
        return;
    }
    // Only the busy marks changed: each row updates its trailing group.
    for (const auto& row : globalRows_) {
        if (!row) continue;
        const GlobalPackage& package = row->package();
        std::string label;
        if (auto mark = tools_.globalsBusy().find(package.id); mark != tools_.globalsBusy().end()) {
            label = mark->second;
        } else if (auto install = tools_.busy().find("global:" + package.name); install != tools_.busy().end()) {
            label = install->second;
        }
        row->setBusyLabel(label);
    }
}

QWidget* DesktopToolsView::installBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    picker_ = new QComboBox;
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker_->setIconSize(QSize(9, 9));
    picker_->setAccessibleName(tr("Package manager"));
    for (const auto& manager : globalManagers(tools_.globalPackages())) {
        picker_->addItem(dotIcon(toolColor(packageManagerColor(manager)), this, 9), qs(manager), qs(manager));
    }
    picker_->setCurrentIndex(std::max(0, picker_->findData(qs(globalManager_))));
    connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (picker_ && index >= 0) globalManager_ = picker_->itemData(index).toString().toStdString();
    });
    row->addWidget(picker_);

    auto* capsule = new CardSurface(999, Color(tokens::surfaceFill));
    auto* inside = new QHBoxLayout;
    inside->setContentsMargins(8, 8, 8, 8);
    inside->setSpacing(4);
    inside->addWidget(new SymbolGlyph("magnifyingglass", 11, Color(tokens::inkMuted)));
    globalName_ = new QLineEdit;
    globalName_->setFrame(false);
    QPalette palette = globalName_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    globalName_->setPalette(palette);
    globalName_->setPlaceholderText(tr("Install a global package by name\u2026"));
    inside->addWidget(globalName_, 1);
    capsule->contentLayout()->addLayout(inside);
    row->addWidget(capsule, 1);

    install_ = filledPill(tr("Install"), Color(tokens::brand2), 8,
                              [this] { installGlobal(); });
    row->addWidget(install_);
    connect(globalName_, &QLineEdit::returnPressed, this, &DesktopToolsView::installGlobal);
    connect(globalName_, &QLineEdit::textChanged, this, &DesktopToolsView::refreshInstallButton);
    refreshInstallButton();
    return bar;
}

void DesktopToolsView::refreshInstallButton() {
    if (install_ && globalName_) install_->setEnabled(!trimmedText(globalName_->text()).empty());
}

void DesktopToolsView::setGlobalManager(std::string manager) {
    globalManager_ = std::move(manager);
    if (picker_) picker_->setCurrentIndex(std::max(0, picker_->findData(qs(globalManager_))));
}

void DesktopToolsView::installGlobal() {
    if (!globalName_) return;
    const std::string name = trimmedText(globalName_->text());
    if (name.empty()) return;
    if (AppServices* services = servicesOf(this); services && services->tools)
        services->tools->installGlobal(globalManager_, name);
    globalName_->clear();
}

ProfileData DesktopToolsView::globalProfile(const GlobalPackage& package) {
    ProfileData data;
    data.symbol = "terminal";
    data.symbolTint = toolColor(packageManagerColor(package.manager));
    data.title = package.name;
    data.subtitle = "Global " + package.manager + " package";
    data.rows.push_back({"Manager", package.manager, false});
    data.rows.push_back({"Version", package.version, true});
    const bool update = hasUpdate(package);
    if (update) data.rows.push_back({"Latest", *package.latest, true});
    if (!package.uninstall.empty()) data.rows.push_back({"Uninstall", package.uninstall, true});
    QPointer<DesktopToolsView> self(this);
    if (update) {
        data.actions.push_back({tr("Update").toStdString(), false, [self, package] {
                                    if (self) self->updateGlobal(package);
                                }});
    }
    if (!package.uninstall.empty()) {
        data.actions.push_back({tr("Uninstall").toStdString(), true, [self, package] {
                                    if (self) self->askUninstallGlobal(package);
                                }});
    }
    return data;
}

void DesktopToolsView::openGlobalProfile(const GlobalPackage& package) { showProfile(globalProfile(package)); }

void DesktopToolsView::updateGlobal(const GlobalPackage& package) {
    if (AppServices* services = servicesOf(this); services && services->tools) services->tools->upgradeGlobal(package);
}

void DesktopToolsView::copyText(const std::string& text) {
    if (AppServices* services = servicesOf(this); services && services->disk) services->disk->copyToPasteboard(text);
}

void DesktopToolsView::confirm(const QString& title, const QString& message, const QString& confirmLabel,
                               std::function<void(ToolsServicing&)> run) {
    if (confirmation_) confirmation_->cancel();
    QPointer<DesktopToolsView> self(this);
    confirmation_ = new ConfirmationDialog(
        this, title, message, confirmLabel,
        [self, run] {
            if (!self) return;
            if (AppServices* services = servicesOf(self); services && services->tools) run(*services->tools);
        },
        [] {});
}

void DesktopToolsView::askUninstallGlobal(const GlobalPackage& package) {
    if (package.uninstall.empty()) return;
    confirm(tr("Uninstall %1?").arg(qs(package.name)),
            tr("Removes the global %1 package %2 from disk \u2014 permanent.").arg(qs(package.manager), qs(package.name)),
            tr("Uninstall"), [package](ToolsServicing& tools) { tools.uninstallGlobal(package); });
}

void DesktopToolsView::askPrune() {
    confirm(tr("Prune unused Docker data?"),
            tr("Removes unused images and build cache from disk. They re-download or rebuild when next needed."),
            tr("Prune"), [](ToolsServicing& tools) { tools.pruneDocker(); });
}

void DesktopToolsView::askRemoveImage(const ContainerImage& image) {
    confirm(tr("Remove image %1?").arg(qs(image.repoTag)),
            tr("Deletes the image %1 from disk. It re-pulls when next needed.").arg(qs(image.repoTag)), tr("Remove"),
            [image](ToolsServicing& tools) { tools.removeImage(image); });
}

void DesktopToolsView::askRemoveContainer(const ContainerInstance& container) {
    confirm(tr("Remove container %1?").arg(qs(container.name)),
            tr("Deletes the container %1 and its writable layer \u2014 permanent.").arg(qs(container.name)), tr("Remove"),
            [container](ToolsServicing& tools) { tools.removeContainer(container); });
}

void DesktopToolsView::askDeleteSimulator(const SimDevice& device) {
    confirm(tr("Delete simulator %1?").arg(qs(device.name)),
            tr("Deletes %1 and all its data from disk \u2014 permanent.").arg(qs(device.name)), tr("Delete"),
            [device](ToolsServicing& tools) { tools.deleteSimulator(device); });
}

void DesktopToolsView::askDeleteUnavailableSimulators(int count) {
    confirm(qs(formatCountMessage("{count, plural, one {Delete # unavailable simulator?} other {Delete # unavailable simulators?}}", count)),
            tr("Removes every simulator whose iOS runtime is gone, plus their data \u2014 permanent."), tr("Delete"),
            [](ToolsServicing& tools) { tools.deleteUnavailableSimulators(); });
}

void DesktopToolsView::toggleContainer(const ContainerInstance& container) {
    if (AppServices* services = servicesOf(this); services && services->tools) services->tools->toggleContainer(container);
}

// MARK: sheets

void DesktopToolsView::inspect(std::optional<std::string> toolId) {
    ChildSwap::retire(toolchainOverlay_);
    inspected_ = std::move(toolId);
    if (!inspected_) return;
    closeProfile();
    QPointer<DesktopToolsView> self(this);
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
    column->addWidget(scrolled(new ToolchainDetailView(tools_, disk_, *inspected_, home_)), 1);
    toolchainOverlay_ = new SheetScrim(sheet, close, this);
    placeSheets();
    toolchainOverlay_->show();
    toolchainOverlay_->raise();
}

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
    profileOverlay_->hide();
    profileOverlay_->deleteLater();
    profileOverlay_ = nullptr;
}

void DesktopToolsView::setSelectedBrew(std::set<std::string> ids) {
    if (ids == selectedBrew_) return;
    selectedBrew_ = std::move(ids);
    if (tab_ == ToolsSubTab::homebrew) rebuild();
}

void DesktopToolsView::toggleBrewSelection(const std::string& id) {
    auto ids = selectedBrew_;
    if (!ids.erase(id)) ids.insert(id);
    setSelectedBrew(std::move(ids));
}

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
    if (AppServices* services = servicesOf(this); services && services->tools) services->tools->upgradeAllBrew();
}

void DesktopToolsView::upgradeBrewItem(const BrewItem& item) {
    if (AppServices* services = servicesOf(this); services && services->tools) services->tools->upgradeBrew(item);
}

void DesktopToolsView::updateSelectedBrew() {
    for (const auto& item : selectedBrewItems()) {
        if (item.outdated) upgradeBrewItem(item);
    }
    setSelectedBrew({});
}

void DesktopToolsView::askRemoveBrew(const BrewItem& item) {
    confirm(tr("Remove %1?").arg(qs(item.name)),
            tr("Uninstalls the Homebrew %1 %2 from disk \u2014 permanent, not moved to Trash.")
                .arg(item.isCask ? tr("cask") : tr("formula"), qs(item.name)),
            tr("Remove"), [item](ToolsServicing& tools) { tools.uninstallBrew(item); });
}

void DesktopToolsView::askUninstallSelectedBrew() {
    QPointer<DesktopToolsView> self(this);
    if (confirmation_) confirmation_->cancel();
    confirmation_ = new ConfirmationDialog(
        this, tr("Uninstall %1 Homebrew items?").arg(selectedBrewItems().size()),
        tr("Uninstalls every selected formula and cask from disk \u2014 permanent, not moved to Trash."), tr("Uninstall"),
        [self] {
            if (!self) return;
            // The selection as it is now; the queue in the service runs them one after another.
            if (AppServices* services = servicesOf(self); services && services->tools) {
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

void DesktopToolsView::showInstall(bool shown) {
    ChildSwap::retire(installOverlay_);
    if (!shown) return;
    QPointer<DesktopToolsView> self(this);
    auto close = [self] {
        if (self) self->showInstall(false);
    };
    auto* sheet = new PopoverBackground;
    sheet->setFixedSize(BrewInstallPanel::kSize);
    sheet->contentLayout()->addWidget(new BrewInstallPanel(this, tools_, close));
    installOverlay_ = new SheetScrim(sheet, close, this);
    placeSheets();
    installOverlay_->show();
    installOverlay_->raise();
}

void DesktopToolsView::refreshBulkBar() {
    ChildSwap::retire(bulkBar_);
    if (tab_ != ToolsSubTab::homebrew || selectedBrew_.empty()) return;
    auto* bar = new FloatingActionBar(FloatingBarEmphasis::neutral, this);
    bar->contentLayout()->addWidget(HomebrewTab::bulkBar(this, selectedBrewItems()));
    bulkBar_ = bar;
    placeSheets();
    bar->show();
    bar->raise();
}

void DesktopToolsView::placeSheets() {
    if (toolchainOverlay_) toolchainOverlay_->place();
    if (profileOverlay_) profileOverlay_->place();
    if (installOverlay_) installOverlay_->place();
    if (bulkBar_) {
        const int height = bulkBar_->sizeHint().height();
        bulkBar_->setGeometry(0, this->height() - height, width(), height);
    }
}

}  // namespace vantry
