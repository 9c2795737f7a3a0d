#pragma once

#include <string>
#include <string_view>

namespace vantry {

// How an act or a reading ended, said as itself: a refusal is never shown as
// success, a missing module never as "nothing found", an absent folder never
// as a failed look. Acts and readings return one; their sentences come from
// outcomeSentence, never written again by the caller.
enum class OutcomeKind {
    // It happened and was read back.
    done,
    // There was nothing to do. A reading of something absent is this too:
    // empty, not a failure.
    nothingToDo,
    // Someone said no; `refusal` says who.
    refused,
    // A module, a service or a tool is missing; `subject` names it.
    unavailable,
    // A reading failed; `subject` says what could not be read.
    couldNotRead,
};

enum class Refusal {
    // The user dismissed the administrator prompt.
    dismissed,
    // The system has no way to ask: no polkit authority or agent.
    noWayToAsk,
    // Asked, or not askable, and not permitted.
    notPermitted,
};

struct Outcome {
    OutcomeKind kind = OutcomeKind::done;
    Refusal refusal = Refusal::notPermitted;
    // For unavailable: what is missing ("the digest module"); for
    // couldNotRead: what could not be read ("the serial number"). A phrase
    // that fits after "Couldn't read " or before " is missing".
    std::string subject;
    // For the log alone: a tool's own error text, an errno's words.
    std::string detail;

    static Outcome succeeded() { return {}; }
    static Outcome nothing() { return {OutcomeKind::nothingToDo, Refusal::notPermitted, {}, {}}; }
    static Outcome refusedBy(Refusal who, std::string detail = {}) {
        return {OutcomeKind::refused, who, {}, std::move(detail)};
    }
    static Outcome missing(std::string what, std::string detail = {}) {
        return {OutcomeKind::unavailable, Refusal::notPermitted, std::move(what), std::move(detail)};
    }
    static Outcome unread(std::string what, std::string detail = {}) {
        return {OutcomeKind::couldNotRead, Refusal::notPermitted, std::move(what), std::move(detail)};
    }

    bool isDone() const { return kind == OutcomeKind::done; }
    bool isNothing() const { return kind == OutcomeKind::nothingToDo; }
    // Refused, unavailable or could not read.
    bool isFailure() const { return !isDone() && !isNothing(); }

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The words an act lends the outcome sentences: what it does and what
// nothing was ("remove" / "removed", "compare" / "compared").
struct OutcomeAct {
    std::string_view verb;
    std::string_view pastParticiple;
};

// The one sentence for an outcome of an act, for every kind but done (an act
// that is done says what it did, read back, in its own words; "" here):
//   nothing to do   "There was nothing to remove."
//   dismissed       "The administrator prompt was dismissed, so nothing was removed."
//   no way to ask   "This computer has no way to ask for an administrator's approval, so nothing was removed."
//   not permitted   "That isn't permitted here, so nothing was removed."
//   unavailable     "The digest module is missing, so nothing was compared."
//   could not read  "Couldn't read the serial number, so nothing was compared."
std::string outcomeSentence(const Outcome& outcome, const OutcomeAct& act);

// An act's own sentence for a way it can end, where the common one would not
// say it as the act does; an entry left empty takes the common sentence. An
// act writes its words once, here, and every surface that says how it ended
// asks outcomeSentence with them.
struct OutcomeWords {
    OutcomeAct act;
    std::string_view nothing;
    std::string_view dismissed;
    std::string_view noWayToAsk;
    std::string_view notPermitted;
    std::string_view unavailable;
    std::string_view couldNotRead;
};

// The act's own sentence for the outcome, else the common one; "" for done.
std::string outcomeSentence(const Outcome& outcome, const OutcomeWords& words);

// The sentence for a reading's outcome, which has no act: could not read
// ("Couldn't read the serial number."), unavailable ("The digest module is
// missing."), refused ("Reading it isn't permitted here."); "" for done and
// for nothing (an empty reading shows as empty).
std::string readingSentence(const Outcome& outcome);

// The cause an outcome names, as a clause for the middle of a sentence
// ("B stayed: <cause>"): "the administrator prompt was dismissed", "this
// computer has no way to ask for an administrator's approval", "that isn't
// permitted here", "the digest module is missing", "couldn't read the serial
// number"; "" for done and for nothing to do, which name no cause.
std::string outcomeCause(const Outcome& outcome);

// Two outcomes of one cause: the same kind, refusal and subject (the log's
// detail aside), so a tally groups them.
bool sameCause(const Outcome& a, const Outcome& b);

// A short name of the kind for the log ("done", "nothing to do",
// "refused: dismissed", "unavailable", "could not read").
std::string_view outcomeKindName(const Outcome& outcome);

}  // namespace vantry
