#include "app/PopoverBoardPacking.h"

#include "base/TextCase.h"

#include <algorithm>
#include <set>

namespace vantry {

int columns(PopoverSize size) {
    switch (size) {
        case PopoverSize::small: return 1;
        case PopoverSize::wide:
        case PopoverSize::block: return 2;
        case PopoverSize::band:
        case PopoverSize::slab: return 4;
    }
    return 1;
}

int rows(PopoverSize size) {
    return size == PopoverSize::block || size == PopoverSize::slab ? 2 : 1;
}

std::string PopoverCell::id() const {
    struct Naming {
        std::string operator()(const Reading& reading) const { return std::string(rawValue(reading.widget)); }
        std::string operator()(const Door&) const { return "door"; }
        std::string operator()(const ShowLess&) const { return "show-less"; }
        std::string operator()(const AllClear&) const { return "all-clear"; }
    };
    return std::visit(Naming{}, face);
}

PopoverBoardPacking::PopoverBoardPacking(Titles titles) : titles_(std::move(titles)) {
    if (!titles_) titles_ = [](BentoWidget widget) { return std::string(title(widget)); };
}

bool PopoverBoardPacking::fitsOneColumn(BentoWidget widget) const {
    return characterCount(titles_(widget)) <= static_cast<std::size_t>(kShortTitle);
}

PopoverBoardPlan PopoverBoardPacking::plan(const std::vector<BentoWidget>& widgets,
                                           const std::vector<BentoWidget>& excluded, bool expanded,
                                           bool nothingNeedsYou) const {
    const std::set<BentoWidget> left(excluded.begin(), excluded.end());
    std::vector<BentoWidget> kept;
    for (BentoWidget widget : widgets)
        if (!left.contains(widget)) kept.push_back(widget);
    if (expanded) return expandedPlan(kept);
    return compactPlan(kept, nothingNeedsYou);
}

int PopoverBoardPacking::rowsUsed(const std::vector<PopoverCell>& cells, int limit) {
    int used = 0;
    for (const auto& cell : cells) used = std::max(used, cell.row + rows(cell.size));
    return std::max(std::min(used, limit), 1);
}

PopoverBoardPlan PopoverBoardPacking::expandedPlan(const std::vector<BentoWidget>& widgets) const {
    PopoverBoardPlan result;
    int column = 0;
    int row = 0;
    for (BentoWidget widget : widgets) {
        const int need = fitsOneColumn(widget) ? 1 : 2;
        if (kColumns - column < need) {
            column = 0;
            ++row;
        }
        result.cells.push_back({PopoverCell::Reading{widget}, need == 2 ? PopoverSize::wide : PopoverSize::small,
                                column, row});
        column += need;
        if (column == kColumns) {
            column = 0;
            ++row;
        }
    }
    if (kColumns - column <= 1) {
        column = 0;
        ++row;
    }
    result.cells.push_back({PopoverCell::ShowLess{static_cast<int>(widgets.size())},
                            column == 0 ? PopoverSize::band : PopoverSize::wide, column, row});
    result.rows = rowsUsed(result.cells, row + 1);
    result.hidden = 0;
    return result;
}

PopoverBoardPacking::Filled PopoverBoardPacking::fill(std::vector<Line> lines, const std::vector<BentoWidget>& widgets,
                                                      int reserve) const {
    Filled filled;
    int budget = -reserve;
    for (const auto& line : lines) budget += line.width;
    std::size_t current = 0;
    std::size_t next = 0;
    while (budget >= 1 && next < widgets.size()) {
        if (current >= lines.size()) break;
        Line& line = lines[current];
        if (line.width == 0) {
            ++current;
            continue;
        }
        const BentoWidget widget = widgets[next];
        PopoverSize size = PopoverSize::wide;
        if (budget == 1 || line.width < 2) {
            // A long title meeting a single slot is left out, not moved on.
            if (!fitsOneColumn(widget)) {
                ++next;
                continue;
            }
            size = PopoverSize::small;
        }
        filled.cells.push_back({PopoverCell::Reading{widget}, size, line.column, line.row});
        const int span = columns(size);
        line.column += span;
        line.width -= span;
        budget -= span;
        ++filled.placed;
        ++next;
    }
    for (std::size_t i = current; i < lines.size(); ++i) {
        if (lines[i].width > 0) {
            filled.open = lines[i];
            break;
        }
    }
    return filled;
}

PopoverCell PopoverBoardPacking::stretched(const PopoverCell& cell, const Line& line) {
    if (cell.row != line.row || cell.column + columns(cell.size) != line.column) return cell;
    PopoverCell widened = cell;
    switch (columns(cell.size) + line.width) {
        case 2: widened.size = PopoverSize::wide; break;
        case 4: widened.size = PopoverSize::band; break;
        default: return cell;
    }
    return widened;
}

PopoverBoardPlan PopoverBoardPacking::compactPlan(const std::vector<BentoWidget>& widgets, bool allClear) const {
    PopoverBoardPlan result;
    std::vector<Line> lines;
    std::vector<BentoWidget> rest = widgets;
    int budgetRows = 2;
    if (!allClear) {
        lines = {{0, 0, kColumns}, {1, 0, kColumns}};
    } else {
        result.cells.push_back({PopoverCell::AllClear{}, PopoverSize::band, 0, 0});
        if (widgets.empty()) {
            budgetRows = 1;
        } else {
            result.cells.push_back({PopoverCell::Reading{widgets.front()}, PopoverSize::block, 0, 1});
            rest.erase(rest.begin());
            lines = {{1, 2, 2}, {2, 2, 2}};
            budgetRows = 3;
        }
    }
    Filled filled = fill(lines, rest, lines.empty() ? 0 : 1);
    result.cells.insert(result.cells.end(), filled.cells.begin(), filled.cells.end());

    std::set<BentoWidget> placed;
    for (const auto& cell : result.cells)
        if (const auto* reading = std::get_if<PopoverCell::Reading>(&cell.face)) placed.insert(reading->widget);
    result.hidden = static_cast<int>(
        std::count_if(widgets.begin(), widgets.end(), [&](BentoWidget widget) { return !placed.contains(widget); }));

    if (!filled.open) {
        result.rows = rowsUsed(result.cells, budgetRows);
        return result;
    }
    const Line open = *filled.open;
    if (result.hidden > 0) {
        const PopoverSize size = open.width == 1 ? PopoverSize::small
                                 : open.width <= 3 ? PopoverSize::wide
                                                   : PopoverSize::band;
        result.cells.push_back({PopoverCell::Door{result.hidden}, size, open.column, open.row});
    } else if (!result.cells.empty()) {
        result.cells.back() = stretched(result.cells.back(), open);
    }
    result.rows = rowsUsed(result.cells, std::max(open.row + 1, budgetRows));
    return result;
}

}  // namespace vantry
