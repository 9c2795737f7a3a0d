#pragma once

#include "model/BentoLayout.h"
#include "running/AppBentoLattice.h"
#include "running/AppTile.h"
#include "running/views/AppTileCard.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry { class MotionScope; }

namespace vantry {

// The board's tiles on a lattice of 2 to 5 columns for the lane it is
// given: each tile takes a block by its size (double 2 x 2, single 1 x 2,
// half 1 x 1), packed densely from the top. Cards are kept across passes by
// their app, so hover and motion survive a rescan; when the packing changes
// they glide to their new places on the 0.25 s spring (at once under Reduce
// Motion). The grid paints the lift shadows of hovered and turned cards
// from cached blurs, lays the cards in reading order for the keyboard
// (Return or Space turns the focused card) and reports each card's frame.
// While the pointer is over the grid or a hold runs, no card moves: a pass
// that would re-pack updates the cards in their places, hides those of
// apps that went and waits; it is laid out once the pointer leaves and no
// hold runs. Every action is the page's.
class RunningAppsGrid : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Makes the card's actions for a tile id.
        std::function<AppTileCard::Actions(const std::string& id)> card;
        std::function<void(const std::string& id)> keyTurn;
        // The context menu of a tile (the page's commands).
        std::function<QMenu*(const std::string& id)> contextMenu;
        // A card's frame in the grid, whenever it changes.
        std::function<void(const std::string& id, const QRectF& frame)> frame;
        // A card was made (the page watches its pointer).
        std::function<void(AppTileCard*)> created;
        // A control inside a card holds a press (a hold to confirm runs).
        std::function<bool()> holding;
    };

    explicit RunningAppsGrid(Actions actions, QWidget* parent = nullptr);

    // The tiles to show, in order, with the turned and selected ids, on a
    // lane (clamped to 0...884).
    void show(const std::vector<AppTile>& tiles, const std::optional<std::string>& turned,
              const std::set<std::string>& selected, double lane);

    // Lays out the pass that waited for the pointer, once nothing holds the places.
    void releasePlaces();
    bool isHoldingPlaces() const { return deferred_.has_value(); }

    const AppBentoLattice& lattice() const { return lattice_; }
    const NamedBentoLayout& layout() const { return layout_; }
    AppTileCard* card(const std::string& id) const;
    // The cards in reading order (row, then column).
    std::vector<AppTileCard*> cardsInOrder() const;
    // Where a card rests once any glide ends.
    QRect restingFrame(const std::string& id) const;
    bool isGliding() const;

    static constexpr double kLaneCap = 884;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Pass {
        std::vector<AppTile> tiles;
        std::optional<std::string> turned;
        std::set<std::string> selected;
        double lane = 0;
    };

    void place(bool animate);
    // The pointer rests over the grid, or a control in it holds a press.
    bool placesHeld() const;
    // The cards take the pass's readings where they stand.
    void keepPlaces(const Pass& pass);

    Actions actions_;
    AppBentoLattice lattice_;
    NamedBentoLayout layout_;
    // The width the cards were last placed for.
    int placedWidth_ = -1;
    std::map<std::string, AppTileCard*> cards_;
    std::map<std::string, QRect> targets_;
    std::map<std::string, QRect> starts_;
    std::vector<std::string> order_;
    std::optional<Pass> deferred_;
    MotionScope* glide_;
};

}  // namespace vantry
