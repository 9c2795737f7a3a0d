#pragma once

#include "model/BentoWidget.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// A cell's span on the popover's board of four columns.
enum class PopoverSize { small, wide, block, band, slab };

template <>
struct RawNames<PopoverSize> {
    static constexpr std::array names{"small", "wide", "block", "band", "slab"};
};

int columns(PopoverSize size);
int rows(PopoverSize size);

// One placed card: a widget's reading, the door counting what the board
// leaves out, the card that collapses the expanded board (counting what it
// shows), or the card that says nothing needs the user.
struct PopoverCell {
    struct Reading {
        BentoWidget widget = BentoWidget::battery;
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    struct Door {
        int count = 0;
        friend bool operator==(const Door&, const Door&) = default;
    };
    struct ShowLess {
        int count = 0;
        friend bool operator==(const ShowLess&, const ShowLess&) = default;
    };
    struct AllClear {
        friend bool operator==(const AllClear&, const AllClear&) = default;
    };
    using Face = std::variant<Reading, Door, ShowLess, AllClear>;

    Face face;
    PopoverSize size = PopoverSize::small;
    int column = 0;
    int row = 0;

    // From the face alone, so a card keeps its identity when it moves or
    // changes size: the widget's raw name, "door", "show-less" or "all-clear".
    std::string id() const;
    friend bool operator==(const PopoverCell&, const PopoverCell&) = default;
};

struct PopoverBoardPlan {
    std::vector<PopoverCell> cells;  // in placement order
    int rows = 1;                    // never below 1
    int hidden = 0;                  // widgets handed in that got no cell
    friend bool operator==(const PopoverBoardPlan&, const PopoverBoardPlan&) = default;
};

// Where the popover's cards go. Pure: it reads only its arguments and the
// widgets' titles. A title of 9 characters or fewer (as a reader counts
// them) fits one column; a longer one needs two. The collapsed board shows
// what fits in two rows (three when all is clear, under the all-clear band)
// with a door in the last free slot; the expanded board shows every widget
// row by row and ends with a show-less card.
class PopoverBoardPacking {
public:
    using Titles = std::function<std::string(BentoWidget)>;

    // A run of free slots in one row.
    struct Line {
        int row = 0;
        int column = 0;
        int width = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct Filled {
        std::vector<PopoverCell> cells;
        int placed = 0;
        std::optional<Line> open;  // the first line still with free slots
    };

    static constexpr int kColumns = 4;
    static constexpr int kShortTitle = 9;

    // Without `titles`, each widget's own title.
    explicit PopoverBoardPacking(Titles titles = {});

    // Drops the excluded widgets (those a task of the digest covers). All is
    // clear only when nothing needs the user, the digest read and empty: a
    // task no card covers still needs the user.
    PopoverBoardPlan plan(const std::vector<BentoWidget>& widgets, const std::vector<BentoWidget>& excluded,
                          bool expanded, bool nothingNeedsYou) const;
    PopoverBoardPlan compactPlan(const std::vector<BentoWidget>& widgets, bool allClear) const;
    PopoverBoardPlan expandedPlan(const std::vector<BentoWidget>& widgets) const;
    // Keeps `reserve` slots free for the door.
    Filled fill(std::vector<Line> lines, const std::vector<BentoWidget>& widgets, int reserve) const;
    // Widens the last card over the free run right after it in its row.
    static PopoverCell stretched(const PopoverCell& cell, const Line& line);
    static int rowsUsed(const std::vector<PopoverCell>& cells, int limit);

    bool fitsOneColumn(BentoWidget widget) const;

private:
    Titles titles_;
};

}  // namespace vantry
