// The Tools page's global packages: the managers' sections, the install bar
// and each package's profile.
#include "developer/views/DesktopToolsView.h"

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
#include "disk/services/DiskServicing.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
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

// Builds the global packages body and keeps it in step with the tools state. globalBody stores a
// copy of the package list, then lays out the install bar and one card of rows per manager.
// refreshGlobalsInPlace compares that copy with the current list: a changed listing rebuilds the
// page, while an unchanged one only updates the rows' busy labels. The picker and the name field
// feed installGlobal, and each package's profile offers the update and uninstall actions that
// apply to it.
AppServices* globalsServices(const QWidget* widget) { return KitEnvironment::of(widget).services; }

// A round dot in the manager's colour, as the picker's option icon.
QIcon dotIcon(const Color& color, const QWidget* context, int side) {
    // The pixmap has twice the side in pixels with a device ratio of 2, so painting still uses
    // logical units: side 9 gives 18 by 18 pixels and a circle drawn as 9 by 9, which stays sharp
    // on high-density screens.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap's contents are undefined, so it must be cleared before painting or the corners
    // around the circle could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is resolved once, so the icon keeps the colour scheme in force when it was made.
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
        // Resolving the colour on each paint lets the dot follow a change of colour scheme at its
        // next repaint.
        painter.setBrush(toQColor(color_.resolved(KitEnvironment::of(this).colorScheme)));
        painter.drawEllipse(QRectF(0, 0, side_, side_));
    }

private:
    Color color_;
    int side_;
};

// Decides between a rebuild and an in-place update. The four-iterator std::equal also rejects
// lists of different lengths, and order counts, so the same packages rearranged are a change. Only
// these four fields are compared: a change in another field alone does not trigger a rebuild.
bool sameListing(const std::vector<GlobalPackage>& a, const std::vector<GlobalPackage>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GlobalPackage& x, const GlobalPackage& y) {
        return x.id == y.id && x.version == y.version && x.latest == y.latest && x.uninstall == y.uninstall;
    });
}

}  // namespace

// MARK: global packages

std::vector<std::string> DesktopToolsView::presentGlobalManagers(const std::vector<GlobalPackage>& packages) {
    // The set removes duplicates and sorts: packages from yarn, npm and npm give npm, yarn.
    std::set<std::string> managers;
    for (const auto& package : packages) managers.insert(package.manager);
    return {managers.begin(), managers.end()};
}

std::vector<std::string> DesktopToolsView::globalManagers(const std::vector<GlobalPackage>& packages) {
    // These four are offered even when nothing is installed, so the picker is never empty.
    // Managers found in the list join them in sorted order: one package from "pip" gives bun, npm,
    // pip, pnpm, yarn.
    std::set<std::string> managers{"npm", "pnpm", "yarn", "bun"};
    for (const auto& package : packages) managers.insert(package.manager);
    return {managers.begin(), managers.end()};
}

std::vector<GlobalPackage> DesktopToolsView::sectionPackages(const std::vector<GlobalPackage>& packages,
                                                             const std::string& manager) {
    std::vector<GlobalPackage> section;
    std::copy_if(packages.begin(), packages.end(), std::back_inserter(section),
                 [&](const GlobalPackage& package) { return package.manager == manager; });
    // Names compare by character code, so "Zed" comes before "abc". The stable sort keeps packages
    // with equal names in their listed order.
    std::stable_sort(section.begin(), section.end(),
                     [](const GlobalPackage& a, const GlobalPackage& b) { return a.name < b.name; });
    return section;
}

QWidget* DesktopToolsView::globalBody() {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    const auto& packages = tools_.globalPackages();
    // The copy must be taken before the refresh at the end of this method; otherwise that refresh
    // would see a difference and call rebuild in the middle of building. Taking it before the
    // early return also records an empty list as shown.
    shownGlobals_ = packages;
    column->addWidget(tabTitle(tr("Global tools"), tr("%1 global CLIs").arg(packages.size())));
    column->addWidget(installBar());
    if (packages.empty()) {
        // An empty list can mean that the scan is still running, so the note checks for that
        // before saying nothing was found.
        column->addWidget(tabNote(disk_.devScanning() ? tr("Scanning global packages\u2026")
                                                        : tr("No globally-installed CLIs found.")));
        column->addStretch(1);
        return body;
    }
    // Sections come from the managers that have packages, not from the picker's longer list, so no
    // section is empty.
    for (const auto& manager : presentGlobalManagers(packages)) {
        const auto members = sectionPackages(packages, manager);
        auto* section = new QWidget;
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        heading->addWidget(new ColourDot(toolColor(packageManagerColor(manager)), 8), 0, Qt::AlignVCenter);
        heading->addWidget(new KitText(viewText(manager), FontSpec{11, FontWeight::bold, FontDesign::monospaced},
                                       Color(tokens::inkBody)));
        heading->addWidget(new KitText("(" + QString::number(members.size()) + ")", FontSpec{11}, Color(tokens::inkMuted)));
        heading->addStretch(1);
        stack->addLayout(heading);
        stack->addWidget(hairlinedCard(false, members, [this](const GlobalPackage& package) {
            auto* row = new GlobalRow(this, package);
            // Each row is remembered so that refreshGlobalsInPlace can reach it later without
            // rebuilding the card.
            globalRows_.push_back(row);
            return row;
        }));
        column->addWidget(section);
    }
    column->addStretch(1);
    // New rows start without a busy label from the state; this call gives them one at once if work
    // on their package is already under way.
    refreshGlobalsInPlace();
    return body;
}

void DesktopToolsView::refreshGlobalsInPlace() {
    if (!sameListing(shownGlobals_, tools_.globalPackages())) {
        // The typed text and the focus are saved before the rebuild, since installBar makes a new
        // field each time it runs. Without this, a scan finishing while the user types would lose
        // the input.
        const QString typed = globalName_ ? globalName_->text() : QString();
        const bool focused = globalName_ && globalName_->hasFocus();
        rebuild();
        // The pointer is tested and read again because it may now refer to a different field, or
        // to none. Setting the text also fires textChanged, which updates the Install button.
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
        // A mark under the package's id wins; failing that, a running install is looked up by
        // name, so "eslint" is sought as "global:eslint".
        if (auto mark = tools_.globalsBusy().find(package.id); mark != tools_.globalsBusy().end()) {
            label = mark->second;
        } else if (auto install = tools_.busy().find("global:" + package.name); install != tools_.busy().end()) {
            label = install->second;
        }
        // The label is passed on even when empty, so a row whose work has ended gets its earlier
        // label replaced.
        row->setBusyLabel(label);
    }
}

QWidget* DesktopToolsView::installBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    picker_ = new KitChoiceButton;
    picker_->setIconSize(QSize(9, 9));
    picker_->setAccessibleName(tr("Package manager"));
    for (const auto& manager : globalManagers(tools_.globalPackages())) {
        picker_->addItem(dotIcon(toolColor(packageManagerColor(manager)), this, 9), viewText(manager), viewText(manager));
    }
    // findData gives -1 for a manager that is not listed, and max turns that into 0, the first
    // entry.
    picker_->setCurrentIndex(std::max(0, picker_->findData(viewText(globalManager_))));
    // Connecting after the items are filled in and the first choice is made keeps those steps from
    // writing to globalManager_.
    connect(picker_, &KitChoiceButton::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no current item, which has no manager to store.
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
    // A transparent base lets the capsule's own fill show through behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    globalName_->setPalette(palette);
    globalName_->setPlaceholderText(tr("Install a global package by name\u2026"));
    inside->addWidget(globalName_, 1);
    capsule->contentLayout()->addLayout(inside);
    row->addWidget(capsule, 1);

    install_ = filledPill(tr("Install"), Color(tokens::brand2), 8,
                              [this] { installGlobal(); });
    row->addWidget(install_);
    // Return reaches installGlobal without passing through the button, so the disabled button does
    // not stop it; installGlobal tests for an empty name itself.
    connect(globalName_, &QLineEdit::returnPressed, this, &DesktopToolsView::installGlobal);
    connect(globalName_, &QLineEdit::textChanged, this, &DesktopToolsView::refreshInstallButton);
    // textChanged has not fired for the new, empty field, so the button's first state has to be
    // set by hand.
    refreshInstallButton();
    return bar;
}

// Uses the same typedText test as installGlobal, so the button is enabled just when there is a
// name to install. Both widgets are checked because either may be absent.
void DesktopToolsView::refreshInstallButton() {
    if (install_ && globalName_) install_->setEnabled(!typedText(globalName_->text()).empty());
}

void DesktopToolsView::setGlobalManager(std::string manager) {
    // The choice is stored even when there is no picker; installBar reads it when it next builds
    // one.
    globalManager_ = std::move(manager);
    if (picker_) picker_->setCurrentIndex(std::max(0, picker_->findData(viewText(globalManager_))));
}

void DesktopToolsView::installGlobal() {
    if (!globalName_) return;
    const std::string name = typedText(globalName_->text());
    if (name.empty()) return;
    if (AppServices* services = globalsServices(this); services && services->tools)
        services->tools->installGlobal(globalManager_, name);
    // Clearing fires textChanged, which in turn disables the Install button until another name is
    // typed.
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
    // One flag governs the Latest row and the Update action, and latest is dereferenced only when
    // it is true.
    const bool update = hasUpdate(package);
    if (update) data.rows.push_back({"Latest", *package.latest, true});
    if (!package.uninstall.empty()) data.rows.push_back({"Uninstall", package.uninstall, true});
    QPointer<DesktopToolsView> self(this);
    if (update) {
        // The package is captured by copy so that the action does not depend on the caller's
        // reference, and the page is checked in case it has been destroyed by then.
        data.actions.push_back({tr("Update").toStdString(), false, [self, package] {
                                    if (self) self->updateGlobal(package);
                                }});
    }
    // Offered only with an uninstall command, as askUninstallGlobal returns without asking when
    // there is none.
    if (!package.uninstall.empty()) {
        data.actions.push_back({tr("Uninstall").toStdString(), true, [self, package] {
                                    if (self) self->askUninstallGlobal(package);
                                }});
    }
    return data;
}

void DesktopToolsView::openGlobalProfile(const GlobalPackage& package) { showProfile(globalProfile(package)); }

// Starts the upgrade at once, with no confirmation; without services the call does nothing.
void DesktopToolsView::updateGlobal(const GlobalPackage& package) {
    if (AppServices* services = globalsServices(this); services && services->tools) services->tools->upgradeGlobal(package);
}

}  // namespace vantry
