#pragma once

#include "model/BentoLayout.h"
#include "model/BentoWidget.h"
#include "model/DesktopSection.h"
#include "model/WidgetSize.h"
#include "overview/BentoLattice.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vantry {

// The rules of arranging the board, kept apart from the gestures that use
// them so each is checked on its own.
namespace BentoArranging {

inline constexpr double kResizeStep = 56;
inline constexpr double kLiftDistance = 4;

// The steps a resize drag has travelled: `steps` stays while the distance
// (in steps of 56) lies in [steps − ¼, steps + 1¼); outside it the steps
// become the distance's whole steps rounded down. A distance that is not
// finite changes nothing.
int resizeSteps(double distance, int steps);

// The widget whose slot covers a cell, first in slot order.
std::optional<BentoWidget> widgetAt(int column, int row, const BentoLayout<BentoWidget>& layout);

// The widgets on the board during a carry: the board's widgets and the
// carried one, in the stored order, leaving out the hidden ones.
std::vector<BentoWidget> boardWidgets(const std::vector<BentoWidget>& board, std::optional<BentoWidget> carried,
                                      const std::vector<BentoWidget>& order, const std::set<BentoWidget>& hidden);

// The board's lattice for its lane (clamped to 0…1300), refitted to a
// narrower frame: the unit shrinks, the columns stay.
BentoLattice boardLattice(double lane, double frameWidth);

// Where a card of `size` is drawn on a lattice: its span with the columns
// held to the lattice's, measured in points.
std::pair<double, double> cardSize(const BentoLattice& lattice, WidgetSize size);

// The page a card's menu opens, by the widget's metric domain; none for
// the widgets without a page.
std::optional<DesktopSection> pageFor(BentoWidget widget);

// The size and ground a card is drawn with: the stored ones the widget
// allows, else its defaults.
WidgetSize effectiveSize(BentoWidget widget, const std::map<BentoWidget, WidgetSize>& sizes);
WidgetGround effectiveGround(BentoWidget widget, const std::map<BentoWidget, WidgetGround>& grounds);

// The label of a size in menus and on the card's back: "Small", "Wide",
// "Tall", "Large", "Full width".
const char* sizeLabel(WidgetSize size);

}  // namespace BentoArranging

}  // namespace vantry
