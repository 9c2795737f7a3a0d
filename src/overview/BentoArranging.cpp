#include "overview/BentoArranging.h"

#include "overview/BentoLayout.h"

#include <algorithm>
#include <cmath>

namespace vantry::BentoArranging {

int resizeSteps(double distance, int steps) {
    if (!std::isfinite(distance)) return steps;
    const double x = distance / kResizeStep;
    if (x >= steps - 0.25 && x < steps + 1.25) return steps;
    return static_cast<int>(std::floor(x));
}

std::optional<BentoWidget> widgetAt(int column, int row, const BentoLayout<BentoWidget>& layout) {
    for (const auto& slot : layout.placed) {
        if (column >= slot.column && column < slot.column + slot.span.columns && row >= slot.row &&
            row < slot.row + slot.span.rows) {
            return slot.id;
        }
    }
    return std::nullopt;
}

std::vector<BentoWidget> boardWidgets(const std::vector<BentoWidget>& board, std::optional<BentoWidget> carried,
                                      const std::vector<BentoWidget>& order, const std::set<BentoWidget>& hidden) {
    std::set<BentoWidget> members(board.begin(), board.end());
    if (carried) members.insert(*carried);
    std::vector<BentoWidget> widgets;
    for (BentoWidget widget : order) {
        if (members.contains(widget) && !hidden.contains(widget)) widgets.push_back(widget);
    }
    return widgets;
}

BentoLattice boardLattice(double lane, double frameWidth) {
    BentoLattice lattice(std::clamp(std::isfinite(lane) ? lane : 0.0, 0.0, BentoLattice::kMaxLane));
    if (std::isfinite(frameWidth) && frameWidth < lattice.lane) {
        lattice.unit = lattice.unitFor(frameWidth);
        lattice.lane = std::max(frameWidth, 0.0);
    }
    return lattice;
}

std::pair<double, double> cardSize(const BentoLattice& lattice, WidgetSize size) {
    const BentoSpan cells = span(size);
    const int columns = std::max(1, std::min(cells.columns, lattice.columns));
    return {lattice.unit * columns + BentoLattice::kGap * (columns - 1),
            lattice.unit * cells.rows + BentoLattice::kGap * (cells.rows - 1)};
}

std::optional<DesktopSection> pageFor(BentoWidget widget) {
    switch (widget) {
        case BentoWidget::space:
        case BentoWidget::bin:
        case BentoWidget::downloads: return DesktopSection::disk;
        case BentoWidget::speed: return DesktopSection::appsRunning;
        case BentoWidget::battery:
        case BentoWidget::devices: return DesktopSection::devices;
        case BentoWidget::wifi:
        case BentoWidget::network: return DesktopSection::network;
        default: return std::nullopt;
    }
}

WidgetSize effectiveSize(BentoWidget widget, const std::map<BentoWidget, WidgetSize>& sizes) {
    return sizeOf(widget, sizes);
}

WidgetGround effectiveGround(BentoWidget widget, const std::map<BentoWidget, WidgetGround>& grounds) {
    const auto found = grounds.find(widget);
    return found != grounds.end() ? found->second : defaultGround(widget);
}

const char* sizeLabel(WidgetSize size) {
    switch (size) {
        case WidgetSize::small: return "Small";
        case WidgetSize::wide: return "Wide";
        case WidgetSize::tall: return "Tall";
        case WidgetSize::large: return "Large";
        case WidgetSize::banner: return "Full width";
    }
    return "Small";
}

}  // namespace vantry::BentoArranging
