/*
 * Runs one sheet through review, cleaning and done, with a single page in its column at a time.
 * Service signals and commit() lead to render(), which asks PlungeCommitRules for the stage and
 * swaps the page only when that stage changes. Findings go from the service's snapshot through a
 * filter into the sheet's own selection store, and the ticked ones go back to the service on
 * commit. The receipt held at commit has to be noted before the clean starts, because the stage is
 * judged with both it and the latest receipt in hand.
 */
#include "clean/views/PlungeCommitSheet.h"

#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanCardRowList.h"
#include "clean/views/CleanFooter.h"
#include "clean/views/CleanPreviewSheet.h"
#include "clean/views/CleanReceiptCard.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanSectionView.h"
#include "clean/views/CleanViewSupport.h"
#include "files/DiskFormat.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/services/FollowService.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/WorkingScreen.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vantry {

namespace {

using Stage = PlungeCommitRules::Stage;

// Takes the findings by value so the coroutine frame owns them: a reference into commit()'s
// temporary would dangle at the first suspension. Nothing of the sheet is used after the await, so
// the clean can outlast it.
QCoro::Task<> commitTicked(CleanServicing* service, std::vector<CleanFinding> approved) {
    co_await service->clean(std::move(approved));
}

}  // namespace

// Without a service the last render() builds the empty review. If watchServices() has already
// rendered, built_ is set and the same stage is not built twice.
PlungeCommitSheet::PlungeCommitSheet(std::function<double()> freeDiskGB, std::function<void()> dismiss,
                                     QWidget* parent)
    : FollowsEnvironment(parent),
      freeDiskGB_(std::move(freeDiskGB)),
      dismiss_(std::move(dismiss)),
      review_(new CleanSelectionStore(this)),
      column_(new QVBoxLayout(this)) {
    setFixedSize(kSize);
    setWindowTitle(tr("Temporary files nothing needs"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] {
        // Escape does nothing while the clean runs; that stage has its own Stop action instead.
        if (shown_ != Stage::cleaning && dismiss_) dismiss_();
    });
    connect(review_, &CleanSelectionStore::previewingChanged, this, &PlungeCommitSheet::refreshPreview);
    watchServices();
    render();
}

PlungeCommitSheet::~PlungeCommitSheet() {
    if (preview_) preview_->deleteLater();
}

// Moves the sheet to the service the environment offers now. The string-based connects are needed
// because the source is a plain QObject, so render() must stay a slot and a misspelt signal shows
// only at run time.
void PlungeCommitSheet::watchServices() {
    const AppServices* services = KitEnvironment::of(this).services;
    CleanServicing* offered = services ? services->clean : nullptr;
    if (!followService(offered, this, service_, source_, [this](QObject* source) {
            for (const char* signal :
                 {SIGNAL(cleaningChanged()), SIGNAL(receiptChanged()), SIGNAL(cleanedCountChanged()),
                  SIGNAL(cleanTotalChanged()), SIGNAL(freedSoFarChanged()), SIGNAL(snapshotChanged())}) {
                connect(source, signal, this, SLOT(render()));
            }
        })) {
        return;
    }
    load();
    // The pages hold pointers to the service they were built with, so a rebuild is forced even
    // when the stage stays the same.
    built_ = false;
    render();
}

// Filters a copy of the snapshot, leaving the service's own findings whole for its other readers.
// With no service or no snapshot the store is emptied.
void PlungeCommitSheet::load() {
    if (!service_ || !service_->snapshot()) {
        review_->apply(std::nullopt);
        return;
    }
    CleanScanSnapshot kept = *service_->snapshot();
    kept.findings = PlungeCommitRules::plungeFindings(kept.findings, service_->plungeLedger());
    review_->apply(kept);
}

CleanSectionCard* PlungeCommitSheet::card(const std::string& sectionID) const {
    auto found = cards_.find(sectionID);
    return found == cards_.end() ? nullptr : found->second;
}

QString PlungeCommitSheet::title() const { return title_; }
QString PlungeCommitSheet::detail() const { return detail_; }

// Both fields are set before the clean starts, since a service signal can call render() while
// commitTicked() is still on the stack. Noting the receipt any later could take the new one for
// the old.
void PlungeCommitSheet::commit() {
    committed_ = true;
    receiptAtCommit_ = service_ ? service_->lastReceipt() : std::nullopt;
    if (!service_) return;
    commitTicked(service_, review_->selection.tickedFindings(review_->findings()));
    // Shows the new stage even if no signal has come yet; if one has, the stage matches and no
    // page is rebuilt.
    render();
}

// Also keeps the texts for title() and detail(). The working page has no such header, so during a
// clean they still return what the page before it set.
QWidget* PlungeCommitSheet::header(const QString& title, const QString& detail) {
    title_ = title;
    detail_ = detail;
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleText = new KitText(title, tokens::headline17, tokens::inkLabel);
    titleText->setTracking(-0.17);
    texts->addWidget(titleText);
    auto* detailText = new KitText(detail, styleFont(TextStyle::callout), tokens::inkBody);
    detailText->setWraps(true);
    texts->addWidget(detailText);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    auto* close = new PillButton(tr("Close"), PillButton::Weight::outlined, Color(tokens::brand2), false, [this] {
        if (dismiss_) dismiss_();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return box;
}

QWidget* PlungeCommitSheet::makeReview() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(tr("Temporary files nothing needs"),
                             tr("Copies your apps made so they could be quicker next time. Your computer makes them "
                                "again when it needs them — nothing you wrote, saved, photographed or downloaded is "
                                "here.")));
    column->addWidget(new Hairline(tokens::hairline));
    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(16);
    // Emptied before the new cards are made, so card() finds only sections of the page being
    // built.
    cards_.clear();
    if (service_) {
        for (const CleanReviewBand& band : review_->bands()) {
            for (const CleanReviewSection& section : band.sections) {
                auto* card = new CleanSectionCard(section, *review_, service_);
                cards_[section.id] = card;
                cards->addWidget(card);
            }
        }
    }
    cards->addStretch(1);
    auto* scroll = new ClearScrollArea;
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    footer_ = nullptr;
    if (service_) {
        footer_ = new CleanFooter(*review_, [this] { commit(); });
        column->addWidget(footer_);
    }
    // Ticks in the cards' rows reach their row and card.
    connect(review_, &CleanSelectionStore::cardChanged, page, [this](const QString& id) {
        if (CleanSectionCard* shown = card(id.toStdString())) shown->refreshSummary();
    });
    connect(review_, &CleanSelectionStore::ticksChanged, page, [this] {
        for (auto& [id, shown] : cards_) {
            if (shown->rows()) shown->rows()->refreshTicks();
        }
    });
    return page;
}

QWidget* PlungeCommitSheet::makeWorking() {
    // Starts with blank content and lets updateWorking() fill it, the same path that later
    // progress signals take. working_ must be set first, or that call returns at once.
    working_ = new WorkingScreen(nullptr, WorkingScreenContent{});
    updateWorking();
    return working_;
}

void PlungeCommitSheet::updateWorking() {
    if (!working_) return;
    WorkingScreenContent content;
    content.title = tr("Clearing").toStdString();
    const std::int64_t freed = service_ ? service_->freedSoFar() : 0;
    auto [number, unit] = splitByteCount(freed);
    content.heroValue = number;
    content.heroUnit = unit;
    content.heroNumber = static_cast<double>(freed);
    const int cleaned = service_ ? service_->cleanedCount() : 0;
    const int total = service_ ? service_->cleanTotal() : 0;
    content.detail = PlungeCommitRules::cleaningDetail(cleaned, total);
    content.completed = static_cast<double>(cleaned);
    // At least 1, so a clean whose total is still 0 reads as 0 of 1 and not 0 of 0.
    content.total = static_cast<double>(std::max(total, 1));
    content.stopTitle = "Stop";
    // The stop action holds the service itself and not the sheet, so it acts on the service this
    // content was made from.
    CleanServicing* service = service_;
    content.onStop = [service] {
        if (service) service->stopClean();
    };
    working_->setContent(std::move(content));
}

// Both service_ and its last receipt must be present here; render() calls this for Stage::done
// alone. The receipt is copied, so the page is built from one fixed value.
QWidget* PlungeCommitSheet::makeDone() {
    const CleanReceipt receipt = *service_->lastReceipt();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(tr("Done"), qs(PlungeCommitRules::doneDetail(receipt, freeDiskGB_ ? freeDiskGB_() : 0))));
    column->addWidget(new Hairline(tokens::hairline));
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 16, 16, 16);
    CleanServicing* service = service_;
    const auto& snapshot = service->snapshot();
    receipt_ = new CleanReceiptCard(receipt, service->receiptComparisons(), {},
                                    [this, service] {
                                        // The scan is asked for first because dismiss_ is the
                                        // caller's code and may close the sheet that owns this
                                        // action.
                                        service->startScan();
                                        if (dismiss_) dismiss_();
                                    },
                                    snapshot ? PlungeCommitRules::plungeFindings(snapshot->findings,
                                                                                 service->plungeLedger())
                                             : std::vector<CleanFinding>{});
    bodyColumn->addWidget(receipt_);
    bodyColumn->addStretch(1);
    auto* scroll = new ClearScrollArea;
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* doneRow = new QHBoxLayout;
    doneRow->setContentsMargins(16, 16, 16, 16);
    doneRow->addStretch(1);
    auto* done = new PrimaryPillButton(tr("Done"), PrimaryPillStyle::Size::bar, tokens::brand2, tokens::white,
                                       std::nullopt, false, [this] {
                                           if (dismiss_) dismiss_();
                                       });
    new DefaultActionShortcut(done, true);
    doneRow->addWidget(done);
    column->addLayout(doneRow);
    return page;
}

// Safe to call on every signal: an unchanged stage returns early, after refreshing the numbers if
// a clean is running. Otherwise the old page is retired and its pointers cleared before the new
// page sets its own.
void PlungeCommitSheet::render() {
    const Stage stage = PlungeCommitRules::stage(service_ != nullptr, service_ && service_->isCleaning(), committed_,
                                                 service_ ? service_->lastReceipt() : std::nullopt, receiptAtCommit_);
    if (built_ && stage == shown_) {
        if (stage == Stage::cleaning) updateWorking();
        return;
    }
    built_ = true;
    shown_ = stage;
    if (content_) ChildSwap::retire(content_);
    footer_ = nullptr;
    working_ = nullptr;
    receipt_ = nullptr;
    // A clean that started elsewhere and ended leaves the list as it was.
    if (stage == Stage::review && !committed_) load();
    switch (stage) {
        case Stage::review: content_ = makeReview(); break;
        case Stage::cleaning: content_ = makeWorking(); break;
        case Stage::done: content_ = makeDone(); break;
    }
    column_->addWidget(content_);
}

// Makes the dialog follow the store's previewing finding: none closes it, a first one opens it,
// and another one replaces the content of the dialog already open.
void PlungeCommitSheet::refreshPreview() {
    const auto& finding = review_->previewing();
    if (!finding || !service_) {
        if (preview_) {
            CleanSheetDialog* closing = preview_;
            // Forgotten and disconnected before hiding, so nothing the closing dialog emits can
            // call setPreviewing() again.
            preview_ = nullptr;
            closing->disconnect(this);
            closing->hide();
            // Deletion waits for the event loop because this can run inside the dialog's own
            // rejected signal, by way of setPreviewing() and previewingChanged.
            closing->deleteLater();
        }
        return;
    }
    if (!preview_) {
        preview_ = new CleanSheetDialog(this);
        connect(preview_, &QDialog::rejected, this, [this] { review_->setPreviewing(std::nullopt); });
    }
    preview_->setContent(new CleanPreviewSheet(*finding, *review_, service_, [this] {
        review_->setPreviewing(std::nullopt);
    }));
    if (!preview_->isVisible()) preview_->open();
}

}  // namespace vantry
