/*
 * Brings a body's action band in line with its content: retires it, updates it in place or builds
 * a new one. The caller has to store the returned pointer in place of the one it passed in.
 */
#include "overview/views/WidgetFootBand.h"

#include "overview/views/WidgetProposalAction.h"
#include "ui/views/ChildSwap.h"

namespace vantry {

WidgetProposalAction* footBand(WidgetProposalAction* existing, const std::optional<WidgetActionFoot>& foot,
                               const std::function<void()>& action, QWidget* body) {
    if (!foot) {
        ChildSwap::retire(existing);  // its own hold may have led here
        return nullptr;
    }
    // Keeps a missing label apart from an empty one.
    auto text = [](const std::optional<std::string>& value) {
        return value ? std::optional(QString::fromStdString(*value)) : std::nullopt;
    };
    WidgetProposalAction::Labels labels{QString::fromStdString(foot->label), text(foot->holdingLabel),
                                        text(foot->progressLabel)};
    if (existing) {
        // The action is not passed on here, so an existing band goes on using the one it was built
        // with.
        existing->setState(std::move(labels), foot->irreversible, foot->inProgress);
        return existing;
    }
    auto* band = new WidgetProposalAction(std::move(labels), foot->irreversible, std::nullopt, foot->inProgress,
                                          std::nullopt, std::nullopt, WidgetProposalAction::kBandHeight, action,
                                          body);
    // A child added to a parent that is already visible stays hidden until it is shown.
    band->show();
    return band;
}

}  // namespace vantry
