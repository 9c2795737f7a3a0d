/*
 * Takes a question from ask to a finished turn in AskState. answer has the engine sort the
 * message, runs the flow for that kind, and stores the result under the turn's id; the flows pass
 * engine text through AskResolution before it is shown. The flows are coroutines that hold the
 * service through a QPointer, which must be tested again after every co_await because the service
 * may be gone by then. They also hold their own Engine handle, so newChat can drop engine_ while
 * one is running. The retriever's offered list and the conversation are shared between questions.
 */
#include "ask/services/AskService.h"

#include "ask/AskText.h"
#include "ask/services/AskState.h"
#include "base/Text.h"
#include "model/UUID.h"
#include "platform/SignpostInterval.h"

#include <QUrl>

namespace vantry {

namespace {

// The process-wide signposter: it outlives every task that marks an answer.
const Log& signposter() {
    static const Log log("com.dunmarrow.vantry", "ask");
    return log;
}

// Flows return this when the service vanished during a wait. It is not shown: answer tests self
// before it looks at the result.
AskEngineError gone() { return AskEngineError::passedOn("the assistant closed"); }

}  // namespace

AskService::AskService(AskServiceParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      retriever_([this] { return AskReadings::readings(inputs()); }, parts_.embedding) {
    refreshAvailability();
    QPointer self(this);
    retriever_.setOnServe([self](const std::vector<AskDomain>& domains) {
        if (self && self->parts_.state) self->parts_.state->setReading(domains);
    });
}

AskReadingInputs AskService::inputs() const { return parts_.readingInputs ? parts_.readingInputs() : AskReadingInputs{}; }

std::vector<AskReading> AskService::fallbackEvidence() const {
    return AskReadings::attentionFirst(AskReadings::readings(inputs()), 3);
}

AskAnswer AskService::fallbackAnswer(std::string summary) const {
    AskAnswer answer;
    answer.summary = std::move(summary);
    answer.evidence = fallbackEvidence();
    answer.takenAt = now();
    // The declined kind also keeps proposeAction away, which acts only on answered ones, although
    // this answer carries evidence.
    answer.kind = AskAnswerKind::declined;
    return answer;
}

void AskService::refreshAvailability() {
    if (!parts_.state) return;
    parts_.state->setAvailability(parts_.availability ? parts_.availability() : systemAskAvailability());
}

AskService::Engine AskService::engine() {
    // Made on first need and again after newChat resets it. A factory that returns null is asked
    // again on the next call. It receives retriever_, whose offered list measuredAnswer checks
    // replies against.
    if (!engine_ && parts_.makeEngine) engine_ = parts_.makeEngine(retriever_);
    return engine_;
}

AskEngineDriving* AskService::makeEngine() { return engine().get(); }

void AskService::requestFocus() {
    AskState* state = parts_.state;
    if (!state || state->availability() != AskAvailability::ready) return;
    if (parts_.currentSection && parts_.currentSection() != DesktopSection::dashboard && parts_.navigate) {
        parts_.navigate(DesktopSection::dashboard);
    }
    // A counter instead of a flag, so that two requests in a row still give two different values.
    state->setFocusRequest(state->focusRequest() + 1);
}

void AskService::newChat() {
    if (AskState* state = parts_.state) {
        state->setComposer({});
        // Emptying the turns also cuts off answers still under way: their turn id is no longer
        // found, so answer and attachAction drop them.
        state->setTurns({});
    }
    conversation_.exchanges.clear();
    if (engine_) {
        // Forgetting comes before the reset because a running flow may still hold this engine and
        // keep it alive.
        engine_->forgetSessions();
        engine_.reset();
    }
    requestFocus();
}

AskAnswer AskService::unavailableAnswer() const {
    // With no state to ask, the system is treated as unsupported.
    const AskAvailability availability = parts_.state ? parts_.state->availability() : AskAvailability::unsupportedSystem;
    const std::optional<std::string> firstName = parts_.firstName ? parts_.firstName() : std::nullopt;
    std::string summary = headline(availability, firstName).value_or(kAskUnavailableSentence);
    if (const auto fix = remedy(availability)) summary += " " + *fix;
    AskAnswer answer;
    answer.summary = std::move(summary);
    answer.takenAt = now();
    answer.kind = AskAnswerKind::declined;
    return answer;
}

void AskService::ask(const std::string& question) {
    const std::string trimmedQuestion = askTrimmed(question);
    AskState* state = parts_.state;
    if (trimmedQuestion.empty() || !state) return;
    // Only a state that is not ready is looked up again, so a model that has become available
    // since then is noticed by this question.
    if (state->availability() != AskAvailability::ready) refreshAvailability();
    state->setComposer({});
    state->setReading({});
    if (parts_.currentSection && parts_.currentSection() != DesktopSection::ask && parts_.navigate) {
        parts_.navigate(DesktopSection::ask);
    }
    AskTurn turn{UUID::random().text(), trimmedQuestion, AskTurnState::thinking()};
    // Copied before the turn is moved away, since the id is the only link between the coming
    // answer and its turn.
    const std::string id = turn.id;
    // Appended before the availability test so that an unavailable assistant still replies in the
    // thread, as a finished turn.
    state->appendTurn(std::move(turn));
    if (state->availability() != AskAvailability::ready) {
        finishTurn(id, AskTurnState::answered(unavailableAnswer()));
        return;
    }
    // The returned task is dropped on purpose: QCoro tasks start at once and run on without their
    // handle. The result arrives through finishTurn.
    answer(QPointer(this), id, trimmedQuestion);
}

void AskService::finishTurn(const std::string& turnID, AskTurnState state) {
    if (parts_.state) parts_.state->replaceTurnState(turnID, std::move(state));
}

void AskService::remember(const std::string& question, const AskAnswer& answer, AskReplyKind kind) {
    // Conversational answers carry no evidence, so their exchange is stored without domains.
    conversation_.exchanges.push_back({question, answer.summary, kind, AskResolution::domains(answer.evidence)});
}

void AskService::finishWithFailure(const std::string& turnID, const AskEngineError& error, AskEngineDriving& engine) {
    // An error without a kind is handled as other. A full context and a refusal end as an answer
    // with attention readings, the remaining two as a failed turn; none of them is remembered in
    // the conversation.
    switch (error.failure.value_or(AskEngineFailure::other)) {
        case AskEngineFailure::unavailable: finishTurn(turnID, AskTurnState::failed(error.userMessage())); return;
        case AskEngineFailure::contextFull:
            // Dropping the sessions lets the next question start without the history that filled
            // the context.
            engine.forgetSessions();
            finishTurn(turnID, AskTurnState::answered(fallbackAnswer(kNothingSpeaks)));
            return;
        case AskEngineFailure::declined:
            finishTurn(turnID, AskTurnState::answered(fallbackAnswer(kDeclined)));
            return;
        case AskEngineFailure::other:
            log_.error("ask failed: {}", error.message);
            finishTurn(turnID, AskTurnState::failed(error.userMessage()));
            return;
    }
}

// Arguments are taken by value because the coroutine outlives its caller's expression; references
// could dangle after the first co_await.
QCoro::Task<> AskService::answer(QPointer<AskService> self, std::string turnID, std::string question) {
    if (!self) co_return;
    Engine engine = self->engine();
    if (!engine) {
        self->finishTurn(turnID, AskTurnState::failed(kAskUnavailableSentence));
        co_return;
    }
    SignpostInterval interval(signposter(), "ask");
    auto sorting = engine->sort(question, self->conversation_.recent(3));
    const AskEngineResult<AskReplyKind> kind = co_await sorting;
    if (!self) co_return;
    if (!kind) {
        self->finishWithFailure(turnID, kind.error(), *engine);
        co_return;
    }
    self->log_.notice("sorted as {}", rawValue(*kind));

    // A placeholder, since std::expected needs a value or an error; each case below overwrites it.
    AskEngineResult<AskAnswer> made = std::unexpected(gone());
    switch (*kind) {
        case AskReplyKind::measured: {
            auto flow = measuredAnswer(self, engine, question);
            made = co_await flow;
            break;
        }
        case AskReplyKind::conversation: {
            auto flow = chatAnswer(self, engine, question);
            made = co_await flow;
            break;
        }
        case AskReplyKind::capability: {
            auto flow = capabilityAnswer(self, engine, question);
            made = co_await flow;
            break;
        }
        case AskReplyKind::outOfScope: {
            auto flow = outOfScopeReply(self, engine, question);
            const AskEngineResult<std::string> reply = co_await flow;
            if (!self) co_return;
            if (reply) {
                // The reply text alone comes back from the flow; fallbackAnswer adds the attention
                // readings and the declined kind.
                AskAnswer declined = self->fallbackAnswer(*reply);
                made = std::move(declined);
            } else {
                made = std::unexpected(reply.error());
            }
            break;
        }
    }
    if (!self) co_return;
    if (!made) {
        self->finishWithFailure(turnID, made.error(), *engine);
        co_return;
    }
    // An answer that arrives after a new chat belongs to no thread: it is
    // neither remembered nor shown.
    if (!self->parts_.state || !self->parts_.state->turn(turnID)) co_return;
    self->remember(question, *made, *kind);
    // The answer must be in the turn before proposeAction starts, because attachAction ignores a
    // turn that holds no answer yet.
    self->finishTurn(turnID, AskTurnState::answered(*made));
    proposeAction(self, *made, turnID, engine);
}

QCoro::Task<AskEngineResult<AskAnswer>> AskService::measuredAnswer(QPointer<AskService> self, Engine engine,
                                                                   std::string question) {
    // Citations may only refer to readings fetched for this question. Clearing happens once,
    // outside the loop, so the second attempt can still cite what the first one fetched.
    self->retriever_.clearOffered();
    int attempt = 0;
    std::optional<std::string> hint;
    for (;;) {
        auto phrasing = engine->phrase(question, hint);
        const AskEngineResult<AskReply> reply = co_await phrasing;
        if (!self) co_return std::unexpected(gone());
        // An engine error ends the flow at once; only a reply that fails the check is tried again.
        if (!reply) co_return std::unexpected(reply.error());
        const AskResolution checked = AskResolution::resolve(*reply, self->retriever_.offered(), self->now());
        if (const AskAnswer* answer = checked.answer()) co_return *answer;
        if (const auto* numerals = checked.unmeasuredNumerals()) {
            self->log_.notice("numerals in prose: {}", joinedWith(*numerals, ", "));
            // The hint tells the next phrasing what was wrong with this one, by the reason resolve
            // gave.
            hint = kNumbersHint;
        } else {
            self->log_.notice("no reading cited, attempt {}", attempt);
            hint = kCitationHint;
        }
        // Two attempts in all: the first failure sets attempt to 1 and loops with a hint, the
        // second gives the fallback answer.
        if (attempt == 1) co_return self->fallbackAnswer(kNothingSpeaks);
        attempt = 1;
    }
}

QCoro::Task<AskEngineResult<AskAnswer>> AskService::chatAnswer(QPointer<AskService> self, Engine engine,
                                                               std::string question) {
    bool retried = false;
    std::optional<std::string> hint;
    for (;;) {
        // self needs no test here: answer has just checked it, the flow starts without suspending,
        // and later rounds come after the check below.
        const std::optional<std::string> firstName = self->parts_.firstName ? self->parts_.firstName() : std::nullopt;
        auto chatting = engine->chat(question, firstName, hint, self->conversation_.recent(3));
        const AskEngineResult<std::string> reply = co_await chatting;
        if (!self) co_return std::unexpected(gone());
        if (!reply) co_return std::unexpected(reply.error());
        const AskResolution checked =
            AskResolution::resolve({askTrimmed(*reply), {}, "", AskReplyKind::conversation}, {}, self->now());
        if (const AskAnswer* answer = checked.answer()) co_return *answer;
        // The dereference holds because a conversation reply can only resolve to an answer or to
        // UnmeasuredNumerals; UnsupportedClaim arises for measured replies alone.
        self->log_.notice("numerals in chat: {}", joinedWith(*checked.unmeasuredNumerals(), ", "));
        if (retried) co_return self->fallbackAnswer(kGuessedNumber);
        retried = true;
        hint = kNumbersHint;
    }
}

QCoro::Task<AskEngineResult<AskAnswer>> AskService::capabilityAnswer(QPointer<AskService> self, Engine engine,
                                                                     std::string question) {
    auto asking = engine->capability(question);
    const AskEngineResult<std::string> reply = co_await asking;
    if (!self) co_return std::unexpected(gone());
    if (!reply) co_return std::unexpected(reply.error());
    const AskResolution checked = AskResolution::resolve({*reply, {}, "", AskReplyKind::capability}, {}, self->now());
    // There is no second attempt here. A reply with a numeral and one that is blank after trimming
    // both end in the fallback answer.
    if (const AskAnswer* answer = checked.answer(); answer && !answer->summary.empty()) co_return *answer;
    co_return self->fallbackAnswer(kNothingSpeaks);
}

QCoro::Task<AskEngineResult<std::string>> AskService::outOfScopeReply(QPointer<AskService> self, Engine engine,
                                                                      std::string question) {
    auto asking = engine->outOfScope(question);
    const AskEngineResult<std::string> reply = co_await asking;
    if (!self) co_return std::unexpected(gone());
    if (!reply) co_return std::unexpected(reply.error());
    const AskResolution checked = AskResolution::resolve({*reply, {}, "", AskReplyKind::outOfScope}, {}, self->now());
    if (const AskAnswer* answer = checked.answer(); answer && !answer->summary.empty()) co_return answer->summary;
    // A rejected or blank refusal is replaced by a fixed sentence, so the caller gets text
    // whenever the engine did not fail.
    co_return std::string(kNotYours);
}

QCoro::Task<> AskService::proposeAction(QPointer<AskService> self, AskAnswer answer, std::string turnID, Engine engine) {
    // Runs after the answer is already visible, and only for measured answers, since vetted needs
    // evidence to test the deed against.
    if (answer.kind != AskAnswerKind::answered || answer.evidence.empty()) co_return;
    auto choosing = engine->proposeAction(answer.summary);
    const AskEngineResult<std::optional<AskDeed>> choice = co_await choosing;
    if (!self) co_return;
    // A failed choice counts as none; its error is not logged.
    const std::optional<AskDeed> deed = AskResolution::vetted(choice ? *choice : std::nullopt, answer.evidence);
    if (!deed) {
        self->log_.notice("proposed nothing");
        // Leaving here keeps whatever action resolve already gave the answer.
        co_return;
    }
    self->log_.notice("proposed {}", deed->id());
    self->attachAction(AskAction::from(*deed), turnID);
}

void AskService::attachAction(const AskAction& action, const std::string& turnID) {
    AskState* state = parts_.state;
    const AskTurn* turn = state ? state->turn(turnID) : nullptr;
    const AskAnswer* answer = turn ? turn->state.answer() : nullptr;
    // The turn may have been cleared by newChat while the engine was choosing. Each pointer is
    // null if the one before it was, so this single test covers them all.
    if (!answer) return;
    // The stored turn is read-only here, so a copy is changed and put back through the state.
    AskAnswer changed = *answer;
    changed.action = action;
    state->replaceTurnState(turnID, AskTurnState::answered(std::move(changed)));
}

void AskService::refreshSuggestions() {
    AskState* state = parts_.state;
    // Suggestions already present are kept; an empty list is the signal to ask the engine.
    if (!state || state->availability() != AskAvailability::ready || !state->suggestions().empty()) return;
    Engine made = engine();
    if (!made) return;
    fillSuggestions(QPointer(this), made);
}

QCoro::Task<> AskService::fillSuggestions(QPointer<AskService> self, Engine engine) {
    if (!self) co_return;
    auto suggesting = engine->suggest(AskReadings::digest(self->inputs(), 4));
    const AskEngineResult<std::vector<std::string>> questions = co_await suggesting;
    // A failure leaves the list untouched, so a later refreshSuggestions can try again.
    if (!self || !questions || !self->parts_.state) co_return;
    std::vector<AskSuggestion> suggestions;
    for (const std::string& question : *questions) {
        std::string text = askTrimmed(question);
        if (text.empty()) continue;
        // The position counts kept questions, not received ones: with a blank second of three, the
        // ids are suggestion.0 and suggestion.1, without a gap.
        suggestions.push_back({"suggestion." + std::to_string(suggestions.size()), std::move(text)});
    }
    self->parts_.state->setSuggestions(std::move(suggestions));
}

void AskService::perform(const AskAction& action) {
    if (const auto* propose = std::get_if<AskAction::Propose>(&action.value)) {
        const DesktopSection page = section(propose->proposal);
        // Without a currentSection callback the page is unknown and navigation goes ahead;
        // requestFocus and ask stay put in that case.
        if (parts_.navigate && (!parts_.currentSection || parts_.currentSection() != page)) parts_.navigate(page);
        return;
    }
    if (const auto* reveal = std::get_if<AskAction::Reveal>(&action.value)) {
        // A domain without a settings pane is ignored silently.
        if (const auto pane = settingsPane(reveal->domain); pane && parts_.openPane) parts_.openPane(*pane);
        return;
    }
    // No desktop here has a switch for the on-device model: nothing to open.
    log_.notice("no settings pane turns the on-device model on here");
}

}  // namespace vantry
