#include "leftovers/views/LeftoversPage.h"

#include "leftovers/LeftoversAnswerFigures.h"
#include "leftovers/services/LeftoversServicing.h"
#include "leftovers/services/LeftoversState.h"
#include "leftovers/views/LeftoverRows.h"
#include "leftovers/views/LeftoversAnswer.h"
#include "leftovers/views/LeftoversInspector.h"
#include "leftovers/views/LeftoversLookStage.h"
#include "leftovers/views/LeftoversRemovalBar.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "model/services/SettingsState.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vantry {

namespace {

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
    connect(context_.leftovers, &LeftoversState::leftoversChanged, this, &LeftoversPage::refresh);
    accessGranted_ = context_.fullDiskAccessGranted && context_.fullDiskAccessGranted();
    wasScanning_ = context_.leftovers->leftoverScanning();
    refresh();
}

void LeftoversPage::permissionsChanged() {
    const bool granted = context_.fullDiskAccessGranted && context_.fullDiskAccessGranted();
    const bool became = granted && accessGranted_ && !*accessGranted_;
    accessGranted_ = granted;
    if (became && service()) service()->scanLeftovers();
    refresh();
}

void LeftoversPage::applyChrome() {
    const LeftoverPageState state = pageState();
    std::optional<std::string> subtitle;
    if (const LeftoverScan* scan = state.scan()) {
        subtitle = LeftoversAnswerWording::headerSubtitle(
            static_cast<std::int64_t>(LeftoverSelectors::attributedLeftovers(scan->items).size()));
    } else if (std::holds_alternative<LeftoverPageState::Looking>(state.value)) {
        subtitle = LeftoversWording::looking;
    } else if (std::holds_alternative<LeftoverPageState::NothingFound>(state.value)) {
        subtitle = LeftoversWording::nothingLeft;
    }
    QPointer self(this);
    const bool scanning = context_.leftovers->leftoverScanning();
    pageChrome(this, subtitle, PageChromeSlots{{}, {}, [self, scanning]() -> QWidget* {
                                                   return new RescanButton(scanning, tr("Look again"), std::nullopt,
                                                                           "arrow.clockwise", [self] {
                                                                               if (self && self->service())
                                                                                   self->service()->scanLeftovers();
                                                                           });
                                               },
                                               {}});
}

void LeftoversPage::dropFromSelection(const std::set<std::string>& ids) {
    for (const auto& id : ids) selection_.erase(id);
    if (inspected_ && ids.contains(*inspected_)) inspected_.reset();
}

void LeftoversPage::dispose(const std::set<std::string>& ids) {
    const auto& scan = context_.leftovers->leftoverScan();
    if (!scan) return;
    std::set<std::string> targets;
    for (const auto& item : LeftoverSelectors::attributedLeftovers(scan->items)) {
        if (ids.contains(item.id)) targets.insert(item.id);
    }
    if (targets.empty()) return;
    if (service()) service()->disposeLeftovers(targets);
    dropFromSelection(targets);
    QPointer self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->refresh();
    });
}

void LeftoversPage::keep(const LeftoverItem& item) {
    if (service()) service()->keepLeftover(item);
    dropFromSelection({item.id});
    QPointer self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->refresh();
    });
}

void LeftoversPage::reveal(const LeftoverItem& item) {
    // An item with no path has nothing to show.
    if (item.paths.empty() || item.paths.front().empty() || !fileActions()) return;
    fileActions()->revealInFinder({item.paths.front()});
}

LeftoversServicing* LeftoversPage::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->leftovers : nullptr;
}

FileActionsServicing* LeftoversPage::fileActions() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->fileActions : nullptr;
}

DisposalPreference LeftoversPage::disposal() const {
    return context_.settings && context_.settings->values().appRemovalPermanent ? DisposalPreference::permanent
                                                                                : DisposalPreference::trash;
}

LeftoverPageState LeftoversPage::pageState() const {
    const LeftoversState& leftovers = *context_.leftovers;
    return LeftoverPageState::derive(leftovers.leftoverScanning(), leftovers.leftoverScanned(),
                                     leftovers.leftoverScan(), leftovers.departedNames(), leftovers.heldNames());
}

void LeftoversPage::clear() {
    ChildSwap::retire(body_);
    lookStage_ = nullptr;
    card_ = nullptr;
    empty_ = nullptr;
    incomplete_ = nullptr;
    watched_ = inferred_ = nullptr;
    reported_ = nullptr;
    keptForNow_ = nullptr;
    column_ = nullptr;
    inspector_ = nullptr;
    selectionCommit_ = nullptr;
    removalBar_ = nullptr;
    commitHolder_ = nullptr;
}

void LeftoversPage::refresh() {
    if (wasScanning_ && !context_.leftovers->leftoverScanning()) now_ = std::chrono::system_clock::now();
    wasScanning_ = context_.leftovers->leftoverScanning();
    applyChrome();
    const LeftoverPageState state = pageState();
    const LeftoversState& leftovers = *context_.leftovers;
    const bool staged = std::holds_alternative<LeftoverPageState::NeverLooked>(state.value) ||
                        std::holds_alternative<LeftoverPageState::Looking>(state.value);
    const bool accessMissing = context_.fullDiskAccessMissing && context_.fullDiskAccessMissing();
    if (staged) {
        LeftoversLookStage::State stageState{leftovers.leftoverScanning(), leftovers.leftoverProgress(), accessMissing};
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
    rows.now = now_;
    rows.keep = [self](const LeftoverItem& item) {
        if (self) self->keep(item);
    };
    rows.reveal = [self](const LeftoverItem& item) {
        if (self) self->reveal(item);
    };
    rows.dispose = [self](const LeftoverItem& item) {
        if (self) self->dispose({item.id});
    };

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);

    // The card counts removed apps: with none attributed it has nothing to say.
    if (LeftoversAnswerFigures::of(scan.items).headline()) {
        const bool holdsWholeSet = !firm.empty() && !selectionIsCustom(firm);
        card_ = new LeftoversAnswerCard(scan, disposal(), holdsWholeSet, [self, firm] {
            if (self) self->dispose(firm);
        });
    }
    // The note that not every folder was read comes before the answer it qualifies.
    if (!scan.unreadableRoots.empty()) {
        incomplete_ = new LeftoversIncompleteNote;
        column->addWidget(incomplete_);
    }
    if (card_) column->addWidget(card_);
    const auto watchedItems = LeftoverSelectors::leftoversOfClass(0, scan.items);
    const auto inferredItems = LeftoverSelectors::leftoversOfClass(1, scan.items);
    const auto keptForNow = LeftoverSelectors::keptForNow(scan.items);
    auto leftAlone = LeftoverSelectors::leftoversOfClass(2, scan.items);
    std::erase_if(leftAlone, [](const LeftoverItem& item) { return item.verdict.keptForNow() != nullptr; });
    const auto connectGroup = [this](LeftoversGroup* group) {
        connect(group, &LeftoversGroup::changed, this, &LeftoversPage::selectionChanged);
    };
    if (!watchedItems.empty()) {
        watched_ = new LeftoversGroup(tr(LeftoversWording::watchedHeading), tr(LeftoversWording::firmNote(watchedItems)),
                                      watchedItems, rows);
        connectGroup(watched_);
        column->addWidget(watched_);
    }
    if (!inferredItems.empty()) {
        inferred_ = new LeftoversGroup(tr(LeftoversWording::inferredHeading), tr(LeftoversWording::inferredNote),
                                       inferredItems, rows);
        connectGroup(inferred_);
        column->addWidget(inferred_);
    }
    if (!keptForNow.empty()) {
        keptForNow_ = new LeftoversKeptForNow(keptForNow);
        column->addWidget(keptForNow_);
    }
    if (!leftAlone.empty()) {
        reported_ = new LeftoversReportedLine(leftAlone, Binding<bool>::to(showingReported_));
        column->addWidget(reported_);
    }
    column->addStretch();

    auto* scroll = new ClearScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    // The answer card's hold button is whole: the inspector beside it gives way.
    scroll->setHoldsContentWidth(true);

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

    column_ = new InspectorColumn(list, kInspectorColumn);
    body_ = column_;
    layout()->addWidget(body_);
    selectionChanged();
    refreshInspector();
}

void LeftoversPage::selectionChanged() {
    if (!commitHolder_) return;
    const auto* scan = context_.leftovers->leftoverScan() ? &*context_.leftovers->leftoverScan() : nullptr;
    if (!scan) return;
    for (auto* group : {watched_, inferred_}) {
        if (group) group->refresh();
    }
    const auto firm = LeftoverSelectors::firmlyAttributedLeftoverIDs(scan->items);
    ChildSwap::retire(removalBar_);
    selectionCommit_ = nullptr;
    if (selectionIsCustom(firm)) {
        std::int64_t folders = 0;
        bool allEmpty = true;
        for (const auto& item : scan->items) {
            if (!selection_.contains(item.id)) continue;
            folders += static_cast<std::int64_t>(item.paths.size());
            allEmpty = allEmpty && item.sizeBytes == 0;
        }
        const auto bytes = LeftoverSelectors::selectedLeftoverBytes(selection_, scan->items);
        const auto wording = LeftoversWording::removalBar(disposal(), static_cast<std::int64_t>(selection_.size()), folders,
                                                          bytes, allEmpty);
        QPointer self(this);
        LeftoversRemovalBar::Actions actions;
        actions.all = [self] {
            if (!self || !self->context_.leftovers->leftoverScan()) return;
            std::set<std::string> every;
            for (const auto& item : LeftoverSelectors::attributedLeftovers(self->context_.leftovers->leftoverScan()->items)) {
                every.insert(item.id);
            }
            self->selection_ = std::move(every);
            QTimer::singleShot(0, self, [self] {
                if (self) self->selectionChanged();
            });
        };
        actions.none = [self] {
            if (!self) return;
            self->selection_.clear();
            QTimer::singleShot(0, self, [self] {
                if (self) self->selectionChanged();
            });
        };
        actions.remove = [self] {
            if (self) self->dispose(self->selection_);
        };
        removalBar_ = new LeftoversRemovalBar(wording, disposal(), std::move(actions));
        selectionCommit_ = removalBar_->holdButton();
        commitHolder_->layout()->addWidget(removalBar_);
    }
    commitHolder_->setVisible(removalBar_ != nullptr);
    // The card offers its action only while the selection is not a hand-made one.
    if (card_) {
        auto* layout = qobject_cast<QVBoxLayout*>(card_->parentWidget()->layout());
        const bool holdsWholeSet = !firm.empty() && !selectionIsCustom(firm);
        if (layout && holdsWholeSet != (card_->commitButton() != nullptr)) {
            QPointer self(this);
            auto* fresh = new LeftoversAnswerCard(*scan, disposal(), holdsWholeSet, [self, firm] {
                if (self) self->dispose(firm);
            });
            ChildSwap::replace(card_, fresh);
        }
    }
}

bool LeftoversPage::selectionIsCustom(const std::set<std::string>& firm) const {
    return !selection_.empty() && selection_ != firm;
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
    const auto& scan = context_.leftovers->leftoverScan();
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
    const auto& inside = context_.leftovers->leftoverInside();
    std::optional<std::vector<CleanInsideEntry>> entries;
    int unreachable = 0;
    if (const auto it = inside.find(item->id); it != inside.end()) {
        entries = insideEntries(it->second);
        unreachable = context_.leftovers->leftoverInsideUnreachable().at(item->id);
    } else if (item->sizeBytes != 0 && service()) {
        service()->lookInsideLeftover(*item);
    }
    QPointer self(this);
    LeftoversInspectorPanel::Actions actions;
    actions.close = [self] {
        if (self) QTimer::singleShot(0, self, [self] { self->setInspected(std::nullopt); });
    };
    actions.reveal = [self](const LeftoverItem& chosen) {
        if (self) self->reveal(chosen);
    };
    actions.revealFolder = [self](const std::string& path) {
        if (self && self->fileActions()) self->fileActions()->revealInFinder({path});
    };
    actions.keep = [self](const LeftoverItem& chosen) {
        if (self) self->keep(chosen);
    };
    actions.dispose = [self](const LeftoverItem& chosen) {
        if (self) self->dispose({chosen.id});
    };
    inspector_ = new LeftoversInspectorPanel(*item, std::move(entries), unreachable, now_,
                                             disposal(), context_.home, std::move(actions));
    column_->setPanel(inspector_);
    column_->setShown(true);
}

}  // namespace vantry
