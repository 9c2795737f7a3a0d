#include "tweaks/TweakOutcome.h"

namespace vantry {

std::string tweakFailureMessage(TweakOutcome outcome, const std::string& key) {
    switch (outcome) {
        case TweakOutcome::applied: return {};
        case TweakOutcome::refusedUnrecordable:
            return "Left " + key + " alone — it holds a kind of value Vantry couldn't put back later.";
        case TweakOutcome::refusedUnreadable:
            return "Left " + key + " alone — Vantry couldn't read what it holds now, so it couldn't put it back later.";
        case TweakOutcome::notWritten: return "Couldn't change " + key + " — the desktop didn't accept the change.";
        case TweakOutcome::unavailable: return "Couldn't change " + key + " — this desktop has no such setting.";
    }
    return {};
}

}  // namespace vantry
