#pragma once

#include "overview/WidgetPayloads.h"

#include <functional>

class QWidget;

namespace vantry {

class WidgetProposalAction;

// The action band a body builds from its content's foot: 52 high, the
// band's own colours, `action` as its commit. An existing band takes the
// new values and keeps its hold; none is made or kept without a foot.
WidgetProposalAction* footBand(WidgetProposalAction* existing, const std::optional<WidgetActionFoot>& foot,
                               const std::function<void()>& action, QWidget* body);

}  // namespace vantry
