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
        case TweakOutcome::unchanged: return "Couldn't change " + key + " — it still holds what it held before.";
        case TweakOutcome::unavailable: return "Couldn't change " + key + " — this desktop has no such setting.";
        case TweakOutcome::locked: return "Couldn't change " + key + " — it is locked by the system's settings.";
    }
    return {};
}

Outcome tweakOutcome(TweakOutcome outcome) {
    switch (outcome) {
        case TweakOutcome::applied: return Outcome::succeeded();
        case TweakOutcome::refusedUnrecordable:
            return Outcome::refusedBy(Refusal::notPermitted, "holds a value the ledger cannot put back");
        case TweakOutcome::refusedUnreadable: return Outcome::unread("what it holds now");
        case TweakOutcome::notWritten: return Outcome::refusedBy(Refusal::notPermitted, "the desktop did not take it");
        case TweakOutcome::unchanged: return Outcome::refusedBy(Refusal::notPermitted, "it reads back as before");
        case TweakOutcome::unavailable: return Outcome::missing("such a setting");
        case TweakOutcome::locked: return Outcome::refusedBy(Refusal::notPermitted, "locked by the system's settings");
    }
    return Outcome::succeeded();
}

}  // namespace vantry
