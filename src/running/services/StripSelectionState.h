#pragma once

#include "running/AppTile.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The selected tiles of a strip of running apps, by id (the app's bundle path).
struct StripSelection {
    std::set<std::string> ids;
    friend bool operator==(const StripSelection&, const StripSelection&) = default;
};

// The rubber band being dragged, in the strip's selection space.
struct StripMarquee {
    QPointF origin;
    QPointF current;

    // The rectangle between the two points.
    QRectF rect() const;
    friend bool operator==(const StripMarquee&, const StripMarquee&) = default;
};

// The selection behind a strip of running-app tiles: the selected ids, the
// marquee being dragged, the last frame each tile reported, the order the
// tiles are shown in, and the order frozen while the user selects (`pinned`)
// so tiles do not move under the pointer. The freeze starts with the first
// toggle, drag or press on a tile; it holds while anything is selected, a
// marquee is dragged or the pointer rests on the board, and ends once none
// of the three is so: `pinned` is empty whenever nothing is selected, no
// marquee is dragged and the pointer is off the board.
// Every write that leaves a value as it was notifies nothing. Main thread.
class StripSelectionState : public QObject {
    Q_OBJECT
public:
    explicit StripSelectionState(QObject* parent = nullptr);

    const StripSelection& selection() const { return selection_; }
    void setSelection(StripSelection selection);
    const std::optional<StripMarquee>& marquee() const { return marquee_; }
    void setMarquee(std::optional<StripMarquee> marquee);
    const std::map<std::string, QRectF>& frames() const { return frames_; }
    void setFrames(std::map<std::string, QRectF> frames);
    // One tile's frame (the rest kept).
    void setFrame(const std::string& id, const QRectF& frame);
    const std::vector<std::string>& order() const { return order_; }
    void setOrder(std::vector<std::string> order);
    const std::vector<std::string>& pinned() const { return pinned_; }
    void setPinned(std::vector<std::string> pinned);

    // Empties the selection, then releases the freeze if idle.
    void clear();
    // Unpins when nothing is selected, no marquee is dragged and the pointer
    // is off the board.
    void releasePinIfIdle();
    // A press on a tile (turning it, pausing, resuming or quitting its app):
    // the pointer is on the board and the order shown is frozen if it was not.
    void tilePressed(const std::vector<std::string>& displayOrder);
    // Where the pointer is; leaving the board releases the freeze if idle.
    bool pointerOnBoard() const { return pointerOnBoard_; }
    void setPointerOnBoard(bool on);
    // Pins `displayOrder` if nothing is pinned, flips the id, releases if idle.
    void toggle(const std::string& id, const std::vector<std::string>& displayOrder);
    // The tiles with the pinned ones first in frozen order (an id pinned
    // twice ranks by its first place), the rest after them in their order;
    // untouched while nothing is pinned.
    std::vector<AppTile> ordered(std::vector<AppTile> tiles) const;
    // Moves the band and selects exactly the shown tiles (ids of `order`
    // with a frame) whose frames meet its rectangle.
    void updateMarquee(const QPointF& origin, const QPointF& current);
    void dragChanged(const QPointF& start, const QPointF& location,
                     const std::function<std::vector<std::string>()>& displayOrder);
    void dragEnded();
    // Keeps only the selected ids among `shown` (written only on a change).
    void retainShown(const std::vector<std::string>& shown);

signals:
    void selectionChanged();
    void marqueeChanged();
    void framesChanged();
    void orderChanged();
    void pinnedChanged();

private:
    StripSelection selection_;
    std::optional<StripMarquee> marquee_;
    std::map<std::string, QRectF> frames_;
    std::vector<std::string> order_;
    std::vector<std::string> pinned_;
    bool pointerOnBoard_ = false;
};

}  // namespace vantry
