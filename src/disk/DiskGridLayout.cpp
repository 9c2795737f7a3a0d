#include "disk/DiskGridLayout.h"

#include <algorithm>
#include <cmath>

namespace vantry {

int DiskGridLayout::columnCount(double width) {
    const double available = width - 2 * kSideMargin;
    if (available <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor((available + kSpacing) / (kColumnMinimum + kSpacing))));
}

double DiskGridLayout::idealWidth(int tiles) {
    const int columns = std::clamp(tiles, 1, kIdealColumns);
    return 2 * kSideMargin + columns * kColumnMinimum + (columns - 1) * kSpacing;
}

DiskGridLayout::DiskGridLayout(double width, std::vector<Section> sections) : sections_(std::move(sections)) {
    columns_ = columnCount(width);
    const double available = std::max(kColumnMinimum, width - 2 * kSideMargin);
    columnWidth_ = std::max(kColumnMinimum, (available - (columns_ - 1) * kSpacing) / columns_);
    double y = 0;
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        if (index > 0) y += kSectionSpacing;
        top_.push_back(y);
        if (sections_[index].hasHeader) y += kHeaderHeight;
        gridTop_.push_back(y);
        const int rows = (sections_[index].tiles + columns_ - 1) / columns_;
        if (rows > 0) y += rows * kTileHeight + (rows - 1) * kSpacing;
        bottom_.push_back(y);
    }
    height_ = y + kBottomMargin;
}

std::optional<MarqueeSelection::Rect> DiskGridLayout::headerRect(int section) const {
    if (section < 0 || section >= static_cast<int>(sections_.size()) || !sections_[section].hasHeader)
        return std::nullopt;
    return MarqueeSelection::Rect{0, top_[section], 2 * kSideMargin + columns_ * columnWidth_ + (columns_ - 1) * kSpacing,
                                  kHeaderHeight};
}

MarqueeSelection::Rect DiskGridLayout::tileRect(Place place) const {
    const int row = place.tile / columns_;
    const int column = place.tile % columns_;
    return {kSideMargin + column * (columnWidth_ + kSpacing), gridTop_[place.section] + row * (kTileHeight + kSpacing),
            columnWidth_, kTileHeight};
}

std::optional<DiskGridLayout::Place> DiskGridLayout::tileAt(double x, double y) const {
    for (const Place& place : tilesIn({x, y, 0, 0})) {
        const auto rect = tileRect(place);
        if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) return place;
    }
    return std::nullopt;
}

std::vector<DiskGridLayout::Place> DiskGridLayout::tilesIn(const MarqueeSelection::Rect& band) const {
    std::vector<Place> places;
    const double top = band.y;
    const double bottom = band.y + band.height;
    // Sections are in y order: find the first whose bottom reaches the band.
    const auto first = std::lower_bound(bottom_.begin(), bottom_.end(), top);
    for (auto index = static_cast<int>(first - bottom_.begin()); index < static_cast<int>(sections_.size()); ++index) {
        if (gridTop_[index] > bottom) break;
        const int tiles = sections_[index].tiles;
        if (tiles == 0) continue;
        const double pitch = kTileHeight + kSpacing;
        const int firstRow = std::max(0, static_cast<int>(std::floor((top - gridTop_[index]) / pitch)));
        const int lastRow = static_cast<int>(std::floor((bottom - gridTop_[index]) / pitch));
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = 0; column < columns_; ++column) {
                const int tile = row * columns_ + column;
                if (tile >= tiles) break;
                const auto rect = tileRect({index, tile});
                const bool meets = rect.x <= band.x + band.width && band.x <= rect.x + rect.width &&
                                   rect.y <= bottom && top <= rect.y + rect.height;
                if (meets) places.push_back({index, tile});
            }
        }
    }
    return places;
}

std::optional<std::pair<int, double>> DiskGridLayout::pinnedHeader(double offset) const {
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        if (!sections_[index].hasHeader) continue;
        if (top_[index] <= offset && bottom_[index] > offset) {
            // The header rides up with its section's end.
            const double push = std::min(0.0, bottom_[index] - offset - kHeaderHeight);
            return std::pair<int, double>(static_cast<int>(index), push);
        }
    }
    return std::nullopt;
}

}  // namespace vantry
