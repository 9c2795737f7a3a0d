/*
 * Keeps the review page in step with two sources: the service, read again by refresh(), and the
 * selection store, whose signals lead to smaller updates. refresh() brings the coverage note and
 * header up to date and ends in layoutBands(), which turns the store's bands into widgets. Bands
 * and cards are kept in maps by id and hidden when not in use, not deleted, so a later layout
 * finds them again with their state. Service and store are held by reference and have to outlive
 * the view.
 */
#include "clean/views/CleanReviewView.h"

#include "clean/CleanReviewWording.h"
#include "clean/CleanWording.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanCardRowList.h"
#include "clean/views/CleanCoverageNote.h"
#include "clean/views/CleanFindingRow.h"
#include "clean/views/CleanRevealHeader.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanTargetArtwork.h"
#include "clean/views/CleanViewSupport.h"
#include "platform/Places.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitText.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/SystemArtwork.h"

#include <QVBoxLayout>

namespace vantry {

QWidget* makeCleanUserFilesIcon(double size) {
    const std::string home = Places::current().home();
    // Tries the home folder's own picture, then that of Documents, and ends with the general
    // folder icon, so there is an icon to show even when both lookups come back empty.
    auto picture = SystemArtwork::image(SystemArtwork::Source::path(home));
    if (!picture) picture = SystemArtwork::image(SystemArtwork::Source::path(home + "/Documents"));
    return new CleanArtworkIcon(picture ? *picture : iconForContentType("inode/directory"), size);
}

// MARK: Band

CleanSectionBand::CleanSectionBand(const CleanReviewBand& band, QWidget* parent)
    : QWidget(parent), id_(band.id), cards_(new QWidget) {
    // A band without a group is taken as the one for the user's own files. Icon, title and detail
    // are set here once; later layouts reuse the band, and only the user band's detail is
    // rewritten, by refreshUserBandDetail().
    QWidget* icon = band.group ? static_cast<QWidget*>(CleanArtworkIcon::forGroup(*band.group, 22))
                               : makeCleanUserFilesIcon(22);
    heading_ = new PageSectionHeader(qs(band.title), PageSectionRegister::band,
                                     band.detail ? std::optional(qs(*band.detail)) : std::nullopt, icon, nullptr);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(heading_);
    column->addWidget(cards_);
    // placeCards() casts this layout back to QVBoxLayout without a check, so its type has to stay
    // the same.
    auto* cards = new QVBoxLayout(cards_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
}

// Empties the layout, then fills it in the given order. Old cards are hidden first, so one that is
// missing from the new list does not stay on screen outside the layout.
void CleanSectionBand::placeCards(const std::vector<CleanSectionCard*>& cards) {
    auto* column = static_cast<QVBoxLayout*>(cards_->layout());
    while (column->count() > 0) {
        QLayoutItem* item = column->takeAt(0);
        if (QWidget* widget = item->widget()) widget->hide();
        // takeAt() hands over the layout item, which has to be deleted here. Deleting it leaves
        // the card itself alive.
        delete item;
    }
    for (CleanSectionCard* card : cards) {
        // A widget becomes hidden when it moves to a new parent, and kept cards were hidden above,
        // so show() has to follow.
        card->setParent(cards_);
        column->addWidget(card);
        card->show();
    }
}

// MARK: Review

CleanReviewView::CleanReviewView(CleanServicing& service, std::function<bool()> hasFullDiskAccess, QWidget* parent)
    : QWidget(parent),
      service_(service),
      review_(service.review()),
      hasFullDiskAccess_(std::move(hasFullDiskAccess)),
      bandsHolder_(new QWidget),
      empty_(new KitText(QString(), styleFont(TextStyle::callout), tokens::inkSecondary)),
      unfinished_(new KitText(QString(), styleFont(TextStyle::callout), tokens::inkSecondary)) {
    empty_->setWraps(true);
    unfinished_->setWraps(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto* bands = new QVBoxLayout(bandsHolder_);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(20);
    column->addWidget(bandsHolder_);
    column->addWidget(empty_);
    column->addWidget(unfinished_);

    // The signals differ in reach: bandsChanged lays everything out again, ticksChanged and loaded
    // go through the cards, and rowChanged and cardChanged touch one row or card. Lane and query
    // changes redo only the notes here, whose words depend on them.
    connect(&review_, &CleanSelectionStore::bandsChanged, this, &CleanReviewView::layoutBands);
    connect(&review_, &CleanSelectionStore::loaded, this, &CleanReviewView::reloaded);
    connect(&review_, &CleanSelectionStore::rowChanged, this, &CleanReviewView::rowChanged);
    connect(&review_, &CleanSelectionStore::ticksChanged, this, &CleanReviewView::refreshTicks);
    connect(&review_, &CleanSelectionStore::cardChanged, this, &CleanReviewView::cardChanged);
    connect(&review_, &CleanSelectionStore::laneChanged, this, &CleanReviewView::refreshNotes);
    connect(&review_, &CleanSelectionStore::queryChanged, this, &CleanReviewView::refreshNotes);
    refresh();
}

void CleanReviewView::refresh() {
    const auto& snapshot = service_.snapshot();
    const CleanScanSnapshot none;
    // With no snapshot a default one stands in, so the code below needs no null checks. It lives
    // until this method returns.
    const CleanScanSnapshot& shown = snapshot ? *snapshot : none;
    auto* column = static_cast<QVBoxLayout*>(layout());

    const bool hasGaps =
        !shown.lockedTargets.empty() || !shown.partialCoverage.empty() || !shown.setAsideBases.empty();
    // Without a callback the view assumes that access was given.
    const bool access = hasFullDiskAccess_ ? hasFullDiskAccess_() : true;
    // The note is made at the first gap, updated while gaps remain and retired when they are gone.
    // Clearing the pointer then lets a later gap make a new note.
    if (hasGaps && !coverage_) {
        coverage_ = new CleanCoverageNote(shown.lockedTargets, shown.partialCoverage, shown.setAsideBases, access,
                                          [this] { service_.startScan(); });
        column->insertWidget(0, coverage_);
    } else if (hasGaps) {
        coverage_->setCoverage(shown.lockedTargets, shown.partialCoverage, shown.setAsideBases, access);
    } else if (coverage_) {
        ChildSwap::retire(coverage_);
        coverage_ = nullptr;
    }

    if (!header_) {
        header_ = new CleanRevealHeader(shown, service_.snapshotComparisons(), review_, service_.diskCapacityBytes());
        // The header goes below the note if there is one. A note that comes later is inserted at 0
        // and pushes the header down, so the order holds either way.
        column->insertWidget(coverage_ ? 1 : 0, header_);
    } else {
        header_->update(shown, service_.snapshotComparisons(), service_.diskCapacityBytes());
    }
    layoutBands();
}

void CleanReviewView::layoutBands() {
    // Only the layout items are deleted below; the bands stay children of the holder and alive in
    // the map.
    auto* column = static_cast<QVBoxLayout*>(bandsHolder_->layout());
    while (column->count() > 0) delete column->takeAt(0);
    for (CleanSectionBand* band : shownBands_) band->hide();
    shownBands_.clear();

    for (const CleanReviewBand& band : review_.bands()) {
        // For a new id the map adds a null entry, and the reference lets the next line fill it in
        // place.
        CleanSectionBand*& made = bandsByID_[band.id];
        if (!made) made = new CleanSectionBand(band, bandsHolder_);
        std::vector<CleanSectionCard*> cards;
        for (const CleanReviewSection& section : band.sections) {
            CleanSectionCard*& card = cardsByID_[section.id];
            if (!card) {
                // The card has no parent yet; placeCards() gives it one further down.
                card = new CleanSectionCard(section, review_, &service_);
            } else {
                card->setSection(section);
            }
            cards.push_back(card);
        }
        made->placeCards(cards);
        column->addWidget(made);
        made->show();
        shownBands_.push_back(made);
    }
    // Cards of sections no longer shown wait, hidden, with their state.
    for (auto& [id, card] : cardsByID_) {
        // isVisibleTo() asks whether the card would show if its parent did, so the result is right
        // even while the page is off screen. A card inside a hidden band can still count as
        // placed; it is out of sight through its band.
        const bool placed = card->parentWidget() && card->isVisibleTo(card->parentWidget());
        if (!placed) card->hide();
    }
    refreshNotes();
    refreshUserBandDetail();
}

// The filter sentence is asked for only when no band is left. Both labels are hidden when they
// have no text, because a visible empty label would still take up space and a gap of 20 in the
// column.
void CleanReviewView::refreshNotes() {
    const auto empty = review_.bands().empty() ? CleanReviewWording::filterEmptyText(review_.hasQuery(), review_.lane())
                                               : std::nullopt;
    empty_->setText(empty ? qs(*empty) : QString());
    empty_->setVisible(empty.has_value());
    const auto& snapshot = service_.snapshot();
    const auto note = snapshot ? CleanReviewWording::unfinishedLookNote(snapshot->incompleteTargets) : std::nullopt;
    unfinished_->setText(note ? qs(*note) : QString());
    unfinished_->setVisible(note.has_value());
}

// Finds the row in two steps: the store names the card, then the card's list gives the row. Each
// step may come up empty, for a card not made, a list not there or a row not found, and then
// nothing is redrawn.
void CleanReviewView::rowChanged(const QString& findingID) {
    const std::string id = findingID.toStdString();
    // The this-> is needed, since the new variable already hides the method of the same name
    // within its own initializer.
    const CleanSectionCard* card = this->card(review_.cardOfRow(id));
    if (!card || !card->rows()) return;
    if (CleanFindingRow* row = card->rows()->rowFor(id)) row->refreshTick();
}

void CleanReviewView::cardChanged(const QString& sectionID) {
    if (CleanSectionCard* card = this->card(sectionID.toStdString())) card->refreshSummary();
    // A tick changes its card's summary: the band's words follow it.
    refreshUserBandDetail();
}

// Goes through all the kept cards, hidden ones too, so a card that returns after a filter shows
// the right ticks.
void CleanReviewView::refreshTicks() {
    for (auto& [id, card] : cardsByID_) {
        if (card->rows()) card->rows()->refreshTicks();
    }
    refreshUserBandDetail();
}

void CleanReviewView::refreshUserBandDetail() {
    // The user's band says what its ticks say, as they stand now.
    auto found = bandsByID_.find(CleanReviewBand::kUserReviewID);
    if (found == bandsByID_.end() || !found->second) return;
    std::size_t ticked = 0;
    std::size_t total = 0;
    // Counts over allBands() and not the bands on show, so a filter does not change the numbers:
    // with 3 of 5 findings ticked, ticked is 3 and total 5 whatever is listed. The walk covers
    // each finding in the user's band and runs on every card change, so the work per finding
    // should stay small.
    for (const CleanReviewBand& band : review_.allBands()) {
        if (band.id != CleanReviewBand::kUserReviewID) continue;
        for (const CleanReviewSection& section : band.sections) {
            for (const CleanFinding& finding : section.findings) {
                ++total;
                if (review_.selection.isTicked(finding)) ++ticked;
            }
        }
    }
    if (KitText* detail = found->second->heading()->detailLabel())
        detail->setText(qs(CleanPhrases::userReviewDetail(ticked, total)));
}

// Does more than refreshTicks(), as the card summaries are redone too, but it leaves the layout of
// the bands alone.
void CleanReviewView::reloaded() {
    for (auto& [id, card] : cardsByID_) {
        card->refreshSummary();
        if (card->rows()) card->rows()->refreshTicks();
    }
    refreshUserBandDetail();
}

std::vector<CleanSectionBand*> CleanReviewView::bands() const { return shownBands_; }

CleanSectionCard* CleanReviewView::card(const std::string& sectionID) const {
    // Uses find() and not [], which would add a null card for an unknown id. The loops over
    // cardsByID_ use each card without a null check.
    auto found = cardsByID_.find(sectionID);
    return found == cardsByID_.end() ? nullptr : found->second;
}

}  // namespace vantry
