#pragma once

#include "model/BentoLayout.h"
#include "running/AppBentoLattice.h"
#include "running/AppTile.h"
#include "running/views/AppTileCard.h"

#include <QWidget>

#include <functional>
#include <map>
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
// Every action is the page's.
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
    };

    explicit RunningAppsGrid(Actions actions, QWidget* parent = nullptr);

    // The tiles to show, in order, with the turned and selected ids, on a
    // lane (clamped to 0...884).
    void show(const std::vector<AppTile>& tiles, const std::optional<std::string>& turned,
              const std::set<std::string>& selected, double lane);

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

private:
    void place(bool animate);

    Actions actions_;
    AppBentoLattice lattice_;
    NamedBentoLayout layout_;
    // The width the cards were last placed for.
    int placedWidth_ = -1;
    std::map<std::string, AppTileCard*> cards_;
    std::map<std::string, QRect> targets_;
    std::map<std::string, QRect> starts_;
    std::vector<std::string> order_;
    MotionScope* glide_;
};

}  // namespace vantry
