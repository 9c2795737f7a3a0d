#pragma once

#include "docket/DocketTask.h"
#include "docket/views/DocketPageHeader.h"
#include "overview/BentoCard.h"
#include "processes/AppUsageGathering.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

class BentoSection;
class ConsumerStripe;
class DocketPage;
class OverviewBoardState;
class OverviewCardsState;
class OverviewRefresh;
struct OverviewSources;
class StripSelectionState;
class VantryModel;

// The overview page, the first page of the main window: in one scroll the
// digest's band (its header pinned while the page scrolls), the board of
// cards and the strip of running apps. It keeps the board's readings current
// while it is on screen (its own refresh over the model's states, with the
// disk, Full Disk Access, the digest's tasks and the updater filled in from
// above), opens what stands behind a card (a metric sheet, this computer's
// profile, or a page), and carries out the cards' own actions through the
// services of its environment. Entering arranging mode closes the strip's
// detail; leaving the page starts the board's session afresh. A drag from
// empty page space draws the strip's rubber band over the running apps,
// except while the board is arranged (cards, tiles and hold bands keep
// their own presses).
class OverviewGrid : public QWidget {
    Q_OBJECT
public:
    // What the page reads of the computer beside the model: the desktop app
    // a process runs as (for the strip), the user's given name (for the
    // greeting) and the startup volume's label; each absent, this computer's own.
    struct Machine {
        ProcessAppLookup desktopApp;
        std::optional<std::string> givenName;
        std::optional<std::string> volumeName;
    };
    explicit OverviewGrid(VantryModel& model, QWidget* parent = nullptr, Machine machine = {});
    ~OverviewGrid() override;

    // The board's lane for a page `width` wide: 40 in from each side, at
    // most 1300; 760 before the width is known.
    static double laneFor(double width);

    DocketPage* page() const { return page_; }
    BentoSection* board() const { return board_; }
    ConsumerStripe* stripe() const { return stripe_; }
    OverviewBoardState& boardState() const { return *boardState_; }
    OverviewRefresh& refresher() const { return *refresh_; }
    StripSelectionState& strip() const { return *strip_; }

    // What pressing a card opens.
    void openCard(BentoWidget widget);
    // The card's own action: quit the idle app by the tokens of the scan its
    // sentence came from, restart, open the updater, empty the Trash.
    void cardAction(const BentoCard& card);
    // The header's words for the digest as it stands.
    DocketHeaderWords words(const Docket& docket) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayoutBelow();

    VantryModel& model_;
    QPointer<OverviewCardsState> cards_;
    std::unique_ptr<OverviewBoardState> boardState_;
    OverviewRefresh* refresh_;
    StripSelectionState* strip_;
    DocketPage* page_;
    QWidget* below_;
    BentoSection* board_;
    ConsumerStripe* stripe_;
    std::optional<QPointF> marqueeStart_;
    bool marqueeDragging_ = false;
};

}  // namespace vantry
