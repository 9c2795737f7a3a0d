#pragma once

#include "ui/CollectionLayout.h"

#include <compare>
#include <optional>
#include <vector>

namespace vantry {

struct CollectionRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    friend bool operator==(const CollectionRect&, const CollectionRect&) = default;
};

// One item of a sectioned collection: its section and its place in it.
struct CollectionItemRef {
    int section = 0;
    int index = 0;
    friend auto operator<=>(const CollectionItemRef&, const CollectionItemRef&) = default;
};

struct CollectionGridColumns {
    int count = 1;
    double width = 0;
    friend bool operator==(const CollectionGridColumns&, const CollectionGridColumns&) = default;
};

// Where the collection browser places its sections, headers, list rows and
// grid cells, in content coordinates (y grows down from the top of the
// scrolled content), so a view builds only what lies in view. Sections stack
// with no space between them inside a 12-point padding at the top and the
// bottom. A titled section starts with its header. A list row is the full
// width less 16 on each side, one fixed row height each, touching the next.
// A grid fits as many columns of 132 to 168 as the width less 24 on each
// side allows, 16 apart, leading-aligned, rows 16 apart, one fixed cell
// height each. Every question costs at most a search over the sections and
// arithmetic within one, whatever the number of items.
class CollectionGeometry {
public:
    static constexpr double kStackPadding = 12;
    static constexpr double kRowInset = 16;
    static constexpr double kRowPaddingX = 12;
    static constexpr double kRowPaddingY = 6;
    static constexpr double kGridPadding = 24;
    static constexpr double kColumnMinimum = 132;
    static constexpr double kColumnMaximum = 168;
    static constexpr double kColumnSpacing = 16;
    static constexpr double kRowSpacing = 16;

    // The adaptive columns for a grid `width` wide (inside its paddings): as
    // many of at least 132 as fit with 16 between them (never fewer than
    // one), sharing the width up to 168 each.
    static CollectionGridColumns gridColumns(double width);

    struct Section {
        int itemCount = 0;
        double headerHeight = 0;  // 0: the section has no header
    };

    // `rowHeight` is a whole list row (its content and the 6-point paddings).
    CollectionGeometry() = default;
    CollectionGeometry(std::vector<Section> sections, CollectionLayout layout, double width, double rowHeight,
                       double cellHeight);

    CollectionLayout layout() const { return layout_; }
    double width() const { return width_; }
    double contentHeight() const { return contentHeight_; }
    int sectionCount() const { return static_cast<int>(sections_.size()); }
    int itemCount() const { return itemCount_; }
    int itemCount(int section) const { return sections_[section].input.itemCount; }
    const CollectionGridColumns& columns() const { return columns_; }

    // The frame of an item: a list row with its paddings (the selection
    // highlight's frame), or a grid cell.
    CollectionRect itemRect(CollectionItemRef item) const;
    // A section's header where the content puts it (zero height without one).
    CollectionRect headerRect(int section) const;
    // The header's top while the view's top edge is at `scrollTop`: it stays
    // at that edge while its section passes beneath and is pushed up by the
    // section's end.
    double pinnedHeaderTop(int section, double scrollTop) const;
    // The top and bottom of a section's span, header included.
    double sectionTop(int section) const { return sections_[section].top; }
    double sectionBottom(int section) const { return sections_[section].bottom; }

    // The items whose frames reach into [top, bottom), in display order.
    std::vector<CollectionItemRef> itemsIn(double top, double bottom) const;
    // The sections whose spans reach into [top, bottom).
    std::vector<int> sectionsIn(double top, double bottom) const;
    // The item whose frame holds the point, if any.
    std::optional<CollectionItemRef> itemAt(double x, double y) const;

    // Items counted through all sections in display order.
    int flatIndex(CollectionItemRef item) const;
    CollectionItemRef itemAtFlatIndex(int flat) const;

    // Keyboard moves of the focused item. In a list, up and down step through
    // the items and left and right do nothing; in a grid, left and right step
    // through the items and up and down keep the column, into the nearest
    // row of the section before or after (the last item when that row is
    // shorter). First and last go to the ends. With no focused item every
    // move goes to the first item; with no items there is none.
    enum class Move { up, down, left, right, first, last };
    std::optional<CollectionItemRef> moved(std::optional<CollectionItemRef> from, Move move) const;

private:
    struct Placed {
        Section input;
        int firstFlat = 0;
        double top = 0;
        double contentTop = 0;
        double bottom = 0;
    };
    int sectionAt(double y) const;
    int rowsOf(int section) const;
    std::optional<int> neighbourSection(int section, int step) const;

    std::vector<Placed> sections_;
    CollectionLayout layout_ = CollectionLayout::list;
    double width_ = 0;
    double rowHeight_ = 0;
    double cellHeight_ = 0;
    CollectionGridColumns columns_;
    double contentHeight_ = 2 * kStackPadding;
    int itemCount_ = 0;
};

}  // namespace vantry
