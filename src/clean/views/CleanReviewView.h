#pragma once

#include "clean/CleanReviewBand.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace vantry {

class CleanCoverageNote;
class CleanRevealHeader;
class CleanSectionCard;
class CleanSelectionStore;
class CleanServicing;
class KitText;
class PageSectionHeader;

// The picture of the user's home folder (else its Documents, else a
// folder), `size` square, for the band of the user's own files.
QWidget* makeCleanUserFilesIcon(double size);

// One band of the review: its heading (the group's icon, or the home
// folder's for the user's own files, its title and detail) over its cards,
// 12 apart. The cards belong to the review; the band only places them.
class CleanSectionBand : public QWidget {
    Q_OBJECT
public:
    explicit CleanSectionBand(const CleanReviewBand& band, QWidget* parent = nullptr);
    const std::string& bandID() const { return id_; }
    PageSectionHeader* heading() const { return heading_; }
    // Places these cards, in this order, and nothing else.
    void placeCards(const std::vector<CleanSectionCard*>& cards);

private:
    std::string id_;
    PageSectionHeader* heading_;
    QWidget* cards_;
};

// What a finished look found, for review: the coverage note (when parts of
// the computer were out of reach), the reveal header, one band per group
// with a card per section, the empty-filter sentence and the note on looks
// that did not finish, 20 apart. Bands, cards and their rows follow the
// store: a card is made once per section id and kept across every new
// layout, filter and look, so its folding and the page's scroll stay where
// the user left them; a tick redraws just its row, its card and the plan.
class CleanReviewView : public QWidget {
    Q_OBJECT
public:
    CleanReviewView(CleanServicing& service, std::function<bool()> hasFullDiskAccess, QWidget* parent = nullptr);

    // Reads the service's snapshot, comparisons and capacity again.
    void refresh();

    CleanCoverageNote* coverageNote() const { return coverage_; }
    CleanRevealHeader* revealHeader() const { return header_; }
    // The bands shown now, in order.
    std::vector<CleanSectionBand*> bands() const;
    // The card of a section id (shown or not), if one was made.
    CleanSectionCard* card(const std::string& sectionID) const;
    KitText* emptyText() const { return empty_; }
    KitText* unfinishedNote() const { return unfinished_; }

private:
    void layoutBands();
    void refreshNotes();
    void rowChanged(const QString& findingID);
    void cardChanged(const QString& sectionID);
    void reloaded();
    void refreshTicks();
    void refreshUserBandDetail();

    CleanServicing& service_;
    CleanSelectionStore& review_;
    std::function<bool()> hasFullDiskAccess_;
    CleanCoverageNote* coverage_ = nullptr;
    CleanRevealHeader* header_ = nullptr;
    QWidget* bandsHolder_;
    std::map<std::string, CleanSectionBand*> bandsByID_;
    std::map<std::string, CleanSectionCard*> cardsByID_;
    std::vector<CleanSectionBand*> shownBands_;
    KitText* empty_;
    KitText* unfinished_;
};

}  // namespace vantry
