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
    // A tool was ended by a signal (or at quit) before it finished; `tool`
    // says which, or `atPrompt` that the administrator prompt itself was
    // closed before anything ran.
    stopped,
    // Another run holds what the tool needs (dpkg's lock, a snap change in
    // progress); `subject` names that run ("another install").
    busy,
    // The tool ran past its time limit and was ended; `tool`, `doing` and
    // `limitSeconds` say what was waited for and how long.
    timedOut,
    // A step that ran failed; `tool` and `doing` name it. Never for a step
    // that did not run.
    failed,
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
    // For the log and under "Details" alone: a tool's own error text, an
    // errno's words. Never part of a sentence.
    std::string detail;
    // The tool at the step that ended so ("apt-get"); for unavailable the
    // tool that is missing. Empty for the administrator prompt itself.
    std::string tool;
    // What that step does, after "to" ("plan the removal of Fixture").
    std::string doing;
    // Timed out: the limit that ran out.
    double limitSeconds = 0;
    // Stopped, refused or failed at the administrator prompt, before the
    // program behind it ran.
    bool atPrompt = false;
    // Nothing was changed by the time it ended (a read, a plan, a prompt
    // that never let the program run, or a change read back as not made):
    // the sentence says "so nothing was <done>".
    bool changedNothing = true;

    static Outcome succeeded() { return {}; }
    static Outcome nothing() { return of(OutcomeKind::nothingToDo); }
    static Outcome refusedBy(Refusal who, std::string detail = {}) {
        Outcome made = of(OutcomeKind::refused, {}, std::move(detail));
        made.refusal = who;
        return made;
    }
    static Outcome missing(std::string what, std::string detail = {}) {
        return of(OutcomeKind::unavailable, std::move(what), std::move(detail));
    }
    static Outcome unread(std::string what, std::string detail = {}) {
        return of(OutcomeKind::couldNotRead, std::move(what), std::move(detail));
    }
    // The administrator prompt was closed before anything ran.
    static Outcome closedAtPrompt(std::string detail = {}) {
        Outcome made = of(OutcomeKind::stopped, {}, std::move(detail));
        made.atPrompt = true;
        return made;
    }
    // A tool ended by a signal before it could finish `doing`.
    static Outcome stoppedTool(std::string tool, std::string doing, bool changedNothing, std::string detail = {}) {
        return ofTool(OutcomeKind::stopped, std::move(tool), std::move(doing), changedNothing, std::move(detail));
    }
    // Another run holds it: `holder` is "another install" where a package
    // system's lock is held.
    static Outcome busyWith(std::string holder, std::string tool, std::string detail = {}) {
        Outcome made = of(OutcomeKind::busy, std::move(holder), std::move(detail));
        made.tool = std::move(tool);
        return made;
    }
    static Outcome ranOutOfTime(std::string tool, std::string doing, double limitSeconds, bool changedNothing,
                                std::string detail = {}) {
        Outcome made = ofTool(OutcomeKind::timedOut, std::move(tool), std::move(doing), changedNothing, std::move(detail));
        made.limitSeconds = limitSeconds;
        return made;
    }
    static Outcome failedStep(std::string tool, std::string doing, bool changedNothing, std::string detail = {}) {
        return ofTool(OutcomeKind::failed, std::move(tool), std::move(doing), changedNothing, std::move(detail));
    }

    bool isDone() const { return kind == OutcomeKind::done; }
    bool isRefusal(Refusal who) const { return kind == OutcomeKind::refused && refusal == who; }
    bool isNothing() const { return kind == OutcomeKind::nothingToDo; }
    // Refused, unavailable or could not read.
    bool isFailure() const { return !isDone() && !isNothing(); }

    friend bool operator==(const Outcome&, const Outcome&) = default;

private:
    static Outcome of(OutcomeKind kind, std::string subject = {}, std::string detail = {}) {
        Outcome made;
        made.kind = kind;
        made.subject = std::move(subject);
        made.detail = std::move(detail);
        return made;
    }
    static Outcome ofTool(OutcomeKind kind, std::string tool, std::string doing, bool changedNothing,
                          std::string detail) {
        Outcome made = of(kind, {}, std::move(detail));
        made.tool = std::move(tool);
        made.doing = std::move(doing);
        made.changedNothing = changedNothing;
        return made;
    }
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
//   stopped         "The administrator prompt was closed before anything ran, so nothing was removed."
//                   "apt-get was stopped before it could remove Fixture." (it may have changed something)
//   busy            "Another install is running, so nothing was removed."
//   timed out       "apt-get took longer than 2 seconds to plan the removal of Fixture, so nothing was removed."
//   failed          "apt-get could not plan the removal of Fixture, so nothing was removed."
// "so nothing was …" only where nothing was changed (`changedNothing`).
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
    std::string_view stopped;
    std::string_view busy;
    std::string_view timedOut;
    std::string_view failed;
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
// number", "the administrator prompt was closed before anything ran",
// "another install is running", "apt-get took longer than 2 seconds to plan
// the removal of Fixture", "apt-get could not remove Fixture"; "" for done
// and for nothing to do, which name no cause.
std::string outcomeCause(const Outcome& outcome);

// The same without what the step was doing ("apt-get was stopped",
// "apt-get took longer than 2 seconds", "apt-get failed"), for a tally of
// several apps that ended alike.
std::string outcomeShortCause(const Outcome& outcome);

// Two outcomes of one cause: the same kind, refusal, subject, tool and
// place (the prompt or the program), what each was doing and the log's
// detail aside, so a tally groups them.
bool sameCause(const Outcome& a, const Outcome& b);

// "2 seconds", "2 minutes", "90 seconds": a time limit as a sentence says it.
std::string limitWords(double seconds);

// A short name of the kind for the log ("done", "nothing to do",
// "refused: dismissed", "unavailable", "could not read", "stopped",
// "stopped at the prompt", "busy", "timed out", "failed").
std::string_view outcomeKindName(const Outcome& outcome);

}  // namespace vantry
