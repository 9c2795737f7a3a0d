#include "base/Outcome.h"

#include "base/CountWording.h"

namespace vantry {

namespace {

std::string soNothingWas(const OutcomeAct& act) { return ", so nothing was " + std::string(act.pastParticiple) + "."; }

// "the digest module" → "The digest module" at the head of a sentence.
std::string headOfSentence(const std::string& phrase) { return capitalizingFirstLetter(phrase, "en"); }

}  // namespace

std::string outcomeSentence(const Outcome& outcome, const OutcomeAct& act) {
    if (outcome.isDone()) return {};
    if (outcome.isNothing()) return "There was nothing to " + std::string(act.verb) + ".";
    // The cause heads the sentence: "Couldn't read the list, so nothing was removed."
    return headOfSentence(outcomeCause(outcome)) + soNothingWas(act);
}

std::string outcomeSentence(const Outcome& outcome, const OutcomeWords& words) {
    std::string_view own;
    switch (outcome.kind) {
        case OutcomeKind::done: return {};
        case OutcomeKind::nothingToDo: own = words.nothing; break;
        case OutcomeKind::refused:
            switch (outcome.refusal) {
                case Refusal::dismissed: own = words.dismissed; break;
                case Refusal::noWayToAsk: own = words.noWayToAsk; break;
                case Refusal::notPermitted: own = words.notPermitted; break;
            }
            break;
        case OutcomeKind::unavailable: own = words.unavailable; break;
        case OutcomeKind::couldNotRead: own = words.couldNotRead; break;
    }
    return own.empty() ? outcomeSentence(outcome, words.act) : std::string(own);
}

std::string readingSentence(const Outcome& outcome) {
    switch (outcome.kind) {
        case OutcomeKind::done:
        case OutcomeKind::nothingToDo: return {};
        case OutcomeKind::refused:
            switch (outcome.refusal) {
                case Refusal::dismissed: return "The administrator prompt was dismissed, so it wasn't read.";
                case Refusal::noWayToAsk:
                    return "This computer has no way to ask for an administrator's approval, so it wasn't read.";
                case Refusal::notPermitted: return "Reading it isn't permitted here.";
            }
            break;
        case OutcomeKind::unavailable:
            return headOfSentence(outcome.subject.empty() ? std::string("something it needs") : outcome.subject) +
                   " is missing.";
        case OutcomeKind::couldNotRead:
            return "Couldn't read " + (outcome.subject.empty() ? std::string("it") : outcome.subject) + ".";
    }
    return {};
}

std::string outcomeCause(const Outcome& outcome) {
    switch (outcome.kind) {
        case OutcomeKind::done:
        case OutcomeKind::nothingToDo: return {};
        case OutcomeKind::refused:
            switch (outcome.refusal) {
                case Refusal::dismissed: return "the administrator prompt was dismissed";
                case Refusal::noWayToAsk: return "this computer has no way to ask for an administrator's approval";
                case Refusal::notPermitted: return "that isn't permitted here";
            }
            break;
        case OutcomeKind::unavailable:
            return (outcome.subject.empty() ? std::string("something it needs") : outcome.subject) + " is missing";
        case OutcomeKind::couldNotRead:
            return "couldn't read " + (outcome.subject.empty() ? std::string("what it needed") : outcome.subject);
    }
    return {};
}

bool sameCause(const Outcome& a, const Outcome& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == OutcomeKind::refused) return a.refusal == b.refusal;
    return a.subject == b.subject;
}

std::string_view outcomeKindName(const Outcome& outcome) {
    switch (outcome.kind) {
        case OutcomeKind::done: return "done";
        case OutcomeKind::nothingToDo: return "nothing to do";
        case OutcomeKind::refused:
            switch (outcome.refusal) {
                case Refusal::dismissed: return "refused: dismissed";
                case Refusal::noWayToAsk: return "refused: no way to ask";
                case Refusal::notPermitted: return "refused: not permitted";
            }
            break;
        case OutcomeKind::unavailable: return "unavailable";
        case OutcomeKind::couldNotRead: return "could not read";
    }
    return "unknown";
}

}  // namespace vantry
