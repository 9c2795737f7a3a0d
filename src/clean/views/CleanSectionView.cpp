#include "clean/views/CleanSectionView.h"

#include "clean/CleanReviewWording.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanAboutSheet.h"
#include "clean/views/CleanFooter.h"
#include "clean/views/CleanLookStage.h"
#include "clean/views/CleanPreviewSheet.h"
#include "clean/views/CleanReceiptCard.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/CleanViewSupport.h"
#include "clean/views/RemovalRecordView.h"
#include "model/services/AppServices.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PillButton.h"
#include "ui/views/TopScrollFade.h"
#include "ui/views/WindowPlacement.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kStagePadding = 24;
constexpr int kReviewBottom = 88;

// Runs the clean of what the review ticked and lets the task finish on its own.
QCoro::Task<> cleanTicked(CleanServicing* service, std::vector<CleanFinding> approved) {
    co_await service->clean(std::move(approved));
}

}  // namespace

// MARK: Sheets

std::string CleanSheet::id() const {
    switch (kind) {
        case Kind::preview: return finding ? "preview:" + finding->id() : "preview:";
        case Kind::about: return section ? "about:" + section->id : "about:";
        case Kind::record: return "record";
    }
    return "record";
}

CleanSheetDialog::CleanSheetDialog(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void CleanSheetDialog::setContent(QWidget* content) {
    if (content_) ChildSwap::retire(content_);
    content_ = content;
    if (!content_) return;
    layout()->addWidget(content_);
    setWindowTitle(content_->windowTitle());
    setAccessibleName(content_->windowTitle());
}

void CleanSheetDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    WindowPlacement::keepInside(this);
}

// MARK: Page

CleanSectionView::CleanSectionView(CleanPageContext context, QWidget* parent)
    : FollowsEnvironment(parent), context_(std::move(context)), scroll_(new ClearScrollArea), stack_(new QWidget) {
    stackLayout_ = new QVBoxLayout(stack_);
    stackLayout_->setSpacing(20);
    stackLayout_->setContentsMargins(kStagePadding, kStagePadding, kStagePadding, kStagePadding);
    scroll_->setWidget(stack_);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    new TopScrollFade(scroll_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll_);
    // The preview of a finding, the explanation of a section and the record
    // of past runs, read afresh from the ledgers each time it opens.
    setSheetMaker(CleanSheet::Kind::preview, [this](const CleanSheet& sheet, std::function<void()> dismiss) -> QWidget* {
        if (!service_ || !sheet.finding) return new QWidget;
        return new CleanPreviewSheet(*sheet.finding, service_->review(), service_, std::move(dismiss));
    });
    setSheetMaker(CleanSheet::Kind::about, [this](const CleanSheet& sheet, std::function<void()> dismiss) -> QWidget* {
        if (!service_ || !sheet.section) return new QWidget;
        return new CleanAboutSheet(*sheet.section, service_->review(), service_, std::move(dismiss));
    });
    setSheetMaker(CleanSheet::Kind::record, [this](const CleanSheet&, std::function<void()> dismiss) -> QWidget* {
        if (!service_) return new RemovalRecordView(CleanHistory{}, std::move(dismiss));
        service_->reloadHistory();
        return new RemovalRecordView(service_->history(), std::move(dismiss));
    });
    watchServices();
    render();
}

CleanSectionView::~CleanSectionView() {
    if (dialog_) dialog_->deleteLater();
}

void CleanSectionView::watchServices() {
    const AppServices* services = KitEnvironment::of(this).services;
    CleanServicing* service = services ? services->clean : nullptr;
    if (service == service_) return;
    if (source_) disconnect(source_, nullptr, this, nullptr);
    if (service_) disconnect(&service_->review(), nullptr, this, nullptr);
    service_ = service;
    source_ = service ? dynamic_cast<QObject*>(service) : nullptr;
    if (source_) {
        for (const char* signal : {SIGNAL(stageChanged()), SIGNAL(snapshotChanged()), SIGNAL(scanProgressChanged()),
                                   SIGNAL(scanningChanged()), SIGNAL(cleaningChanged()), SIGNAL(cleanedCountChanged()),
                                   SIGNAL(cleanTotalChanged()), SIGNAL(receiptChanged()),
                                   SIGNAL(diskCapacityChanged())}) {
            connect(source_, signal, this, SLOT(render()));
        }
    }
    if (service_) {
        CleanSelectionStore& store = service_->review();
        connect(&store, &CleanSelectionStore::previewingChanged, this, &CleanSectionView::refreshSheet);
        connect(&store, &CleanSelectionStore::aboutSectionChanged, this, &CleanSectionView::refreshSheet);
        // The lane menu counts the findings of the loaded look.
        connect(&store, &CleanSelectionStore::loaded, this, [this] {
            chromeKey_.clear();
            applyChrome();
        });
    }
    if (stageView_) {
        ChildSwap::retire(stageView_);
        stageView_ = nullptr;
        shown_ = Stage::none;
    }
    render();
}

bool CleanSectionView::isReviewing() const {
    return service_ && service_->snapshot() && !service_->lastReceipt() && !service_->isScanning() &&
           !service_->isCleaning();
}

CleanSectionView::Stage CleanSectionView::currentStage() const {
    if (!service_) return Stage::none;
    if (service_->isCleaning()) return Stage::cleaning;
    if (service_->lastReceipt()) return Stage::receipt;
    if (service_->snapshot() && !service_->isScanning()) return Stage::review;
    return Stage::firstLook;
}

CleanLookStage* CleanSectionView::lookStage() const { return qobject_cast<CleanLookStage*>(stageView_.data()); }
CleanReviewView* CleanSectionView::review() const { return qobject_cast<CleanReviewView*>(stageView_.data()); }
CleanProgressCard* CleanSectionView::progressCard() const {
    return qobject_cast<CleanProgressCard*>(stageView_.data());
}
QWidget* CleanSectionView::receiptCard() const { return qobject_cast<CleanReceiptCard*>(stageView_.data()); }

int CleanSectionView::bottomMargin() const { return stackLayout_->contentsMargins().bottom(); }

QWidget* CleanSectionView::makeStage(Stage stage) {
    CleanServicing* service = service_;
    switch (stage) {
        case Stage::none: return nullptr;
        case Stage::firstLook: {
            const bool missing = context_.fullDiskAccessMissing && context_.fullDiskAccessMissing();
            return new CleanLookStage({service->isScanning(), service->scanProgress(), missing},
                                      [service] { service->startScan(); }, [service] { service->stopScan(); },
                                      context_.accessBanner);
        }
        case Stage::review:
            return new CleanReviewView(*service, [this] {
                return !(context_.fullDiskAccessMissing && context_.fullDiskAccessMissing());
            });
        case Stage::cleaning:
            return new CleanProgressCard(
                tr("Cleaning up…"), qs(CleanReviewWording::cleaningDetail(service->cleanedCount(), service->cleanTotal())),
                CleanReviewWording::cleaningFraction(service->cleanedCount(), service->cleanTotal()),
                [service] { service->stopClean(); });
        case Stage::receipt: {
            const auto& snapshot = service->snapshot();
            std::function<void()> back;
            if (snapshot && !snapshot->findings.empty()) back = [service] { service->dismissReceipt(); };
            return new CleanReceiptCard(*service->lastReceipt(), service->receiptComparisons(), std::move(back),
                                        [service] { service->startScan(); },
                                        snapshot ? snapshot->findings : std::vector<CleanFinding>{});
        }
    }
    return nullptr;
}

void CleanSectionView::updateStage() {
    switch (shown_) {
        case Stage::none: break;
        case Stage::firstLook: {
            const bool missing = context_.fullDiskAccessMissing && context_.fullDiskAccessMissing();
            lookStage()->setState({service_->isScanning(), service_->scanProgress(), missing});
            break;
        }
        case Stage::review: review()->refresh(); break;
        case Stage::cleaning:
            progressCard()->update(
                tr("Cleaning up…"),
                qs(CleanReviewWording::cleaningDetail(service_->cleanedCount(), service_->cleanTotal())),
                CleanReviewWording::cleaningFraction(service_->cleanedCount(), service_->cleanTotal()));
            break;
        case Stage::receipt: {
            // A receipt card shows one receipt; any change makes it afresh.
            ChildSwap::retire(stageView_);
            stageView_ = makeStage(shown_);
            placeStage();
            break;
        }
    }
}

void CleanSectionView::render() {
    const Stage stage = currentStage();
    if (stage != shown_ || (!stageView_ && stage != Stage::none)) {
        if (stageView_) ChildSwap::retire(stageView_);
        shown_ = stage;
        stageView_ = makeStage(stage);
        placeStage();
    } else {
        updateStage();
    }
    const bool reviewing = isReviewing();
    stackLayout_->setContentsMargins(kStagePadding, kStagePadding, kStagePadding,
                                     reviewing ? kReviewBottom : kStagePadding);
    if (reviewing && !footer_) {
        footer_ = new CleanFooter(service_->review(), [this] { commit(); }, this);
        footer_->show();
        placeFooter();
    } else if (!reviewing && footer_) {
        ChildSwap::retire(footer_);
        footer_ = nullptr;
    }
    applyChrome();
    refreshSheet();
}

// The look stage fills the page's height (it centres itself); the others
// stand at the top.
void CleanSectionView::placeStage() {
    while (stackLayout_->count() > 0) delete stackLayout_->takeAt(0);
    if (!stageView_) return;
    const bool fills = shown_ == Stage::firstLook;
    stackLayout_->addWidget(stageView_, fills ? 1 : 0);
    if (!fills) stackLayout_->addStretch(1);
}

void CleanSectionView::commit() {
    if (!service_) return;
    CleanSelectionStore& store = service_->review();
    cleanTicked(service_, store.selection.tickedFindings(store.findings()));
}

void CleanSectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFooter();
}

void CleanSectionView::placeFooter() {
    if (!footer_) return;
    const int height = footer_->sizeHint().height();
    footer_->setGeometry(0, this->height() - height, width(), height);
    footer_->raise();
}

void CleanSectionView::permissionsChanged() {
    if (shown_ == Stage::firstLook || shown_ == Stage::review) updateStage();
}

void CleanSectionView::applyChrome() {
    const bool held = service_ && (service_->snapshot() || service_->lastReceipt());
    const bool busy = service_ && (service_->isScanning() || service_->isCleaning());
    const bool reviewing = isReviewing();
    const std::string key = std::to_string(held) + std::to_string(busy) + std::to_string(reviewing) +
                            std::to_string(service_ != nullptr);
    if (key == chromeKey_) return;
    chromeKey_ = key;

    std::optional<std::string> subtitle;
    if (!held) subtitle = tr("Finds what your computer made and no longer needs").toStdString();
    CleanServicing* service = service_;
    Binding<QString> search{[service] {
                                return service ? QString::fromStdString(service->review().query()) : QString();
                            },
                            [service](QString text) {
                                if (service) service->review().setQuery(text.toStdString());
                            }};
    PageChromeSlots toolbar;
    if (reviewing) {
        toolbar.actions = [service] {
            CleanSelectionStore& store = service->review();
            auto* group = new QWidget;
            auto* row = new QHBoxLayout(group);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new CleanSelectMenu(store));
            Binding<CleanLaneScope> lane{[&store] { return store.lane(); },
                                         [&store](CleanLaneScope value) { store.setLane(value); }};
            // The review's own findings, counted where they are: the store
            // outlives the toolbar, and a copy of 100,000 is no small part
            // of the page's first frame.
            row->addWidget(CollectionScopeMenu::of<CleanLaneScope, CleanFinding>(
                lane, std::function<const std::vector<CleanFinding>&()>(
                          [&store]() -> const std::vector<CleanFinding>& { return store.findings(); })));
            Binding<CleanRowOrder> order{[&store] { return store.order(); },
                                         [&store](CleanRowOrder value) { store.setOrder(value); }};
            Binding<bool> ascending{[&store] { return store.isAscending(); },
                                    [&store](bool value) { store.setAscending(value); }};
            row->addWidget(CollectionSortMenu::of<CleanRowOrder>(order, ascending));
            return group;
        };
    }
    toolbar.trailing = [this, service, held, busy] {
        auto* group = new QWidget;
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        if (service && held) {
            auto* again = new PillButton(tr("Look Again"), PillButton::Weight::outlined, Color(tokens::brand2), false,
                                         [service] { service->startScan(); });
            again->setObjectName(QStringLiteral("lookAgain"));
            again->setEnabled(!busy);
            again->setToolTip(tr("Runs a fresh look. Looking never removes anything."));
            row->addWidget(again);
        }
        auto* record = new KitToolButton;
        record->setObjectName(QStringLiteral("record"));
        followInk(record, "clock.arrow.circlepath");
        record->setAutoRaise(true);
        record->setToolTip(tr("Every run Vantry has made, and what each one freed."));
        record->setAccessibleName(tr("What Vantry Removed"));
        connect(record, &QToolButton::clicked, this, [this] { showRecord(); });
        row->addWidget(record);
        return group;
    };
    pageChrome(this, subtitle, std::move(search), "Filter this review", std::move(toolbar));
}

// MARK: Sheets

std::optional<CleanSheet> CleanSectionView::sheet() const {
    if (showingRecord_) return CleanSheet{CleanSheet::Kind::record, std::nullopt, std::nullopt};
    if (!service_) return std::nullopt;
    const CleanSelectionStore& store = service_->review();
    if (store.aboutSection()) return CleanSheet{CleanSheet::Kind::about, std::nullopt, store.aboutSection()};
    if (store.previewing()) return CleanSheet{CleanSheet::Kind::preview, store.previewing(), std::nullopt};
    return std::nullopt;
}

void CleanSectionView::showRecord() {
    if (showingRecord_) return;
    showingRecord_ = true;
    refreshSheet();
}

void CleanSectionView::setSheet(std::optional<CleanSheet> sheet) {
    if (!sheet) {
        showingRecord_ = false;
        if (service_) {
            service_->review().setPreviewing(std::nullopt);
            service_->review().setAboutSection(std::nullopt);
        }
        refreshSheet();
        return;
    }
    switch (sheet->kind) {
        case CleanSheet::Kind::record: showRecord(); return;
        case CleanSheet::Kind::about:
            if (service_) service_->review().setAboutSection(sheet->section);
            return;
        case CleanSheet::Kind::preview:
            if (service_) service_->review().setPreviewing(sheet->finding);
            return;
    }
}

void CleanSectionView::setSheetMaker(CleanSheet::Kind kind, SheetMaker maker) {
    makers_[kind] = std::move(maker);
    presentedID_.clear();
    refreshSheet();
}

void CleanSectionView::dismissSheet(CleanSheet::Kind kind) {
    switch (kind) {
        case CleanSheet::Kind::record:
            showingRecord_ = false;
            refreshSheet();
            return;
        case CleanSheet::Kind::about:
            if (service_) service_->review().setAboutSection(std::nullopt);
            return;
        case CleanSheet::Kind::preview:
            if (service_) service_->review().setPreviewing(std::nullopt);
            return;
    }
}

void CleanSectionView::refreshSheet() {
    const std::optional<CleanSheet> wanted = sheet();
    const std::string id = wanted ? wanted->id() : std::string();
    if (id == presentedID_ && (dialog_ || id.empty())) return;
    auto maker = wanted ? makers_.find(wanted->kind) : makers_.end();
    if (!wanted || maker == makers_.end() || !maker->second) {
        presentedID_ = id;
        if (dialog_) {
            CleanSheetDialog* closing = dialog_;
            dialog_ = nullptr;
            closing->disconnect(this);
            closing->hide();
            closing->deleteLater();
        }
        return;
    }
    presentedID_ = id;
    if (!dialog_) {
        dialog_ = new CleanSheetDialog(this);
        // Escape or the window's close: a dismissal by the system clears every source.
        connect(dialog_, &QDialog::rejected, this, [this] { setSheet(std::nullopt); });
    }
    const CleanSheet::Kind kind = wanted->kind;
    dialog_->setContent(maker->second(*wanted, [this, kind] { dismissSheet(kind); }));
    if (!dialog_->isVisible()) dialog_->open();
}

}  // namespace vantry
