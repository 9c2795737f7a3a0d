/*
 * Decides whether a verb gets a button here, by testing its kind against the abilities in the
 * context, and hands back the verb's own label if so.
 */
#include "checkup/CheckupVerbContext.h"

namespace vantry::CheckupPageWording {

std::optional<std::string> verbLabel(const ActionVerb& verb, const CheckupVerbContext& context) {
    switch (verb.kind()) {
        case ActionVerb::Kind::act:
            if (!context.canRestart) return std::nullopt;
            return verb.label();
        case ActionVerb::Kind::navigate:
            if (verb.destination() == CheckupDestination::network && !context.networkEnabled) return std::nullopt;
            return verb.label();
        case ActionVerb::Kind::settings:
            // The function may be unset, and calling an empty std::function throws, so it is
            // tested first and an unset one counts as unable to open the pane. The pane can be
            // dereferenced because this kind always carries one.
            if (!context.canOpenPane || !context.canOpenPane(*verb.pane())) return std::nullopt;
            return verb.label();
        case ActionVerb::Kind::tuneUp:
        case ActionVerb::Kind::reveal:
        case ActionVerb::Kind::none: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vantry::CheckupPageWording
