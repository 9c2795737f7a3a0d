#include "apps/views/UninstallListView.h"

#include "base/CountWording.h"
#include "apps/OwnerRemoval.h"
#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppCells.h"
#include "apps/views/AppsPageParts.h"
#include "model/AppDefaults.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "model/services/TrashState.h"
#include "platform/PreferenceDomain.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QMenu>

#include <algorithm>
#include <chrono>

namespace vantry {

using namespace AppsPageParts;

namespace {

Date now() { return std::chrono::system_clock::now(); }

std::set<std::string> toStd(const std::set<QString>& ids) {
    std::set<std::string> out;
    for (const QString& id : ids) out.insert(id.toStdString());
    return out;
}

}  // namespace

CollectionLayout UninstallListView::storedLayout(const std::string& key) {
    if (auto stored = AppDefaults::store().object(key))
        if (const std::string* text = stored->asString())
            if (auto layout = enumFromRaw<CollectionLayout>(*text)) return *layout;
    return CollectionLayout::list;
}

UninstallListView::UninstallListView(AppsState& apps, TrashState& trash, Bindings bindings, std::string layoutKey,
                                     QWidget* chromeHost, QWidget* parent)
    : CollectionPage(parent),
      apps_(apps),
      trash_(trash),
      bindings_(std::move(bindings)),
      layoutKey_(std::move(layoutKey)),
      chromeHost_(chromeHost ? chromeHost : this),
      layout_(storedLayout(layoutKey_)) {
    // What a screen reader calls the list the keyboard moves through.
    browser()->setAccessibleName(tr("Installed apps"));
    wasScanning_ = apps_.scanning();
    installedCount_ = apps_.installed().size();
    // A page that comes on screen during a scan holds its order at once.
    if (wasScanning_) pinOrder();

    connect(&apps_, &AppsState::installedChanged, this, [this] {
        if (apps_.installed().size() != installedCount_) {
            installedCount_ = apps_.installed().size();
            if (apps_.scanning() && pinned_.empty()) pinOrder();
        }
        rebuild();
        refreshChrome();
    });
    connect(&apps_, &AppsState::scanningChanged, this, &UninstallListView::scanningChanged);
    connect(&apps_, &AppsState::busyChanged, this, &UninstallListView::rebuild);
    connect(&trash_, &TrashState::trashChanged, this, &UninstallListView::rebuild);
    applyChrome();
    rebuild();
}

std::string UninstallListView::subtitle() const {
    const auto note = unmeasuredNote(scope_, apps_.installed());
    return installedSubtitle(apps_.installed()) + (note ? " \u00B7 " + *note : std::string());
}

std::vector<InstalledApp> UninstallListView::filtered() const {
    return filteredApps(apps_.installed(), scope_, query_.toStdString(), sort_, ascending_, now());
}

void UninstallListView::pinOrder() {
    pinned_.clear();
    for (const InstalledApp& app : filtered()) pinned_.push_back(app.id);
}

void UninstallListView::scanningChanged() {
    const bool scanning = apps_.scanning();
    if (scanning == wasScanning_) return;
    wasScanning_ = scanning;
    if (scanning) pinOrder();
    else pinned_.clear();
    if (rescan_) rescan_->setScanning(scanning);
    rebuild();
}

void UninstallListView::browseChanged() {
    if (apps_.scanning()) pinOrder();
    else pinned_.clear();
    rebuild();
}

void UninstallListView::setScope(AppScope scope) {
    if (scope == scope_) return;
    scope_ = scope;
    if (bindings_.isSelecting.value()) bindings_.selection.write({});
    browseChanged();
    // The sort menu locks or unlocks with the scope.
    applyChrome();
}

void UninstallListView::setSort(AppSort sort, bool ascending) {
    if (sort == sort_ && ascending == ascending_) return;
    sort_ = sort;
    ascending_ = ascending;
    browseChanged();
}

void UninstallListView::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

void UninstallListView::setLayout(CollectionLayout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    AppDefaults::store().set(layoutKey_, PropertyValue(std::string(rawValue(layout))));
    rebuild();
}

void UninstallListView::showLayout(CollectionLayout layout) {
    layout_ = layout;
    applyChrome();
    rebuild();
}

void UninstallListView::applyChrome() {
    PageChromeSlots toolbar;
    toolbar.leading = [this]() -> QWidget* {
        return selectButton_ = new CollectionSelectButton(
            Binding<bool>{[this] { return bindings_.isSelecting.value(); },
                          [this](bool on) {
                              bindings_.isSelecting.write(on);
                              rebuild();
                          }},
            [this] {
                bindings_.selection.write({});
                rebuild();
            });
    };
    toolbar.actions = [this]() -> QWidget* {
        auto* group = new QWidget;
        auto* line = row(group, 6);
        scopeMenu_ = CollectionScopeMenu::of<AppScope, InstalledApp>(
            Binding<AppScope>{[this] { return scope_; }, [this](AppScope scope) { setScope(scope); }},
            apps_.installed());
        line->addWidget(scopeMenu_);
        line->addWidget(new CollectionLayoutPicker(
            Binding<CollectionLayout>{[this] { return layout_; }, [this](CollectionLayout layout) { setLayout(layout); }}));
        std::optional<QString> locked;
        if (auto reason = sortLockReason(scope_)) locked = tr(reason->c_str());
        // The direction is written first, then the order, as the menu does.
        auto pendingAscending = std::make_shared<bool>(ascending_);
        line->addWidget(CollectionSortMenu::of(
            Binding<AppSort>{[this] { return sort_; },
                             [this, pendingAscending](AppSort sort) { setSort(sort, *pendingAscending); }},
            Binding<bool>{[this] { return ascending_; },
                          [this, pendingAscending](bool ascending) {
                              *pendingAscending = ascending;
                              setSort(sort_, ascending);
                          }},
            locked));
        rescan_ = new RescanButton(apps_.scanning(), tr("Rescan apps"), std::nullopt, "arrow.clockwise", [this] {
            if (AppServices* services = AppsPageParts::services(this); services && services->apps)
                services->apps->refresh();
        });
        line->addWidget(rescan_);
        return group;
    };
    pageChrome(chromeHost_, subtitle(),
               Binding<QString>{[this] { return query_; }, [this](QString query) { setQuery(query); }},
               kSearchPrompt, toolbar);
}

void UninstallListView::refreshChrome() {
    PageChrome::of(chromeHost_)->setSubtitle(subtitle());
    if (scopeMenu_) {
        // The counts follow the installed apps.
        applyChrome();
    }
}

void UninstallListView::refresh() {
    if (selectButton_) selectButton_->refresh();
    rebuild();
}

void UninstallListView::rebuild() {
    const auto& installed = apps_.installed();
    shown_ = applyPinnedOrder(filtered(), pinned_);
    QString text;
    if (installed.empty()) text = apps_.scanning() ? tr("Scanning installed apps\u2026") : tr("No apps found.");
    else if (shown_.empty()) text = QString::fromStdString(noMatchMessage(scope_, query_.toStdString()));
    if (!text.isEmpty()) {
        showMessage(text, [&text] { return messageView(text); });
        return;
    }
    showBrowser();
    const bool selecting = bindings_.isSelecting.value();
    const std::set<QString> selection = bindings_.selection.value();
    // The selection bar, or the Trash bar, floats over the list's foot.
    browser()->setBottomMargin(!selection.empty() || trash_.emptyTrashPromptGB() ? 88 : 16);
    const auto busy = apps_.busy();
    CollectionItemViews<InstalledApp, std::string> views;
    views.id = [](const InstalledApp& app) { return QString::fromStdString(app.id); };
    views.destination = [](const InstalledApp& app) { return std::optional<std::string>(app.id); };
    views.push = [this](const std::string& id) {
        if (bindings_.openProfile) bindings_.openProfile(id);
    };
    views.onDelete = [this](const std::vector<QString>&) { deleteSelection(); };
    views.rowLabel = [](const InstalledApp& app) { return QString::fromStdString(app.name); };
    views.row = [selecting, selection, busy](const InstalledApp& app) -> QWidget* {
        auto found = busy.find(app.id);
        return new AppListRow(app, selecting, selection.contains(QString::fromStdString(app.id)),
                              found == busy.end() ? std::nullopt : std::optional(found->second));
    };
    views.cell = [selecting, selection, busy](const InstalledApp& app) -> QWidget* {
        auto found = busy.find(app.id);
        return AppGridCell::make(app, selecting, selection.contains(QString::fromStdString(app.id)),
                                 found == busy.end() ? std::nullopt : std::optional(found->second));
    };
    views.cellHeight = [busy](const InstalledApp& app, int width, const ViewEnvironment& environment) {
        auto found = busy.find(app.id);
        return AppGridCell::height(app, found == busy.end() ? std::nullopt : std::optional(found->second), width,
                                   environment);
    };
    views.rowMenu = [this](const InstalledApp& app, QMenu& menu) { fillMenu(app, menu); };
    std::vector<CollectionSection<InstalledApp>> sections{{QStringLiteral("all"), std::nullopt, std::nullopt, shown_}};
    browser()->setContent(std::move(sections), layout_, selecting,
                         Binding<std::set<QString>>{[this] { return bindings_.selection.value(); },
                                                    [this](std::set<QString> ids) {
                                                        // The host draws the marks afresh.
                                                        bindings_.selection.write(std::move(ids));
                                                    }},
                         std::move(views));
}

void UninstallListView::fillMenu(const InstalledApp& app, QMenu& menu) {
    const std::set<QString> selection = bindings_.selection.value();
    const QString id = QString::fromStdString(app.id);
    std::set<std::string> targets{app.id};
    if (selection.contains(id)) targets = toStd(selection);
    const std::vector<InstalledApp> apps = appsWithIDs(apps_.installed(), targets);
    if (apps.empty()) return;
    auto fileActions = [this]() -> FileActionsServicing* {
        AppServices* services = AppsPageParts::services(this);
        return services ? services->fileActions : nullptr;
    };
    std::vector<std::string> paths;
    for (const InstalledApp& each : apps) paths.push_back(each.bundlePath);
    addRevealAction(menu, [fileActions, paths] {
        if (FileActionsServicing* service = fileActions()) service->revealInFinder(paths);
    });
    if (apps.size() == 1) {
        const InstalledApp one = apps.front();
        menu.addAction(tr("Copy Name"), this, [fileActions, one] {
            if (FileActionsServicing* service = fileActions()) service->copyToPasteboard(one.name);
        });
        menu.addAction(tr("Copy Path"), this, [fileActions, one] {
            if (FileActionsServicing* service = fileActions()) service->copyToPasteboard(one.bundlePath);
        });
    }
    const std::vector<InstalledApp> removable = removableAppsWithIDs(apps_.installed(), targets);
    if (removable.empty()) return;
    std::set<std::string> ids;
    for (const InstalledApp& each : removable) ids.insert(each.id);
    menu.addSeparator();
    // An app its owner removes is uninstalled, not moved to the Trash.
    const bool throughOwner = std::any_of(removable.begin(), removable.end(),
                                          [](const InstalledApp& each) { return OwnerRemoval::leavesThroughOwner(each); });
    const auto count = static_cast<std::int64_t>(removable.size());
    const QString pattern = throughOwner
                                ? tr("{count, plural, =1 {Uninstall\u2026} other {Uninstall # Apps\u2026}}")
                                : tr("{count, plural, =1 {Move to Trash\u2026} other {Move # Apps to Trash\u2026}}");
    const QString label = QString::fromStdString(formatCountMessage(pattern.toStdString(), count));
    menu.addAction(label, this, [this, ids] {
        if (bindings_.requestRemoval) bindings_.requestRemoval(ids);
    });
}

void UninstallListView::deleteSelection() {
    const std::vector<InstalledApp> removable =
        removableAppsWithIDs(apps_.installed(), toStd(bindings_.selection.value()));
    if (removable.empty() || !bindings_.requestRemoval) return;
    std::set<std::string> ids;
    for (const InstalledApp& each : removable) ids.insert(each.id);
    bindings_.requestRemoval(ids);
}

}  // namespace vantry
