#include "developer/views/GlobalToolsTab.h"

#include "developer/services/ToolsServicing.h"
#include "developer/services/ToolsState.h"
#include "developer/views/DeveloperTabParts.h"
#include "developer/views/PageHandle.h"
#include "developer/views/ToolsPageActions.h"
#include "developer/views/ToolsRows.h"
#include "disk/services/DiskState.h"
#include "helper/DeveloperToolColors.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/HairlinedRows.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

// A round dot in the manager's colour, as the picker's option icon.
QIcon managerDotIcon(const Color& color, const QWidget* context, int side) {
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
class ManagerDot : public QWidget {
public:
    ManagerDot(Color color, int side) : color_(std::move(color)), side_(side) { setFixedSize(side, side); }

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

bool sameGlobalListing(const std::vector<GlobalPackage>& a, const std::vector<GlobalPackage>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GlobalPackage& x, const GlobalPackage& y) {
        return x.id == y.id && x.version == y.version && x.latest == y.latest && x.uninstall == y.uninstall;
    });
}

}  // namespace

GlobalToolsTab::GlobalToolsTab(ToolsPageActions& page, const ToolsState& tools, const DiskState& disk,
                               std::function<void()> rebuild)
    : page_(page), tools_(tools), disk_(disk), rebuild_(std::move(rebuild)) {}

std::vector<std::string> GlobalToolsTab::presentManagers(const std::vector<GlobalPackage>& packages) {
    std::set<std::string> managers;
    for (const auto& package : packages) managers.insert(package.manager);
    return {managers.begin(), managers.end()};
}

std::vector<std::string> GlobalToolsTab::managers(const std::vector<GlobalPackage>& packages) {
    std::set<std::string> managers{"npm", "pnpm", "yarn", "bun"};
    for (const auto& package : packages) managers.insert(package.manager);
    return {managers.begin(), managers.end()};
}

std::vector<GlobalPackage> GlobalToolsTab::sectionPackages(const std::vector<GlobalPackage>& packages,
                                                           const std::string& manager) {
    std::vector<GlobalPackage> section;
    std::copy_if(packages.begin(), packages.end(), std::back_inserter(section),
                 [&](const GlobalPackage& package) { return package.manager == manager; });
    std::stable_sort(section.begin(), section.end(),
                     [](const GlobalPackage& a, const GlobalPackage& b) { return a.name < b.name; });
    return section;
}

QWidget* GlobalToolsTab::body() {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    const auto& packages = tools_.globalPackages();
    shown_ = packages;
    column->addWidget(tabTitle(QObject::tr("Global tools"), QObject::tr("%1 global CLIs").arg(packages.size())));
    column->addWidget(installBar());
    if (packages.empty()) {
        column->addWidget(tabNote(disk_.devScanning() ? QObject::tr("Scanning global packages\u2026")
                                                      : QObject::tr("No globally-installed CLIs found.")));
        column->addStretch(1);
        return body;
    }
    for (const auto& manager : presentManagers(packages)) {
        const auto members = sectionPackages(packages, manager);
        auto* section = new QWidget;
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        heading->addWidget(new ManagerDot(toolColor(packageManagerColor(manager)), 8), 0, Qt::AlignVCenter);
        heading->addWidget(new KitText(viewText(manager), FontSpec{11, FontWeight::bold, FontDesign::monospaced},
                                       Color(tokens::inkBody)));
        heading->addWidget(new KitText("(" + QString::number(members.size()) + ")", FontSpec{11}, Color(tokens::inkMuted)));
        heading->addStretch(1);
        stack->addLayout(heading);
        stack->addWidget(hairlinedCard(false, members, [this](const GlobalPackage& package) {
            auto* row = new GlobalRow(&page_, package);
            rows_.push_back(row);
            return row;
        }));
        column->addWidget(section);
    }
    column->addStretch(1);
    refreshInPlace();
    return body;
}

void GlobalToolsTab::forget() {
    rows_.clear();
    field_ = nullptr;
    install_ = nullptr;
    picker_ = nullptr;
}

void GlobalToolsTab::refreshInPlace() {
    if (!sameGlobalListing(shown_, tools_.globalPackages())) {
        const QString typed = field_ ? field_->text() : QString();
        const bool focused = field_ && field_->hasFocus();
        rebuild_();
        if (field_) {
            field_->setText(typed);
            if (focused) field_->setFocus();
        }
        return;
    }
    // Only the busy marks changed: each row updates its trailing group.
    for (const auto& row : rows_) {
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

QWidget* GlobalToolsTab::installBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    picker_ = new KitChoiceButton;
    picker_->setIconSize(QSize(9, 9));
    picker_->setAccessibleName(QObject::tr("Package manager"));
    for (const auto& manager : managers(tools_.globalPackages())) {
        picker_->addItem(managerDotIcon(toolColor(packageManagerColor(manager)), page_.pageWidget(), 9),
                         viewText(manager), viewText(manager));
    }
    picker_->setCurrentIndex(std::max(0, picker_->findData(viewText(manager_))));
    QObject::connect(picker_, &KitChoiceButton::currentIndexChanged, page_.pageWidget(), [this](int index) {
        if (picker_ && index >= 0) manager_ = picker_->itemData(index).toString().toStdString();
    });
    row->addWidget(picker_);

    auto* capsule = new CardSurface(999, Color(tokens::surfaceFill));
    auto* inside = new QHBoxLayout;
    inside->setContentsMargins(8, 8, 8, 8);
    inside->setSpacing(4);
    inside->addWidget(new SymbolGlyph("magnifyingglass", 11, Color(tokens::inkMuted)));
    field_ = new QLineEdit;
    field_->setFrame(false);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(palette);
    field_->setPlaceholderText(QObject::tr("Install a global package by name\u2026"));
    inside->addWidget(field_, 1);
    capsule->contentLayout()->addLayout(inside);
    row->addWidget(capsule, 1);

    install_ = filledPill(QObject::tr("Install"), Color(tokens::brand2), 8, [this] { install(); });
    row->addWidget(install_);
    QObject::connect(field_, &QLineEdit::returnPressed, page_.pageWidget(), [this] { install(); });
    QObject::connect(field_, &QLineEdit::textChanged, page_.pageWidget(), [this] { refreshInstallButton(); });
    refreshInstallButton();
    return bar;
}

void GlobalToolsTab::refreshInstallButton() {
    if (install_ && field_) install_->setEnabled(!typedText(field_->text()).empty());
}

void GlobalToolsTab::setManager(std::string manager) {
    manager_ = std::move(manager);
    if (picker_) picker_->setCurrentIndex(std::max(0, picker_->findData(viewText(manager_))));
}

void GlobalToolsTab::install() {
    if (!field_) return;
    const std::string name = typedText(field_->text());
    if (name.empty()) return;
    if (AppServices* services = KitEnvironment::servicesOf(page_.pageWidget()); services && services->tools)
        services->tools->installGlobal(manager_, name);
    field_->clear();
}

ProfileData GlobalToolsTab::profile(const GlobalPackage& package) {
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
    PageHandle<ToolsPageActions> self(&page_);
    if (update) {
        data.actions.push_back({QObject::tr("Update").toStdString(), false, [self, package] {
                                    if (self) self->updateGlobal(package);
                                }});
    }
    if (!package.uninstall.empty()) {
        data.actions.push_back({QObject::tr("Uninstall").toStdString(), true, [self, package] {
                                    if (self) self->askUninstallGlobal(package);
                                }});
    }
    return data;
}

}  // namespace vantry
