#include "leftovers/views/LeftoversPage.h"

#include "disk/services/DiskServicing.h"
#include "disk/services/DiskState.h"
#include "leftovers/views/LeftoverRows.h"
#include "leftovers/views/LeftoversAnswer.h"
#include "leftovers/views/LeftoversInspector.h"
#include "leftovers/views/LeftoversLookStage.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitEnvironment.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::vector<CleanInsideEntry> insideEntries(const std::vector<LeftoverChild>& children) {
    std::vector<CleanInsideEntry> entries;
    for (const auto& child : children) {
        entries.push_back({child.id, child.name, child.bytes, child.isDirectory, std::nullopt,
                           child.isDirectory ? std::optional<std::string>(child.path) : std::nullopt});
    }
    return entries;
}

}  // namespace

LeftoversPage::LeftoversPage(LeftoversPageContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(context_.disk, &DiskState::leftoversChanged, this, &LeftoversPage::refresh);
    refresh();
}

DiskServicing* LeftoversPage::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

DisposalPreference LeftoversPage::disposal() const {
    return context_.settings && context_.settings->values().appRemovalPermanent ? DisposalPreference::permanent
                                                                                : DisposalPreference::trash;
}

LeftoverPageState LeftoversPage::pageState() const {
    const DiskState& disk = *context_.disk;
    return LeftoverPageState::derive(disk.leftoverScanning(), disk.leftoverScanned(), disk.leftoverScan(),
                                     disk.departedNames());
}

void LeftoversPage::clear() {
    delete body_;
    body_ = nullptr;
    lookStage_ = nullptr;
    card_ = nullptr;
    empty_ = nullptr;
    incomplete_ = nullptr;
    watched_ = inferred_ = nullptr;
    reported_ = nullptr;
    column_ = nullptr;
    inspector_ = nullptr;
    selectionCommit_ = nullptr;
    commitHolder_ = nullptr;
}

void LeftoversPage::refresh() {
    const LeftoverPageState state = pageState();
    const DiskState& disk = *context_.disk;
    const bool staged = std::holds_alternative<LeftoverPageState::NeverLooked>(state.value) ||
                        std::holds_alternative<LeftoverPageState::Looking>(state.value);
    const bool accessMissing = context_.fullDiskAccessMissing && context_.fullDiskAccessMissing();
    if (staged) {
        LeftoversLookStage::State stageState{disk.leftoverScanning(), disk.leftoverProgress(), accessMissing};
        if (lookStage_) {
            // The stage stays, so its hand-over between the phases plays.
            lookStage_->setState(std::move(stageState));
            return;
        }
        clear();
        QPointer self(this);
        lookStage_ = new LeftoversLookStage(
            std::move(stageState),
            [self] {
                if (self && self->service()) self->service()->scanLeftovers();
            },
            [self] {
                if (self && self->service()) self->service()->cancelLeftoverScan();
            },
            context_.accessBanner);
        body_ = lookStage_;
        layout()->addWidget(body_);
        return;
    }
    clear();
    if (const LeftoverScan* scan = state.scan()) {
        buildResults(*scan);
        return;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(32, 32, 32, 32);
    QPointer self(this);
    empty_ = new LeftoversEmptyState(state, [self] {
        if (self && self->service()) self->service()->scanLeftovers();
    });
    empty_->setMaximumWidth(640);
    column->addWidget(empty_);
    column->addStretch();
    body_ = holder;
    layout()->addWidget(body_);
}

void LeftoversPage::buildResults(const LeftoverScan& scan) {
    // A new scan picks its firmly attributed items; choices made on the same items stay.
    std::set<std::string> ids;
    for (const auto& item : scan.items) ids.insert(item.id);
    const auto firm = LeftoverSelectors::firmlyAttributedLeftoverIDs(scan.items);
    if (ids != seenIDs_) {
        std::set<std::string> kept;
        for (const auto& id : selection_) {
            if (ids.contains(id)) kept.insert(id);
        }
        for (const auto& id : firm) {
            if (!seenIDs_.contains(id)) kept.insert(id);
        }
        selection_ = std::move(kept);
        seenIDs_ = ids;
    }
    if (inspected_ && !ids.contains(*inspected_)) inspected_.reset();

    QPointer self(this);
    LeftoverRowContext rows;
    rows.disposal = disposal();
    rows.isPicked = [self](const std::string& id) { return self && self->selection_.contains(id); };
    rows.togglePick = [self](const std::string& id) {
        if (self && !self->selection_.erase(id)) self->selection_.insert(id);
    };
    rows.inspected = {[self] { return self ? self->inspected_ : std::nullopt; },
                      [self](std::optional<std::string> value) {
                          if (self) self->setInspected(std::move(value));
                      }};
    rows.now = std::chrono::system_clock::now();
    rows.keep = [self](const LeftoverItem& item) {
        if (self && self->service()) self->service()->keepLeftover(item);
    };
    rows.reveal = [self](const LeftoverItem& item) {
        if (self && self->service()) self->service()->revealInFinder(item.paths);
    };
    rows.dispose = [self](const LeftoverItem& item) {
        if (self && self->service()) self->service()->disposeLeftovers({item.id});
    };

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);

    const bool holdsWholeSet = !firm.empty() && selection_ == firm;
    card_ = new LeftoversAnswerCard(scan, disposal(), holdsWholeSet, [self, firm] {
        if (self && self->service()) self->service()->disposeLeftovers(firm);
    });
    column->addWidget(card_);
    if (!scan.unreadableRoots.empty()) {
        incomplete_ = new LeftoversIncompleteNote;
        column->addWidget(incomplete_);
    }
    const auto watchedItems = LeftoverSelectors::leftoversOfClass(0, scan.items);
    const auto inferredItems = LeftoverSelectors::leftoversOfClass(1, scan.items);
    const auto leftAlone = LeftoverSelectors::leftoversOfClass(2, scan.items);
    const auto connectGroup = [this](LeftoversGroup* group) {
        connect(group, &LeftoversGroup::changed, this, &LeftoversPage::selectionChanged);
    };
    if (!watchedItems.empty()) {
        watched_ = new LeftoversGroup(tr(LeftoversWording::watchedHeading), tr(LeftoversWording::watchedNote), watchedItems, rows);
        connectGroup(watched_);
        column->addWidget(watched_);
    }
    if (!inferredItems.empty()) {
        inferred_ = new LeftoversGroup(tr(LeftoversWording::inferredHeading), tr(LeftoversWording::inferredNote),
                                       inferredItems, rows);
        connectGroup(inferred_);
        column->addWidget(inferred_);
    }
    if (!leftAlone.empty()) {
        reported_ = new LeftoversReportedLine(leftAlone, Binding<bool>::to(showingReported_));
        column->addWidget(reported_);
    }
    column->addStretch();

    auto* scroll = new ClearScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);

    // Picking other than the whole firm set is removed from here.
    commitHolder_ = new QWidget;
    auto* bar = new QVBoxLayout(commitHolder_);
    bar->setContentsMargins(24, 8, 24, 12);

    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(scroll, 1);
    listLayout->addWidget(commitHolder_);

    column_ = new InspectorColumn(list, ColumnWidth{"vantry.leftovers.inspectorWidth", 340, 400, 600});
    body_ = column_;
    layout()->addWidget(body_);
    selectionChanged();
    refreshInspector();
}

void LeftoversPage::selectionChanged() {
    if (!commitHolder_) return;
    const auto* scan = context_.disk->leftoverScan() ? &*context_.disk->leftoverScan() : nullptr;
    if (!scan) return;
    for (auto* group : {watched_, inferred_}) {
        if (group) group->refresh();
    }
    const auto firm = LeftoverSelectors::firmlyAttributedLeftoverIDs(scan->items);
    const auto chosen = LeftoverSelectors::selectedAttributedLeftoverIDs(selection_, scan->items);
    delete selectionCommit_;
    selectionCommit_ = nullptr;
    if (!chosen.empty() && selection_ != firm) {
        const auto bytes = LeftoverSelectors::selectedLeftoverBytes(chosen, scan->items);
        const QString label = bytes == 0 ? qs(LeftoversWording::emptyFoldersAction(disposal(), static_cast<std::int64_t>(chosen.size())))
                                         : qs(LeftoversWording::removalAction(disposal(), LeftoversWording::sizeText(bytes)));
        QPointer self(this);
        selectionCommit_ = new HoldToConfirmButton(label, disposal() == DisposalPreference::trash ? "trash" : "trash.slash",
                                                   tokens::brand2, Color(Rgba::hex(0xFFFFFF)), PrimaryPillStyle::Size::bar,
                                                   [self, chosen] {
                                                       if (self && self->service()) self->service()->disposeLeftovers(chosen);
                                                   });
        selectionCommit_->setNamesGesture(true);
        commitHolder_->layout()->addWidget(selectionCommit_);
    }
    commitHolder_->setVisible(selectionCommit_ != nullptr);
    // The card offers its action only for exactly the firm set.
    if (card_) {
        auto* layout = qobject_cast<QVBoxLayout*>(card_->parentWidget()->layout());
        const bool holdsWholeSet = !firm.empty() && selection_ == firm;
        if (layout && holdsWholeSet != (card_->commitButton() != nullptr)) {
            QPointer self(this);
            auto* fresh = new LeftoversAnswerCard(*scan, disposal(), holdsWholeSet, [self, firm] {
                if (self && self->service()) self->service()->disposeLeftovers(firm);
            });
            // The item that held the old card is ours to delete.
            delete layout->replaceWidget(card_, fresh);
            card_->deleteLater();
            card_ = fresh;
        }
    }
}

void LeftoversPage::setInspected(std::optional<std::string> id) {
    inspected_ = std::move(id);
    for (auto* group : {watched_, inferred_}) {
        if (group) group->refresh();
    }
    refreshInspector();
}

void LeftoversPage::refreshInspector() {
    if (!column_) return;
    const auto& scan = context_.disk->leftoverScan();
    const LeftoverItem* item = nullptr;
    if (scan && inspected_) {
        for (const auto& candidate : scan->items) {
            if (candidate.id == *inspected_) item = &candidate;
        }
    }
    if (!item) {
        inspector_ = nullptr;
        column_->setPanel(nullptr);
        column_->setShown(false);
        return;
    }
    const auto& inside = context_.disk->leftoverInside();
    std::optional<std::vector<CleanInsideEntry>> entries;
    int unreachable = 0;
    if (const auto it = inside.find(item->id); it != inside.end()) {
        entries = insideEntries(it->second);
        unreachable = context_.disk->leftoverInsideUnreachable().at(item->id);
    } else if (item->sizeBytes != 0 && service()) {
        service()->lookInsideLeftover(*item);
    }
    QPointer self(this);
    LeftoversInspectorPanel::Actions actions;
    actions.close = [self] {
        if (self) QTimer::singleShot(0, self, [self] { self->setInspected(std::nullopt); });
    };
    actions.reveal = [self](const LeftoverItem& chosen) {
        if (self && self->service()) self->service()->revealInFinder(chosen.paths);
    };
    actions.revealFolder = [self](const std::string& path) {
        if (self && self->service()) self->service()->revealInFinder({path});
    };
    actions.keep = [self](const LeftoverItem& chosen) {
        if (self && self->service()) self->service()->keepLeftover(chosen);
    };
    actions.dispose = [self](const LeftoverItem& chosen) {
        if (self && self->service()) self->service()->disposeLeftovers({chosen.id});
    };
    inspector_ = new LeftoversInspectorPanel(*item, std::move(entries), unreachable, std::chrono::system_clock::now(),
                                             disposal(), context_.home, std::move(actions));
    column_->setPanel(inspector_);
    column_->setShown(true);
}

}  // namespace vantry
