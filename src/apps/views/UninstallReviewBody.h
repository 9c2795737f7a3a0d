#pragma once

#include "apps/UninstallReview.h"
#include "apps/UninstallSelection.h"
#include "apps/views/UninstallReviewHero.h"

#include <QWidget>

class QVBoxLayout;

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class AppsState;
class CapacityBar;
class Checkbox;
class CapsuleTextButton;
class KitText;
class UninstallAppRow;
class UninstallCard;
class WindowedRowColumn;

// The review step of the uninstall modal: the hero (what the selection
// frees, the free space now and after, what goes, what is held back, and
// the startup disk's bar), the list header (Select All, the title, and
// "Review <n> Items" or Expand All / Collapse All), one card per app (its
// row and, when open, its tree: the bundle, the review groups, the default
// items) and, when some places could not be read, their banner. Reads the
// selection, the open cards and the drive from the apps state and writes
// the user's choices back there; keeps nothing of its own. A tree makes
// rows only for the leftovers the scroll area shows, and `update` changes
// only what a change touched: a tick redraws the ticks, it rebuilds nothing.
class UninstallReviewBody : public QWidget {
    Q_OBJECT
public:
    // `tally`: the selection's tally of `plan` (none: taken here).
    UninstallReviewBody(AppsState& apps, UninstallReviewPlan plan, std::set<std::string> scannedIDs,
                        std::vector<std::string> unreadable,
                        std::optional<UninstallSelection::Tally> tally = std::nullopt, QWidget* parent = nullptr);

    // Shows `plan` with the apps state as it is now.
    void update(const UninstallReviewPlan& plan, std::set<std::string> scannedIDs, std::vector<std::string> unreadable,
                std::optional<UninstallSelection::Tally> tally = std::nullopt);

    Checkbox* selectAll() const { return selectAll_; }
    CapsuleTextButton* headerButton() const { return headerButton_; }
    KitText* reclaimFigure() const { return hero_ ? hero_->reclaimFigure() : nullptr; }
    KitText* sentence() const { return hero_ ? hero_->sentence() : nullptr; }
    KitText* warning() const { return hero_ ? hero_->warning() : nullptr; }
    KitText* freeLine() const { return hero_ ? hero_->freeLine() : nullptr; }
    CapacityBar* driveBar() const { return hero_ ? hero_->driveBar() : nullptr; }
    const std::vector<UninstallAppRow*>& appRows() const { return rows_; }
    // The group header checkboxes and buttons of the open trees, by "<app id>|<reason>".
    const std::map<std::string, Checkbox*>& groupBoxes() const { return groupBoxes_; }
    const std::map<std::string, CapsuleTextButton*>& groupButtons() const { return groupButtons_; }
    // An app's card, and the leftover columns of its open tree (the review groups', then the default items').
    QWidget* card(const std::string& appID) const;
    std::vector<WindowedRowColumn*> leftoverColumns(const std::string& appID) const;
    QWidget* banner() const { return banner_; }

    void toggleSelectAll();
    void toggleApp(const std::string& id);
    void toggleExpanded(const std::string& id);
    void expandOrCollapseAll();
    void reviewHeldItems();

private:
    struct Group {
        ReviewReason reason;
        std::vector<UninstallItem> items;
        Checkbox* box = nullptr;
        CapsuleTextButton* button = nullptr;
        WindowedRowColumn* rows = nullptr;
    };
    struct Card {
        // The app alone with its leftovers, so a card's questions never walk the other apps'.
        UninstallReviewPlan plan;
        std::string detail;
        UninstallCard* card = nullptr;
        UninstallAppRow* row = nullptr;
        QWidget* tree = nullptr;
        std::vector<Group> groups;
        std::vector<UninstallItem> defaults;
        WindowedRowColumn* defaultRows = nullptr;
    };

    void rebuildCards();
    void refreshHero();
    void refreshHeader();
    void refreshCard(const UninstallApp& app, Card& card);
    QWidget* makeHeader();
    QWidget* makeTree(const UninstallApp& app, Card& card);
    void refreshTree(const std::string& appID, Card& card);
    void changeSelection(const std::function<void(UninstallSelection&)>& change);
    const UninstallReviewPlan& planOf(const std::string& appID) const;

    AppsState& apps_;
    UninstallReviewPlan plan_;
    std::vector<UninstallApp> ordered_;
    std::set<std::string> scanned_;
    std::vector<std::string> unreadable_;
    UninstallSelection::Tally tally_;
    QVBoxLayout* layout_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    UninstallReviewHero* hero_ = nullptr;
    QWidget* header_ = nullptr;
    Checkbox* selectAll_ = nullptr;
    CapsuleTextButton* headerButton_ = nullptr;
    QWidget* banner_ = nullptr;
    std::map<std::string, Card> cards_;
    std::vector<UninstallAppRow*> rows_;
    std::map<std::string, Checkbox*> groupBoxes_;
    std::map<std::string, CapsuleTextButton*> groupButtons_;
};

}  // namespace vantry
