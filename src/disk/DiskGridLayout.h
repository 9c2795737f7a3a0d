#pragma once

#include "ui/MarqueeSelection.h"

#include <optional>
#include <utility>
#include <vector>

namespace vantry {

// Where the icon grid puts its section headers and tiles, in content
// coordinates (y down from the top of the scrolled content): adaptive
// columns of at least 132 points 12 apart inside 24-point side margins,
// 12 between rows, 20 between sections, 24 below the last.
class DiskGridLayout {
public:
    struct Section {
        bool hasHeader = false;
        int tiles = 0;
    };
    struct Place {
        int section = 0;
        int tile = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };

    static constexpr double kSideMargin = 24;
    static constexpr double kColumnMinimum = 132;
    static constexpr double kSpacing = 12;
    static constexpr double kSectionSpacing = 20;
    static constexpr double kBottomMargin = 24;
    static constexpr double kHeaderHeight = 34;
    static constexpr double kTileHeight = 168;

    // (width − 48 + 12) ÷ 144, at least 1; 1 while the width is unknown.
    static int columnCount(double width);
    // The least width that lays `tiles` side by side, up to kIdealColumns:
    // what a section of that many reads whole at.
    static double idealWidth(int tiles);
    static constexpr int kIdealColumns = 3;

    DiskGridLayout() = default;
    DiskGridLayout(double width, std::vector<Section> sections);

    int columns() const { return columns_; }
    double contentHeight() const { return height_; }
    const std::vector<Section>& sections() const { return sections_; }
    // The header's rectangle while unpinned (none without a header).
    std::optional<MarqueeSelection::Rect> headerRect(int section) const;
    MarqueeSelection::Rect tileRect(Place place) const;
    // The tile under a point, if any.
    std::optional<Place> tileAt(double x, double y) const;
    // Every tile whose rectangle meets the band, sections in order.
    std::vector<Place> tilesIn(const MarqueeSelection::Rect& band) const;
    // The section whose header is pinned while the content is scrolled by
    // `offset`, and how far up the next section pushes it.
    std::optional<std::pair<int, double>> pinnedHeader(double offset) const;

private:
    double columnWidth_ = kColumnMinimum;
    int columns_ = 1;
    std::vector<Section> sections_;
    std::vector<double> top_;       // each section's top
    std::vector<double> gridTop_;   // each section's first tile row
    std::vector<double> bottom_;    // each section's bottom
    double height_ = 0;
};

}  // namespace vantry
