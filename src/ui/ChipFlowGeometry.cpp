#include "ui/ChipFlowGeometry.h"

#include <algorithm>

namespace vantry::ChipFlowGeometry {

std::vector<Line> lines(const std::vector<Size>& chips, double maxWidth, double spacing) {
    std::vector<Line> result;
    Line current;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const Size& chip = chips[i];
        if (!current.indices.empty() && spacing + current.width + chip.width > maxWidth) {
            result.push_back(std::move(current));
            current = Line{};
        }
        current.width = current.indices.empty() ? chip.width : spacing + current.width + chip.width;
        current.height = std::max(current.height, chip.height);
        current.indices.push_back(static_cast<int>(i));
    }
    if (!current.indices.empty()) result.push_back(std::move(current));
    return result;
}

Size size(const std::vector<Size>& chips, double maxWidth, double spacing, double lineSpacing) {
    const std::vector<Line> broken = lines(chips, maxWidth, spacing);
    if (broken.empty()) return {};
    Size result;
    for (const Line& line : broken) {
        result.width = std::max(result.width, line.width);
        result.height += line.height;
    }
    result.width = std::min(result.width, maxWidth);
    result.height += lineSpacing * static_cast<double>(broken.size() - 1);
    return result;
}

std::vector<Point> placements(const std::vector<Size>& chips, Point origin, double maxWidth, double spacing,
                              double lineSpacing) {
    std::vector<Point> result(chips.size());
    double y = origin.y;
    for (const Line& line : lines(chips, maxWidth, spacing)) {
        double x = origin.x;
        for (int index : line.indices) {
            const Size& chip = chips[static_cast<std::size_t>(index)];
            result[static_cast<std::size_t>(index)] = {x, y + (line.height - chip.height) * 0.5};
            x += chip.width + spacing;
        }
        y += line.height + lineSpacing;
    }
    return result;
}

}  // namespace vantry::ChipFlowGeometry
