#include "apps/views/UninstallReviewBody.h"

#include "apps/RemovalPlanWording.h"
#include "base/CountWording.h"
#include "apps/UninstallReviewWording.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/FootprintBlindSpotBanner.h"
#include "apps/views/UninstallRows.h"
#include "files/views/FileTreeGutter.h"
#include "files/views/FileTreeRow.h"
#include "model/services/AppServices.h"
#include "ui/views/ViewText.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/Checkbox.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WindowedRowColumn.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

using namespace AppsPageParts;

namespace {

CheckState checkState(SelectionExtent extent) {
    switch (extent) {
        case SelectionExtent::none: return CheckState::off;
        case SelectionExtent::some: return CheckState::mixed;
        case SelectionExtent::all: return CheckState::on;
    }
    return CheckState::off;
}

// A plain ground behind a tree row or a block of them.
class Ground : public QWidget {
public:
    explicit Ground(std::optional<Color> fill) : fill_(std::move(fill)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!fill_) return;
        QPainter painter(this);
        painter.fillRect(rect(), qcolor(*fill_, KitEnvironment::of(this)));
    }

private:
    std::optional<Color> fill_;
};

// A whole area that runs an action when clicked (the Select All label).
class ClickArea : public QWidget {
public:
    explicit ClickArea(std::function<void()> action) : action_(std::move(action)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && action_) action_();
    }

private:
    std::function<void()> action_;
};

// `row` set in by `depth` levels under its branch guides.
QWidget* guided(QWidget* content, int depth, bool continues, bool last, std::optional<Color> fill, int height) {
    auto* holder = new Ground(std::move(fill));
    const int inset = static_cast<int>(FileTreeGutter::kLevel) * depth;
    auto* layout = row(holder, 0, QMargins(inset, 0, 0, 0));
    layout->addWidget(content);
    auto* gutter = FileTreeRow::gutter(depth, continues, last, holder);
    gutter->setGeometry(0, 0, inset + FileTreeRow::kPaddingX + 1, height);
    gutter->raise();
    holder->setFixedHeight(height);
    return holder;
}

// Root-owned items the helper cannot take now, and places it never removes from, cannot be chosen.
std::optional<QString> lockedHelp(const UninstallItem& item) {
    if (!item.guardReason.empty()) return QString::fromStdString(item.guardReason);
    if (item.outOfReach) return QObject::tr("The system keeps this somewhere Vantry has no way to remove from.");
    if (item.requiresPrivilege && !item.helperAvailable) return QObject::tr("Turn on Vantry's helper in Settings to remove it.");
    return std::nullopt;
}

std::string reasonKey(ReviewReason reason) {
    switch (reason) {
        case ReviewReason::sharedWithKept: return "sharedWithKept";
        case ReviewReason::weakMatch: return "weakMatch";
        case ReviewReason::needsHelper: return "needsHelper";
        case ReviewReason::outOfReach: return "outOfReach";
        case ReviewReason::keptByGuard: return "keptByGuard";
    }
    return {};
}

bool groupCanBeChosen(ReviewReason reason) {
    return reason == ReviewReason::sharedWithKept || reason == ReviewReason::weakMatch;
}

// Puts `fresh` where `old` sits in `layout` (at `index` when there was none); the old one goes later,
// as it may hold the control whose click led here.
void replaceIn(QBoxLayout* layout, QWidget*& old, QWidget* fresh, int index) {
    if (old) {
        index = layout->indexOf(old);
        layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    old = fresh;
    if (fresh) layout->insertWidget(index, fresh);
}

void dispose(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->deleteLater();
}

}  // namespace

UninstallReviewBody::UninstallReviewBody(AppsState& apps, UninstallReviewPlan plan, std::set<std::string> scannedIDs,
                                         std::vector<std::string> unreadable,
                                         std::optional<UninstallSelection::Tally> tally, QWidget* parent)
    : QWidget(parent), apps_(apps) {
    layout_ = column(this, 24, QMargins(24, 24, 24, 24));
    auto* appsColumn = new QWidget;
    list_ = column(appsColumn, 8);
    layout_->addWidget(appsColumn);
    layout_->addStretch();
    plan_.disposal = plan.disposal == DisposalPreference::trash ? DisposalPreference::permanent : DisposalPreference::trash;
    update(plan, std::move(scannedIDs), std::move(unreadable), std::move(tally));
}

void UninstallReviewBody::update(const UninstallReviewPlan& plan, std::set<std::string> scannedIDs,
                                 std::vector<std::string> unreadable, std::optional<UninstallSelection::Tally> tally) {
    const bool planChanged = plan != plan_;
    const bool scanChanged = scannedIDs != scanned_;
    if (planChanged) {
        plan_ = plan;
        ordered_ = UninstallReviewFigures::orderedApps(plan_);
    }
    scanned_ = std::move(scannedIDs);
    tally_ = tally ? std::move(*tally) : apps_.reviewSelection().tally(plan_);
    if (planChanged || scanChanged) {
        rebuildCards();
    } else {
        for (const auto& app : ordered_) refreshCard(app, cards_.at(app.id));
    }
    if (!hero_ || unreadable != unreadable_) {
        unreadable_ = std::move(unreadable);
        replaceIn(layout_, banner_, unreadable_.empty() ? nullptr : new FootprintBlindSpotBanner(unreadable_),
                  layout_->count() - 1);
    }
    refreshHero();
    refreshHeader();

    rows_.clear();
    groupBoxes_.clear();
    groupButtons_.clear();
    for (const auto& app : ordered_) {
        const Card& card = cards_.at(app.id);
        rows_.push_back(card.row);
        for (const auto& group : card.groups) {
            const std::string key = app.id + "|" + reasonKey(group.reason);
            groupBoxes_[key] = group.box;
            groupButtons_[key] = group.button;
        }
    }
}

void UninstallReviewBody::changeSelection(const std::function<void(UninstallSelection&)>& change) {
    UninstallSelection selection = apps_.reviewSelection();
    change(selection);
    apps_.setReviewSelection(std::move(selection));
}

const UninstallReviewPlan& UninstallReviewBody::planOf(const std::string& appID) const {
    const auto found = cards_.find(appID);
    return found == cards_.end() ? plan_ : found->second.plan;
}

QWidget* UninstallReviewBody::card(const std::string& appID) const {
    const auto found = cards_.find(appID);
    return found == cards_.end() ? nullptr : found->second.card;
}

std::vector<WindowedRowColumn*> UninstallReviewBody::leftoverColumns(const std::string& appID) const {
    std::vector<WindowedRowColumn*> columns;
    const auto found = cards_.find(appID);
    if (found == cards_.end()) return columns;
    for (const auto& group : found->second.groups) columns.push_back(group.rows);
    if (found->second.defaultRows) columns.push_back(found->second.defaultRows);
    return columns;
}

// MARK: - Hero

void UninstallReviewBody::refreshHero() {
    auto* fresh = new UninstallReviewHero(apps_, plan_, tally_);
    QWidget* old = hero_;
    replaceIn(layout_, old, fresh, 0);
    hero_ = fresh;
}

// MARK: - Header and actions

void UninstallReviewBody::refreshHeader() {
    replaceIn(list_, header_, makeHeader(), 0);
}

QWidget* UninstallReviewBody::makeHeader() {
    auto* header = new QWidget;
    auto* layout = row(header, 12, QMargins(0, 0, 0, 4));
    auto* area = new ClickArea([this] { toggleSelectAll(); });
    area->setAccessibleName(tr("Select All"));
    auto* areaRow = row(area, 12);
    selectAll_ = new Checkbox(checkState(tally_.selectAll),
                              [this] { toggleSelectAll(); });
    selectAll_->setLabel(tr("Select All"));
    selectAll_->setColors(tokens::brand2, tokens::inkMuted);
    areaRow->addWidget(selectAll_);
    auto* texts = new QWidget;
    auto* textColumn = column(texts, 2);
    textColumn->addWidget(new KitText(viewText(UninstallWording::listTitle(plan_)),
                                      styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkLabel));
    textColumn->addWidget(new KitText(tr("Only selected items are removed."), styleFont(TextStyle::caption), tokens::inkBody));
    areaRow->addWidget(texts);
    layout->addWidget(area);
    layout->addStretch();

    int scannedApps = 0;
    for (const auto& app : plan_.apps) scannedApps += scanned_.contains(app.id) ? 1 : 0;
    const FontSpec font = styleFont(TextStyle::callout, FontWeight::semibold);
    if (tally_.heldForReview > 0) {
        headerButton_ = new CapsuleTextButton(viewText(UninstallWording::reviewItemsLabel(tally_.heldForReview)), font,
                                              QSize(14, 6), std::nullopt, tokens::brand2, [this] { reviewHeldItems(); });
    } else if (scannedApps > 0) {
        const bool allOpen = static_cast<int>(apps_.reviewExpanded().size()) == scannedApps;
        headerButton_ = new CapsuleTextButton(allOpen ? tr("Collapse All") : tr("Expand All"), font, QSize(14, 6),
                                              std::nullopt, tokens::brand2, [this] { expandOrCollapseAll(); });
    }
    if (headerButton_) layout->addWidget(headerButton_);
    return header;
}

void UninstallReviewBody::toggleSelectAll() {
    const bool allFull = UninstallReviewFigures::selectAllExtent(plan_, apps_.reviewSelection()) == SelectionExtent::all;
    changeSelection([&](UninstallSelection& selection) {
        for (const auto& app : plan_.apps) selection.setApp(app.id, !allFull, planOf(app.id).items);
    });
}

void UninstallReviewBody::toggleApp(const std::string& id) {
    const auto& items = planOf(id).items;
    const bool full = apps_.reviewSelection().extentForApp(id, items) == SelectionExtent::all;
    changeSelection([&](UninstallSelection& selection) { selection.setApp(id, !full, items); });
}

void UninstallReviewBody::toggleExpanded(const std::string& id) {
    if (!scanned_.contains(id)) return;
    auto expanded = apps_.reviewExpanded();
    if (!expanded.erase(id)) expanded.insert(id);
    apps_.setReviewExpanded(std::move(expanded));
}

void UninstallReviewBody::expandOrCollapseAll() {
    std::set<std::string> scannedApps;
    for (const auto& app : plan_.apps) {
        if (scanned_.contains(app.id)) scannedApps.insert(app.id);
    }
    if (scannedApps.empty()) return;
    apps_.setReviewExpanded(apps_.reviewExpanded().size() == scannedApps.size() ? std::set<std::string>{} : scannedApps);
}

void UninstallReviewBody::reviewHeldItems() {
    auto expanded = apps_.reviewExpanded();
    const auto before = expanded.size();
    for (const auto& item : UninstallReviewFigures::heldReviewItems(plan_, apps_.reviewSelection())) {
        expanded.insert(item.appID);
    }
    if (expanded.size() != before) apps_.setReviewExpanded(std::move(expanded));
}

// MARK: - Cards

void UninstallReviewBody::rebuildCards() {
    std::map<std::string, std::vector<UninstallItem>> itemsByApp;
    for (const auto& item : plan_.items) itemsByApp[item.appID].push_back(item);
    std::map<std::string, Card> kept;
    for (const auto& app : ordered_) {
        UninstallReviewPlan appPlan{{app}, std::move(itemsByApp[app.id]), plan_.disposal};
        auto found = cards_.find(app.id);
        if (found != cards_.end() && found->second.plan == appPlan) {
            kept.emplace(app.id, std::move(found->second));
            cards_.erase(found);
            continue;
        }
        Card fresh;
        fresh.plan = std::move(appPlan);
        auto ordered = fresh.plan.removableItems(app.id);
        for (auto& item : fresh.plan.heldItems(app.id)) ordered.push_back(std::move(item));
        fresh.detail = UninstallWording::leftoverSummary(std::move(ordered));
        // What its package system's removal takes with it, from the plan the uninstall runs.
        if (const std::string packages = RemovalPlanWording::rowClause(app); !packages.empty())
            fresh.detail += (fresh.detail.empty() ? "" : " \u00b7 ") + packages;
        if (found != cards_.end()) {
            // The same card, with what was found for it now.
            fresh.card = found->second.card;
            dispose(found->second.row);
            dispose(found->second.tree);
            cards_.erase(found);
        } else {
            fresh.card = new UninstallCard;
        }
        kept.emplace(app.id, std::move(fresh));
    }
    for (auto& [id, gone] : cards_) {
        list_->removeWidget(gone.card);
        dispose(gone.card);
    }
    cards_ = std::move(kept);
    for (const auto& app : ordered_) {
        Card& card = cards_.at(app.id);
        list_->removeWidget(card.card);
        list_->addWidget(card.card);
        refreshCard(app, card);
    }
}

void UninstallReviewBody::refreshCard(const UninstallApp& app, Card& card) {
    const bool scanning = !scanned_.contains(app.id);
    const bool open = !scanning && apps_.reviewExpanded().contains(app.id);
    const auto tally = tally_.app(app.id);
    UninstallAppRow::Figures figures;
    figures.app = app;
    figures.state = checkState(tally.extent);
    figures.removing = tally.counts.ticked;
    figures.found = tally.counts.total;
    figures.bytes = tally.selectedBytes;
    figures.held = tally.kept;
    figures.detail = card.detail;
    figures.expanded = open;
    figures.scanning = scanning;
    if (!card.row || card.row->figures() != figures) {
        const std::string id = app.id;
        auto* row = new UninstallAppRow(std::move(figures), [this, id] { toggleApp(id); },
                                        [this, id] { toggleExpanded(id); });
        QWidget* old = card.row;
        replaceIn(static_cast<QBoxLayout*>(card.card->body()), old, row, 0);
        card.row = row;
    }
    if (!open && card.tree) {
        card.card->body()->removeWidget(card.tree);
        dispose(card.tree);
        card.tree = nullptr;
        card.groups.clear();
        card.defaults.clear();
        card.defaultRows = nullptr;
    } else if (open && !card.tree) {
        card.tree = makeTree(app, card);
        card.card->body()->addWidget(card.tree);
    } else if (open) {
        refreshTree(app.id, card);
    }
}

QWidget* UninstallReviewBody::makeTree(const UninstallApp& app, Card& card) {
    const UninstallReviewPlan& plan = card.plan;
    card.defaults = plan.removableItems(app.id);
    card.groups.clear();
    const auto& defaults = card.defaults;
    const bool hasReviews = !plan.heldItems(app.id).empty();
    auto* tree = new QWidget;
    auto* layout = column(tree, 0, QMargins(0, 0, 0, 8));
    const int rowHeight = FileTreeRow::kHeight;
    const std::string id = app.id;
    // A leftover's row, ticked as the selection is when it comes into view.
    auto fileRow = [this, id](const UninstallItem& item, std::optional<QString> help) {
        const std::string path = item.path;
        const bool chosen = apps_.reviewSelection().paths.contains(path);
        return makeReviewFileRow(item, chosen, std::move(help), [this, id, path, chosen] {
            changeSelection([&](UninstallSelection& picked) { picked.setPath(path, !chosen, planOf(id).items); });
        }, this);
    };

    if (!app.isDeparted) {
        FileTreeRow::Item bundle;
        const auto slash = app.id.find_last_of('/');
        bundle.title = slash == std::string::npos ? app.id : app.id.substr(slash + 1);
        bundle.detail = RemovalPlanWording::bundleDetail(app);
        bundle.path = app.id;
        bundle.symbol = "app.dashed";
        bundle.sizeBytes = app.bundleBytes;
        bundle.selected = true;
        bundle.enabled = false;
        bundle.lockedHelp = tr("The app is always removed.");
        FileTreeRow::Actions actions;
        actions.toggle = [] {};
        actions.reveal = revealThroughDisk(this);
        actions.copyText = copyThroughDisk(this);
        const bool lastRow = defaults.empty() && !hasReviews;
        layout->addWidget(guided(new FileTreeRow(std::move(bundle), std::move(actions)), 1, false, lastRow,
                                 Color(tokens::surfaceWell), rowHeight));
        // Under it, each package apt-get removes with it, as the uninstall runs it.
        const auto packages = RemovalPlanWording::lines(app);
        for (std::size_t i = 0; i < packages.size(); ++i) {
            const auto& line = packages[i];
            layout->addWidget(guided(new PackagePlanRow(line.package, line.why, line.bytes), 2, !lastRow,
                                     i + 1 == packages.size(), Color(tokens::surfaceWell), rowHeight));
        }
    }

    if (hasReviews) {
        const bool lastSection = defaults.empty();
        std::vector<ReviewReason> reasons;
        for (const auto reason : {ReviewReason::sharedWithKept, ReviewReason::weakMatch, ReviewReason::needsHelper,
                                  ReviewReason::outOfReach, ReviewReason::keptByGuard}) {
            auto items = plan.heldItems(reason, app.id);
            if (!items.empty()) card.groups.push_back({reason, std::move(items)});
        }
        auto* block = new Ground(Color(tokens::amber.at(0.07)));
        auto* groups = column(block, 0);
        for (std::size_t i = 0; i < card.groups.size(); ++i) {
            Group& group = card.groups[i];
            const ReviewReason reason = group.reason;
            const bool groupLast = lastSection && i + 1 == card.groups.size();
            const bool choosable = groupCanBeChosen(reason);
            const int n = static_cast<int>(group.items.size());
            auto* header = new QWidget;
            auto* headerRow = row(header, 8, QMargins(16, 0, 16, 0));
            group.box = new Checkbox(CheckState::off, [this, reason, id] {
                changeSelection([&](UninstallSelection& chosen) { chosen.toggleReason(reason, id, planOf(id).items); });
            });
            group.box->setLabel(
                viewText(title(reason)) + ", " +
                QString::fromStdString(formatCountMessage(
                    tr("{count, plural, one {# file} other {# files}}").toStdString(), static_cast<std::int64_t>(n))));
            group.box->setColors(tokens::brand2, tokens::inkMuted);
            if (!choosable) {
                group.box->setLocked(true);
                group.box->setLockedHelp(lockedHelp(group.items.front()));
            }
            headerRow->addWidget(group.box);
            headerRow->addWidget(new SymbolGlyph("exclamationmark.triangle", 10, tokens::amberText));
            headerRow->addWidget(new KitText(viewText(title(reason)), styleFont(TextStyle::caption, FontWeight::semibold),
                                             tokens::amberText2));
            auto* detail = new KitText(viewText(explanation(reason, n)), styleFont(TextStyle::caption), tokens::inkBody);
            detail->setElideMode(Qt::ElideRight);
            headerRow->addWidget(detail, 1);
            headerRow->addSpacing(12);
            // Takes or leaves the whole group, as the group stands when clicked.
            group.button = new CapsuleTextButton(tr("Remove Anyway"), styleFont(TextStyle::caption, FontWeight::semibold),
                                                 QSize(8, 3), std::nullopt,
                                                 choosable ? Color(tokens::brand2) : Color(tokens::inkMuted),
                                                 [this, reason, id] {
                                                     const auto& items = planOf(id).items;
                                                     const auto held = UninstallSelection::heldItems(reason, id, items);
                                                     const bool full = apps_.reviewSelection().extentForReason(
                                                                           reason, id, items) == SelectionExtent::all;
                                                     changeSelection([&](UninstallSelection& chosen) {
                                                         for (const auto& item : held) chosen.setPath(item.path, !full, items);
                                                     });
                                                 });
            group.button->setEnabled(choosable);
            if (!choosable) group.button->setToolTip(*lockedHelp(group.items.front()));
            headerRow->addWidget(group.button);
            headerRow->addWidget(new KitText(
                QString::fromStdString(formatCountMessage(
                    tr("{count, plural, one {# file} other {# files}}").toStdString(), static_cast<std::int64_t>(n))),
                styleFont(TextStyle::caption).monospacedDigits(), tokens::inkBody));
            groups->addWidget(guided(header, 1, false, groupLast, std::nullopt, 36));
            // Rows read the card when they come into view; a tree being replaced makes none.
            group.rows = new WindowedRowColumn(n, rowHeight, [this, fileRow, id, i, n, groupLast](int j) -> QWidget* {
                const auto found = cards_.find(id);
                if (found == cards_.end() || i >= found->second.groups.size()) return nullptr;
                const auto& items = found->second.groups[i].items;
                if (static_cast<std::size_t>(j) >= items.size()) return nullptr;
                const auto& item = items[static_cast<std::size_t>(j)];
                return guided(fileRow(item, lockedHelp(item)), 2, !groupLast, j + 1 == n, std::nullopt,
                              FileTreeRow::kHeight);
            });
            groups->addWidget(group.rows);
        }
        layout->addWidget(block);
    }

    if (!defaults.empty()) {
        const int n = static_cast<int>(defaults.size());
        card.defaultRows = new WindowedRowColumn(n, rowHeight, [this, fileRow, id, n](int j) -> QWidget* {
            const auto found = cards_.find(id);
            if (found == cards_.end() || static_cast<std::size_t>(j) >= found->second.defaults.size()) return nullptr;
            return guided(fileRow(found->second.defaults[static_cast<std::size_t>(j)], std::nullopt), 1, false,
                          j + 1 == n, Color(tokens::surfaceWell), FileTreeRow::kHeight);
        });
        layout->addWidget(card.defaultRows);
    }
    refreshTree(app.id, card);
    return tree;
}

void UninstallReviewBody::refreshTree(const std::string& appID, Card& card) {
    const UninstallSelection& selection = apps_.reviewSelection();
    // Only a row whose tick the change turned is made again.
    const auto staleTick = [&selection](int, QWidget* row) {
        const auto* file = row->findChild<FileTreeRow*>();
        return file && file->item().selected != selection.paths.contains(file->item().path);
    };
    for (auto& group : card.groups) {
        const auto extent = selection.extentForReason(group.reason, appID, card.plan.items);
        const bool full = extent == SelectionExtent::all;
        const int n = static_cast<int>(group.items.size());
        group.box->setState(checkState(extent));
        group.button->setCaption(full ? tr("Keep") : tr("Remove Anyway"));
        const QString named =
            full ? tr("{count, plural, one {Keep # file under %1} other {Keep # files under %1}}")
                 : tr("{count, plural, one {Remove # file under %1 anyway} other {Remove # files under %1 anyway}}");
        group.button->setAccessibleName(
            QString::fromStdString(formatCountMessage(named.toStdString(), n)).arg(viewText(title(group.reason))));
        group.rows->remakeRows(staleTick);
    }
    if (card.defaultRows) card.defaultRows->remakeRows(staleTick);
}

}  // namespace vantry
