#pragma once

#include "docket/DocketTask.h"
#include "model/BentoWidget.h"
#include "model/DesktopSection.h"
#include "model/FeatureFlag.h"
#include "model/MetricDomain.h"

#include <optional>
#include <set>
#include <vector>

namespace vantry {

// Where the popover's board and band lead.
namespace PopoverRoutes {

// The reading a digest task is about, if a card shows such readings.
std::optional<MetricDomain> domain(DocketTaskKind kind);
// The widgets whose subject the first two tasks already cover, in widget order.
std::vector<BentoWidget> coveredWidgets(const std::vector<DocketTask>& tasks);
// Whether the popover may lead to a page: only to one the main window
// offers with the `enabled` flags. Every route of the popover asks this.
bool offers(DesktopSection page, const std::set<FeatureFlag>& enabled);
// The page of the main window a card's reading opens, if any is offered.
std::optional<DesktopSection> section(std::optional<MetricDomain> domain, const std::set<FeatureFlag>& enabled);
// What pressing a widget's card in the popover opens: a page of the main
// window, Keep Awake's choices, the question before a restart, or the
// Overview where the card stands with its sheet (also for a card whose
// page is not offered).
struct CardTarget {
    enum class Kind { page, keepAwake, restartQuestion, overview };
    Kind kind = Kind::overview;
    std::optional<DesktopSection> page;  // page only
    friend bool operator==(const CardTarget&, const CardTarget&) = default;
};
CardTarget cardTarget(BentoWidget widget, const std::set<FeatureFlag>& enabled);
// The popover's height for a laid-out content height: whole points, within 200 to 620.
int fittedHeight(double contentHeight);
// Whether a popover of `current` height should take `fitted` (a change of a point or more).
bool shouldResize(double current, int fitted);

}  // namespace PopoverRoutes

}  // namespace vantry
