#include "running/AppTileBackFit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantry {

namespace {

bool inside(const Rect& part, double width, double height) {
    constexpr double kSlack = 0.01;
    return part.x >= -kSlack && part.y >= -kSlack && part.x + part.width <= width + kSlack &&
           part.y + part.height <= height + kSlack;
}

// The blocks in order from `top` while they fit above `bottom`; the first
// that does not fit whole keeps the lines that do, and the rest go.
void fillBlocks(const std::vector<AppTileBackFit::Block>& blocks, double top, double bottom, double width,
                AppTileBackFit::Placed& placed) {
    bool full = false;
    for (const auto& block : blocks) {
        int lines = 0;
        if (!full && block.lineHeight > 0) {
            const double room = bottom - top - block.topInset;
            const int fitting = room <= 0 ? 0 : static_cast<int>(std::floor(room / block.lineHeight + 1e-6));
            lines = std::clamp(fitting, 0, std::max(block.lines, 0));
            full = lines < block.lines;
        }
        placed.lines.push_back(lines);
        if (lines == 0) {
            placed.blocks.push_back({});
            continue;
        }
        placed.blocks.push_back({0, top + block.topInset, width, lines * block.lineHeight});
        top += block.topInset + lines * block.lineHeight;
    }
}

}  // namespace

AppTileBackFit::Placed AppTileBackFit::regular(const Regular& back) {
    Placed placed;
    const double w = back.width;
    const double h = back.height;
    if (back.menuSide > 0) placed.menu = {w - back.menuSide, 0, back.menuSide, back.menuSide};
    const double nameRight = back.menuSide > 0 ? w - back.menuSide - 2 : w;
    placed.name = {back.nameInset, 0, std::max(0.0, nameRight - back.nameInset), back.nameHeight};

    const std::size_t count = back.pills.size();
    const double pillsWidth = std::accumulate(back.pills.begin(), back.pills.end(), 0.0);
    const double oneRow = pillsWidth + back.gap * static_cast<double>(count) + back.detailsSide;
    placed.rows = count >= 2 && oneRow > w ? 2 : 1;
    const double bottomRow = h - back.pillHeight;
    placed.details = {w - back.detailsSide, bottomRow + (back.pillHeight - back.detailsSide) / 2, back.detailsSide,
                      back.detailsSide};
    if (placed.rows == 1) {
        double x = 0;
        for (const double natural : back.pills) {
            const double width = count == 1 && back.pillFills ? w - back.gap - back.detailsSide : natural;
            placed.pills.push_back({x, bottomRow, width, back.pillHeight});
            x += width + back.gap;
        }
    } else {
        // The last pill (Quit) stays beside the details button; the others go on the row above.
        const double upperRow = bottomRow - back.gap - back.pillHeight;
        double x = 0;
        for (std::size_t index = 0; index + 1 < count; ++index) {
            placed.pills.push_back({x, upperRow, back.pills[index], back.pillHeight});
            x += back.pills[index] + back.gap;
        }
        placed.pills.push_back({0, bottomRow, back.pills.back(), back.pillHeight});
    }
    const double actionsTop = h - placed.rows * back.pillHeight - (placed.rows - 1) * back.gap;

    fillBlocks(back.blocks, back.nameHeight, actionsTop - back.spacer, w, placed);

    placed.fits = inside(placed.details, w, h) && placed.details.x >= 0;
    for (std::size_t index = 0; index < placed.pills.size(); ++index) {
        const Rect& pill = placed.pills[index];
        placed.fits = placed.fits && inside(pill, w, h) && pill.y >= back.nameHeight;
        // A pill on the details button's row ends before it.
        if (pill.y == bottomRow) placed.fits = placed.fits && pill.x + pill.width + back.gap <= placed.details.x + 0.01;
    }
    return placed;
}

AppTileBackFit::Placed AppTileBackFit::compact(const Compact& back) {
    Placed placed;
    const double w = back.width;
    const double h = back.height;
    const double trailing = back.menuSide > 0 ? back.menuSide + back.menuGap : 0;
    if (back.menuSide > 0) placed.menu = {w - back.menuSide, 0, back.menuSide, back.menuSide};
    const double middle = std::max(0.0, w - back.inset - trailing);

    const bool hasPill = back.pillWidth > 0;
    placed.symbolPills = hasPill && back.pillWidth + back.gap + back.detailsSide > middle;
    const double pillWidth = !hasPill ? 0 : placed.symbolPills ? back.symbolSide : back.pillWidth;
    const double rowHeight = std::max(hasPill ? back.pillHeight : 0.0, back.detailsSide);

    // As many caption lines (two at most) as the height leaves above the row.
    int lines = 0;
    if (back.captionLineHeight > 0) {
        const double room = h - rowHeight - back.captionGap;
        const int fitting = room <= 0 ? 0 : static_cast<int>(std::floor(room / back.captionLineHeight + 1e-6));
        lines = std::clamp(fitting, 0, std::clamp(back.captionLines, 0, 2));
    }
    const double captionHeight = lines * back.captionLineHeight;
    const double stack = (lines > 0 ? captionHeight + back.captionGap : 0) + rowHeight;
    const double top = std::max(0.0, (h - stack) / 2);
    placed.lines.push_back(lines);
    placed.blocks.push_back(lines > 0 ? Rect{back.inset, top, middle, captionHeight} : Rect{});
    const double rowTop = top + (lines > 0 ? captionHeight + back.captionGap : 0);
    if (hasPill) placed.pills.push_back({back.inset, rowTop + (rowHeight - back.pillHeight) / 2, pillWidth, back.pillHeight});
    placed.details = {back.inset + middle - back.detailsSide, rowTop + (rowHeight - back.detailsSide) / 2,
                      back.detailsSide, back.detailsSide};

    placed.fits = inside(placed.details, w, h) && placed.details.x >= back.inset - 0.01;
    for (const Rect& pill : placed.pills) {
        placed.fits = placed.fits && inside(pill, w, h) && pill.x + pill.width + back.gap <= placed.details.x + 0.01;
    }
    return placed;
}

}  // namespace vantry
