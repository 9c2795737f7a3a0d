#include "apps/views/UninstallReviewBody.h"

#include "apps/UninstallReviewWording.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/FootprintBlindSpotBanner.h"
#include "apps/views/UninstallRows.h"
#include "disk/services/DiskServicing.h"
#include "files/views/FileTreeGutter.h"
#include "files/views/FileTreeRow.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/Checkbox.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

using namespace AppsPageParts;

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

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
    }
    return {};
}

bool groupCanBeChosen(ReviewReason reason) {
    return reason == ReviewReason::sharedWithKept || reason == ReviewReason::weakMatch;
}

}  // namespace

UninstallReviewBody::UninstallReviewBody(AppsState& apps, UninstallReviewPlan plan, std::set<std::string> scannedIDs,
                                         std::vector<std::string> unreadable, QWidget* parent)
    : QWidget(parent), apps_(apps), plan_(std::move(plan)), scanned_(std::move(scannedIDs)),
      unreadable_(std::move(unreadable)) {
    auto* layout = column(this, 24, QMargins(24, 24, 24, 24));
    layout->addWidget(makeHero());
    auto* apps_column = new QWidget;
    auto* list = column(apps_column, 8);
    list->addWidget(makeHeader());
    for (const auto& app : UninstallReviewFigures::orderedApps(plan_)) list->addWidget(makeCard(app));
    layout->addWidget(apps_column);
    if (!unreadable_.empty()) {
        banner_ = new FootprintBlindSpotBanner(unreadable_);
        layout->addWidget(banner_);
    }
    layout->addStretch();
}

void UninstallReviewBody::changeSelection(const std::function<void(UninstallSelection&)>& change) {
    UninstallSelection selection = apps_.reviewSelection();
    change(selection);
    apps_.setReviewSelection(std::move(selection));
}

// MARK: - Hero

QWidget* UninstallReviewBody::makeHero() {
    const UninstallSelection& selection = apps_.reviewSelection();
    const auto drive = apps_.reviewDrive();
    const std::int64_t total = std::max<std::int64_t>(0, drive.total);
    const std::int64_t free = std::clamp<std::int64_t>(drive.free, 0, total);
    const std::int64_t selected = std::max<std::int64_t>(0, selection.selectedBytes(plan_));
    const std::int64_t reclaim = std::min(total - free, selected);
    const int appCount = static_cast<int>(selection.selectedApps(plan_.apps).size());
    const int fileCount = static_cast<int>(selection.selectedItems(plan_.items).size());
    const bool allDeparted = !plan_.apps.empty() && std::all_of(plan_.apps.begin(), plan_.apps.end(),
                                                                [](const UninstallApp& app) { return app.isDeparted; });
    const auto held = selection.keptItems(plan_.items);
    const int heldForReview =
        static_cast<int>(std::count_if(held.begin(), held.end(), [](const UninstallItem& item) { return !item.isRemovable(); }));
    std::int64_t heldBytes = 0;
    for (const auto& item : held) heldBytes += item.sizeBytes;

    auto* hero = new QWidget;
    auto* pair = row(hero, 24);
    pair->setAlignment(Qt::AlignTop);

    auto* summary = new QWidget;
    auto* summaryColumn = column(summary, 16);
    auto* figure = new QWidget;
    auto* figureRow = row(figure, 8);
    figureRow->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    if (reclaim < 1) {
        reclaim_ = new KitText(tr("Nothing"), styleFont(TextStyle::largeTitle, FontWeight::bold), tokens::inkMuted);
        figureRow->addWidget(reclaim_);
        figureRow->addWidget(new KitText(tr("selected"), styleFont(TextStyle::title3), tokens::inkMuted));
        figure->setAccessibleName(tr("Nothing selected"));
    } else {
        reclaim_ = new KitText(qs(formatByteCount(reclaim)), styleFont(TextStyle::largeTitle, FontWeight::bold),
                               tokens::greenChipInk);
        figureRow->addWidget(reclaim_);
        figureRow->addWidget(new KitText(tr("will be freed"), styleFont(TextStyle::title3), tokens::inkMuted));
        figure->setAccessibleName(tr("%1 will be freed").arg(qs(formatByteCount(reclaim))));
    }
    figureRow->addStretch();
    summaryColumn->addWidget(figure);
    auto* lines = new QWidget;
    auto* linesColumn = column(lines, 4);
    freeLine_ = new KitText(qs(UninstallWording::freeSpaceLine(free, free + std::max<std::int64_t>(0, reclaim))),
                            styleFont(TextStyle::caption).monospacedDigits(), tokens::inkBody);
    linesColumn->addWidget(freeLine_);
    sentence_ = new KitText(qs(UninstallWording::heroSentence(allDeparted, appCount, fileCount, plan_.disposal)),
                            styleFont(TextStyle::callout), tokens::inkBody);
    sentence_->setWraps(true);
    linesColumn->addWidget(sentence_);
    // The warning row keeps its place when empty, so the hero never changes height.
    auto* warningRow = new QWidget;
    auto* warningLayout = row(warningRow, 6);
    const auto warning = UninstallWording::heroWarning(heldForReview, heldBytes);
    auto* glyph = new SymbolGlyph("exclamationmark.triangle", 11, tokens::amberText);
    warningLayout->addWidget(glyph, 0, Qt::AlignTop);
    warning_ = new KitText(warning ? qs(*warning) : QStringLiteral(" "), styleFont(TextStyle::callout), tokens::inkBody);
    warning_->setWraps(true);
    warningLayout->addWidget(warning_, 1);
    if (!warning) {
        glyph->setVisible(false);
        warning_->setColor(tokens::clear);
    }
    linesColumn->addWidget(warningRow);
    summaryColumn->addWidget(lines);
    pair->addWidget(summary, 1);

    auto* driveBlock = new QWidget;
    auto* driveColumn = column(driveBlock, 12);
    auto* labels = new QWidget;
    auto* labelRow = row(labels, 8);
    labelRow->addWidget(new KitText(tr(UninstallWording::kDriveLabel), styleFont(TextStyle::callout, FontWeight::semibold),
                                    tokens::inkLabel));
    labelRow->addStretch();
    labelRow->addWidget(new KitText(qs(formatByteCount(total)), styleFont(TextStyle::caption).monospacedDigits(),
                                    tokens::inkBody));
    driveColumn->addWidget(labels);
    const auto segments =
        uninstallDriveSegments(UninstallBarPhase::review, "Will be freed", "Available", total, free, selected);
    bar_ = new CapacityBar(segments, BarGeometry::CapacitySettings{18, 0, 2, 0}, CapacityBar::Track{},
                           qs(reviewDriveText(UninstallBarPhase::review, total, free, selected)));
    driveColumn->addWidget(bar_);
    driveColumn->addWidget(new CapacityLegend(segments, CapacityLegend::Presentation::inlined, Qt::Vertical, nullptr, {},
                                              std::nullopt));
    pair->addWidget(driveBlock, 1);
    return hero;
}

// MARK: - Header and actions

QWidget* UninstallReviewBody::makeHeader() {
    auto* header = new QWidget;
    auto* layout = row(header, 12, QMargins(0, 0, 0, 4));
    auto* area = new ClickArea([this] { toggleSelectAll(); });
    auto* areaRow = row(area, 12);
    selectAll_ = new Checkbox(checkState(UninstallReviewFigures::selectAllExtent(plan_, apps_.reviewSelection())),
                              [this] { toggleSelectAll(); });
    selectAll_->setLabel(tr("Select All"));
    selectAll_->setColors(tokens::brand2, tokens::inkMuted);
    areaRow->addWidget(selectAll_);
    auto* texts = new QWidget;
    auto* textColumn = column(texts, 2);
    textColumn->addWidget(new KitText(qs(UninstallWording::listTitle(plan_)),
                                      styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkLabel));
    textColumn->addWidget(new KitText(tr("Only selected items are removed."), styleFont(TextStyle::caption), tokens::inkBody));
    areaRow->addWidget(texts);
    layout->addWidget(area);
    layout->addStretch();

    const auto held = UninstallReviewFigures::heldReviewItems(plan_, apps_.reviewSelection());
    int scannedApps = 0;
    for (const auto& app : plan_.apps) scannedApps += scanned_.contains(app.id) ? 1 : 0;
    const FontSpec font = styleFont(TextStyle::callout, FontWeight::semibold);
    if (!held.empty()) {
        headerButton_ = new CapsuleTextButton(qs(UninstallWording::reviewItemsLabel(static_cast<int>(held.size()))), font,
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
        for (const auto& app : plan_.apps) selection.setApp(app.id, !allFull, plan_.items);
    });
}

void UninstallReviewBody::toggleApp(const std::string& id) {
    const bool full = apps_.reviewSelection().extentForApp(id, plan_.items) == SelectionExtent::all;
    changeSelection([&](UninstallSelection& selection) { selection.setApp(id, !full, plan_.items); });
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

QWidget* UninstallReviewBody::makeCard(const UninstallApp& app) {
    const UninstallSelection& selection = apps_.reviewSelection();
    const bool scanning = !scanned_.contains(app.id);
    const bool open = !scanning && apps_.reviewExpanded().contains(app.id);
    UninstallAppRow::Figures figures;
    figures.app = app;
    figures.state = checkState(selection.extentForApp(app.id, plan_.items));
    const auto counts = selection.tickCounts(app.id, plan_.items);
    figures.removing = counts.ticked;
    figures.found = counts.total;
    figures.bytes = selection.selectedBytesForApp(app.id, plan_);
    figures.held = selection.keptForApp(app.id, plan_.items);
    auto ordered = plan_.removableItems(app.id);
    for (auto& item : plan_.heldItems(app.id)) ordered.push_back(std::move(item));
    figures.detail = UninstallWording::leftoverSummary(std::move(ordered));
    figures.expanded = open;
    figures.scanning = scanning;
    const std::string id = app.id;
    auto* card = new UninstallCard;
    auto* appRow = new UninstallAppRow(std::move(figures), [this, id] { toggleApp(id); }, [this, id] { toggleExpanded(id); });
    rows_.push_back(appRow);
    card->body()->addWidget(appRow);
    if (open) card->body()->addWidget(makeTree(app));
    return card;
}

QWidget* UninstallReviewBody::makeTree(const UninstallApp& app) {
    const UninstallSelection& selection = apps_.reviewSelection();
    const auto defaults = plan_.removableItems(app.id);
    const auto reviews = plan_.heldItems(app.id);
    auto* tree = new QWidget;
    auto* layout = column(tree, 0, QMargins(0, 0, 0, 8));
    const int rowHeight = FileTreeRow::kHeight;

    if (!app.isDeparted) {
        FileTreeRow::Item bundle;
        const auto slash = app.id.find_last_of('/');
        bundle.title = slash == std::string::npos ? app.id : app.id.substr(slash + 1);
        bundle.detail = "The app";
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
        layout->addWidget(guided(new FileTreeRow(std::move(bundle), std::move(actions)), 1, false,
                                 defaults.empty() && reviews.empty(), Color(tokens::surfaceWell), rowHeight));
    }

    if (!reviews.empty()) {
        const bool lastSection = defaults.empty();
        std::vector<ReviewReason> reasons;
        for (const auto reason : {ReviewReason::sharedWithKept, ReviewReason::weakMatch, ReviewReason::needsHelper,
                                  ReviewReason::outOfReach}) {
            if (!plan_.heldItems(reason, app.id).empty()) reasons.push_back(reason);
        }
        auto* block = new Ground(Color(tokens::amber.at(0.07)));
        auto* groups = column(block, 0);
        for (std::size_t i = 0; i < reasons.size(); ++i) {
            const ReviewReason reason = reasons[i];
            const auto items = plan_.heldItems(reason, app.id);
            const bool groupLast = lastSection && i + 1 == reasons.size();
            const auto extent = selection.extentForReason(reason, app.id, plan_.items);
            const bool choosable = groupCanBeChosen(reason);
            const std::string key = app.id + "|" + reasonKey(reason);
            const std::string id = app.id;
            auto toggle = [this, reason, id] {
                changeSelection([&](UninstallSelection& chosen) { chosen.toggleReason(reason, id, plan_.items); });
            };
            const int n = static_cast<int>(items.size());
            auto* header = new QWidget;
            auto* headerRow = row(header, 8, QMargins(16, 0, 16, 0));
            auto* box = new Checkbox(checkState(extent), toggle);
            box->setLabel(qs(title(reason)) + ", " + tr("%1 files").arg(n));
            box->setColors(tokens::brand2, tokens::inkMuted);
            if (!choosable) {
                box->setLocked(true);
                box->setLockedHelp(lockedHelp(items.front()));
            }
            groupBoxes_[key] = box;
            headerRow->addWidget(box);
            headerRow->addWidget(new SymbolGlyph("exclamationmark.triangle", 10, tokens::amberText));
            headerRow->addWidget(new KitText(qs(title(reason)), styleFont(TextStyle::caption, FontWeight::semibold),
                                             tokens::amberText2));
            auto* detail = new KitText(qs(explanation(reason, n)), styleFont(TextStyle::caption), tokens::inkBody);
            detail->setElideMode(Qt::ElideRight);
            headerRow->addWidget(detail, 1);
            headerRow->addSpacing(12);
            const bool full = extent == SelectionExtent::all;
            auto* button = new CapsuleTextButton(full ? tr("Keep") : tr("Remove Anyway"),
                                                 styleFont(TextStyle::caption, FontWeight::semibold), QSize(8, 3),
                                                 std::nullopt, choosable ? Color(tokens::brand2) : Color(tokens::inkMuted),
                                                 [this, items, full] {
                                                     changeSelection([&](UninstallSelection& chosen) {
                                                         for (const auto& item : items) chosen.setPath(item.path, !full, plan_.items);
                                                     });
                                                 });
            button->setAccessibleName(full ? tr("Keep %1 files under %2").arg(n).arg(qs(title(reason)))
                                           : tr("Remove %1 files under %2 anyway").arg(n).arg(qs(title(reason))));
            button->setEnabled(choosable);
            if (!choosable) button->setToolTip(*lockedHelp(items.front()));
            groupButtons_[key] = button;
            headerRow->addWidget(button);
            headerRow->addWidget(new KitText(tr("%1 files").arg(n), styleFont(TextStyle::caption).monospacedDigits(),
                                             tokens::inkBody));
            groups->addWidget(guided(header, 1, false, groupLast, std::nullopt, 36));
            for (int j = 0; j < n; ++j) {
                const auto& item = items[static_cast<std::size_t>(j)];
                const std::string path = item.path;
                const bool chosen = selection.paths.contains(path);
                auto* fileRow = makeReviewFileRow(item, chosen, lockedHelp(item), [this, path, chosen] {
                    changeSelection([&](UninstallSelection& picked) { picked.setPath(path, !chosen, plan_.items); });
                }, this);
                groups->addWidget(guided(fileRow, 2, !groupLast, j + 1 == n, std::nullopt, rowHeight));
            }
        }
        layout->addWidget(block);
    }

    for (std::size_t j = 0; j < defaults.size(); ++j) {
        const auto& item = defaults[j];
        const std::string path = item.path;
        const bool chosen = selection.paths.contains(path);
        auto* fileRow = makeReviewFileRow(item, chosen, std::nullopt, [this, path, chosen] {
            changeSelection([&](UninstallSelection& picked) { picked.setPath(path, !chosen, plan_.items); });
        }, this);
        layout->addWidget(guided(fileRow, 1, false, j + 1 == defaults.size(), Color(tokens::surfaceWell), rowHeight));
    }
    return tree;
}

}  // namespace vantry
