#pragma once

#include "processes/AppUsageGathering.h"
#include "running/AppTile.h"
#include "running/services/StripSelectionState.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AppIconStack;
class AppTileCard;
class KitText;
class MotionScope;
class SeenRefresh;
class StripMarqueeOverlay;
class MemoryState;
class ProcessState;
class StripSelectionActions;

// The overview's strip of running applications: under the title bar
// "Applications running" (with the selection's actions while tiles are
// selected), one card-shaped row of as many app tiles as fit the lane, the
// first paused app behind a thin separator, and an overflow tile that counts
// the apps left out and opens the full page. Tiles come from the latest scan
// (memory reading), in the strip's pinned order while the user selects; a
// click turns a tile to its back, a Control-click or a rubber band dragged
// over the row selects. Pause, resume and quit name each process by the pid
// and start time of the scan the tiles show; the process service refuses
// those the latest scan no longer holds. Services come from the environment;
// without them the actions do nothing.
class ConsumerStripe : public QWidget {
    Q_OBJECT
public:
    ConsumerStripe(ProcessState& process, MemoryState& memory, StripSelectionState& strip, double lane,
                   std::function<void(const std::string&)> openApp, std::function<void()> seeAll,
                   ProcessAppLookup desktopApp = {}, QWidget* parent = nullptr);

    void setLane(double lane);
    double lane() const { return lane_; }

    // What the row shows now.
    const std::vector<AppTile>& shownTiles() const { return shown_; }
    int overflowCount() const { return overflow_; }
    const std::optional<std::string>& turned() const { return turned_; }
    AppTileCard* card(const std::string& id) const;
    StripSelectionActions* titleBar() const { return bar_; }
    QWidget* tileArea() const { return tiles_; }
    QWidget* separator() const { return separator_; }
    QWidget* overflowTile() const { return overflowTile_; }
    KitText* overflowText() const { return overflowText_; }
    AppIconStack* overflowIcons() const { return overflowIcons_; }
    // The bones while no scan has been read; the empty line once one has and
    // no app qualifies.
    QWidget* skeleton() const { return skeleton_; }
    KitText* emptyText() const { return empty_; }
    StripMarqueeOverlay* marqueeOverlay() const { return overlay_; }
    // The row's move to a new set of tiles: 0 where they stood, 1 in place.
    MotionScope& rowMotion() const { return *rowMotion_; }

    // The usable width of the row for a lane: 1252 above 1300, else lane − 48 (never below 0).
    static double usableWidth(double lane);

    // The tile actions and the selection bar's, as the widgets call them.
    void turn(const std::string& id);
    void pick(const std::string& id);
    void pauseApp(const AppTile& tile);
    void resumeApp(const AppTile& tile);
    void quitApp(const AppTile& tile);
    void pauseSelection();
    void quitSelection();

    static constexpr double kContentCap = 1300;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A press on a tile: the order shown holds while the pointer rests on the stripe.
    void holdOrder();
    std::vector<AppTile> orderedTiles() const;
    void render();
    void layoutRow(bool animated);
    void placeRow(double progress);
    void refreshBar();
    std::vector<std::string> shownIds() const;
    QWidget* makeOverflowTile(const std::vector<AppTile>& further);

    ProcessState& process_;
    MemoryState& memory_;
    StripSelectionState& strip_;
    double lane_;
    std::function<void(const std::string&)> openApp_;
    std::function<void()> seeAll_;
    ProcessAppLookup desktopApp_;
    std::vector<AppTile> shown_;
    int overflow_ = 0;
    std::optional<std::string> turned_;
    std::optional<QPointF> dragStart_;
    bool dragging_ = false;

    StripSelectionActions* bar_;
    QWidget* tiles_;
    StripMarqueeOverlay* overlay_;
    std::map<std::string, AppTileCard*> cards_;
    QWidget* separator_;
    QWidget* skeleton_;
    KitText* empty_;
    MotionScope* rowMotion_;
    SeenRefresh* seen_ = nullptr;
    // Where each piece of the row starts and ends its move (cards by id).
    std::map<std::string, std::pair<QRect, QRect>> cardMoves_;
    std::pair<QRect, QRect> separatorMove_;
    std::pair<QRect, QRect> overflowMove_;
    QWidget* overflowTile_ = nullptr;
    KitText* overflowText_ = nullptr;
    AppIconStack* overflowIcons_ = nullptr;
};

}  // namespace vantry
