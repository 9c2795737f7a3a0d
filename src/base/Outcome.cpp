#include "base/Outcome.h"

#include "base/CountWording.h"

#include <algorithm>
#include <cstdint>

namespace vantry {

namespace {

std::string soNothingWas(const OutcomeAct& act) { return ", so nothing was " + std::string(act.pastParticiple) + "."; }

// "the digest module" → "The digest module" at the head of a sentence; a
// tool's name keeps its own spelling ("apt-get was stopped …").
std::string headOfSentence(const std::string& phrase, const Outcome& outcome) {
    if (!outcome.tool.empty() && phrase.starts_with(outcome.tool)) return phrase;
    return capitalizingFirstLetter(phrase, "en");
}
std::string headOfSentence(const std::string& phrase) { return capitalizingFirstLetter(phrase, "en"); }

std::string toolOrIt(const Outcome& outcome) { return outcome.tool.empty() ? std::string("the tool") : outcome.tool; }

std::string toDoing(const Outcome& outcome) { return outcome.doing.empty() ? std::string() : " to " + outcome.doing; }

}  // namespace

std::string outcomeSentence(const Outcome& outcome, const OutcomeAct& act) {
    if (outcome.isDone()) return {};
    if (outcome.isNothing()) return "There was nothing to " + std::string(act.verb) + ".";
    // The cause heads the sentence: "Couldn't read the list, so nothing was removed."
    const std::string head = headOfSentence(outcomeCause(outcome), outcome);
    return outcome.changedNothing ? head + soNothingWas(act) : head + ".";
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
        case OutcomeKind::stopped: own = words.stopped; break;
        case OutcomeKind::busy: own = words.busy; break;
        case OutcomeKind::timedOut: own = words.timedOut; break;
        case OutcomeKind::failed: own = words.failed; break;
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
        case OutcomeKind::stopped:
        case OutcomeKind::busy:
        case OutcomeKind::timedOut:
        case OutcomeKind::failed: return headOfSentence(outcomeCause(outcome), outcome) + ", so it wasn't read.";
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
        case OutcomeKind::stopped:
            if (outcome.atPrompt) return "the administrator prompt was closed before anything ran";
            if (outcome.doing.empty()) return toolOrIt(outcome) + " was stopped before it finished";
            return toolOrIt(outcome) + " was stopped before it could " + outcome.doing;
        case OutcomeKind::busy:
            return (outcome.subject.empty() ? std::string("another install") : outcome.subject) + " is running";
        case OutcomeKind::timedOut:
            if (outcome.atPrompt) return "the administrator prompt was left open past its time limit";
            if (outcome.limitSeconds <= 0) return toolOrIt(outcome) + " ran past its time limit";
            return toolOrIt(outcome) + " took longer than " + limitWords(outcome.limitSeconds) + toDoing(outcome);
        case OutcomeKind::failed:
            if (outcome.atPrompt) return "the administrator prompt failed before anything ran";
            if (outcome.doing.empty()) return toolOrIt(outcome) + " failed";
            return toolOrIt(outcome) + " could not " + outcome.doing;
    }
    return {};
}

std::string outcomeShortCause(const Outcome& outcome) {
    Outcome plain = outcome;
    plain.doing.clear();
    if (plain.kind == OutcomeKind::stopped && !plain.atPrompt) return toolOrIt(plain) + " was stopped";
    return outcomeCause(plain);
}

bool sameCause(const Outcome& a, const Outcome& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == OutcomeKind::refused) return a.refusal == b.refusal;
    return a.subject == b.subject && a.tool == b.tool && a.atPrompt == b.atPrompt &&
           a.limitSeconds == b.limitSeconds;
}

std::string limitWords(double seconds) {
    const auto whole = static_cast<std::int64_t>(seconds + 0.5);
    if (whole >= 120 && whole % 60 == 0) {
        return formatCountMessage("{count, plural, one {# minute} other {# minutes}}", whole / 60);
    }
    return formatCountMessage("{count, plural, one {# second} other {# seconds}}", std::max<std::int64_t>(whole, 1));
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
        case OutcomeKind::stopped: return outcome.atPrompt ? "stopped at the prompt" : "stopped";
        case OutcomeKind::busy: return "busy";
        case OutcomeKind::timedOut: return "timed out";
        case OutcomeKind::failed: return "failed";
    }
    return "unknown";
}

}  // namespace vantry
