/*
 * Runs AskService against a scripted engine and checks what it leaves in the shared AskState, in
 * its own conversation and in the log. The service reaches the machine through callbacks that read
 * and write fixture fields, so a test changes the page, the readings or the availability by
 * assigning a member. A test queues the engine's results, asks, lets settle run the event loop so
 * the service's coroutines can finish, and then reads the state. Where timing matters, a Gate
 * keeps one engine call pending while the test does something else, and release lets it go on.
 */
#include "AskFixtures.h"

#include "ask/AskDocuments.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QObject>

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace vantry {
namespace askServiceTest {
namespace {

// A hold the test lets go of. Its signal is public: a private one (QTimer's
// timeout) reaches an awaiting coroutine through a queued connection as a
// null reference.
class Gate : public QObject {
    Q_OBJECT
public:
    // A signal is not stored: opening resumes a coroutine that already waits on it and is lost
    // when none does. The question must therefore have reached its hold before the gate is opened.
    void open() { emit opened(); }
signals:
    // A class with Q_OBJECT declared in a .cpp needs its generated code in the same translation
    // unit, which is why the file ends by including its own .moc. Without it the signal would have
    // no definition.
    void opened();
};

// An engine that answers from a script, one entry per call, and can hold a
// call until its gate fires. An unscripted call fails as a passed-on error.
class FakeAskEngine : public AskEngineDriving {
public:
    // Borrowed from the service and set by the fixture's makeEngine callback. phrase dereferences
    // it without a check, so a scripted phrasing needs an engine that was handed out through that
    // callback.
    AskRetriever* retriever = nullptr;
    // Results are taken from the front as calls reach them. With several questions in flight, the
    // order of arrival decides which question gets which entry, not the order in which they were
    // asked.
    std::deque<AskEngineResult<AskReplyKind>> sorts;
    // Each phrasing may fetch readings the way the reading tool does.
    std::deque<std::function<AskEngineResult<AskReply>(AskRetriever&)>> phrasings;
    std::deque<AskEngineResult<std::string>> chats, refusals, capabilities;
    std::deque<AskEngineResult<std::vector<std::string>>> suggestions;
    std::deque<AskEngineResult<std::optional<AskDeed>>> proposals;
    // Not owned, and read once when a call arrives. Setting the pointer back to null lets later
    // calls through but does not free a call that already waits; that one still needs its gate to
    // open.
    Gate* holdSort = nullptr;
    Gate* holdProposal = nullptr;

    // These record the arguments on entry, before a hold or a failure, so the size of a list tells
    // how many times that call was made, whatever came of it.
    std::vector<std::vector<AskExchange>> sortHistories;
    std::vector<std::optional<std::string>> phraseHints, chatHints;
    std::vector<std::optional<std::string>> chatNames;
    std::vector<std::string> digests, summariesProposedFor;
    int forgets = 0;
    int prewarms = 0;

    void prewarm() override { ++prewarms; }
    void forgetSessions() override { ++forgets; }

    // The history is recorded before the hold but the script entry is taken after it. A held
    // question therefore reserves nothing, and a question sorted in the meantime takes the front
    // entry.
    QCoro::Task<AskEngineResult<AskReplyKind>> sort(std::string, std::vector<AskExchange> recent) override {
        sortHistories.push_back(recent);
        if (holdSort) co_await qCoro(holdSort, &Gate::opened);
        co_return next(sorts);
    }
    QCoro::Task<AskEngineResult<AskReply>> phrase(std::string, std::optional<std::string> hint) override {
        phraseHints.push_back(hint);
        if (phrasings.empty()) co_return std::unexpected(AskEngineError::passedOn("unscripted"));
        // The step is copied out and its entry removed before it runs, because pop_front destroys
        // the stored function.
        auto step = phrasings.front();
        phrasings.pop_front();
        co_return step(*retriever);
    }
    QCoro::Task<AskEngineResult<std::string>> chat(std::string, std::optional<std::string> firstName,
                                                   std::optional<std::string> hint, std::vector<AskExchange>) override {
        chatNames.push_back(firstName);
        chatHints.push_back(hint);
        co_return next(chats);
    }
    QCoro::Task<AskEngineResult<std::string>> outOfScope(std::string) override { co_return next(refusals); }
    QCoro::Task<AskEngineResult<std::string>> capability(std::string) override { co_return next(capabilities); }
    QCoro::Task<AskEngineResult<std::vector<std::string>>> suggest(std::string readings) override {
        digests.push_back(readings);
        co_return next(suggestions);
    }
    // The summary is on record while the proposal is still held, and the proposal itself is taken
    // from the queue after the gate opens.
    QCoro::Task<AskEngineResult<std::optional<AskDeed>>> proposeAction(std::string summary) override {
        summariesProposedFor.push_back(summary);
        if (holdProposal) co_await qCoro(holdProposal, &Gate::opened);
        co_return next(proposals);
    }

private:
    template <class T>
    static AskEngineResult<T> next(std::deque<AskEngineResult<T>>& script) {
        // An empty queue becomes an error result instead of undefined behaviour from front(), so a
        // call the test did not expect shows up as a failed call.
        if (script.empty()) return std::unexpected(AskEngineError::passedOn("unscripted"));
        AskEngineResult<T> result = script.front();
        script.pop_front();
        return result;
    }
};

// A phrasing that reads like the model does and then replies.
std::function<AskEngineResult<AskReply>(AskRetriever&)> reads(std::string about, AskReply reply) {
    return [about = std::move(about), reply = std::move(reply)](AskRetriever& retriever) -> AskEngineResult<AskReply> {
        // The reading has to be fetched before the reply cites it: an id that the retriever did
        // not serve counts as no citation, as the "not.served" case further down shows.
        retriever.retrieve(about, AskReadingTool::kLimit);
        return reply;
    };
}

AskReply measured(std::string summary, std::vector<std::string> ids) {
    return {std::move(summary), std::move(ids), "", AskReplyKind::measured};
}

class AskServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        // The recent log is shared by the whole process. Left over lines from an earlier test
        // would otherwise be counted by logged.
        Log::clearRecent();
    }

    // Builds a new service over the same state. A second call replaces the service and with it the
    // conversation, but turns already in the state stay, so tests that loop over cases clear them
    // with setTurns. The callbacks capture the fixture and read its fields when they are called,
    // so later assignments are seen too.
    AskService& make(bool withEngine = true) {
        AskServiceParts parts;
        parts.state = &state;
        parts.readingInputs = [this] { return inputs; };
        parts.currentSection = [this] { return current; };
        parts.navigate = [this](DesktopSection section) {
            navigations.push_back(section);
            // Moving the current section along with the record matters: the service asks for it
            // again later, and a second request for the same page must find that it is already
            // there.
            current = section;
        };
        parts.firstName = [this] { return firstName; };
        parts.openPane = [this](SettingsPane pane) {
            opened.push_back(pane);
            return true;
        };
        parts.availability = [this] { return availability; };
        parts.embedding = [] { return nullptr; };
        if (withEngine) {
            parts.makeEngine = [this](AskRetriever& retriever) -> std::shared_ptr<AskEngineDriving> {
                // Counts how often the service asks for an engine, which tells a kept engine from
                // a renewed one. The same fake is returned until a test replaces it, so its script
                // and records survive a renewal, while the retriever pointer is refreshed.
                ++enginesMade;
                engine->retriever = &retriever;
                return engine;
            };
        }
        service = std::make_unique<AskService>(std::move(parts));
        return *service;
    }

    // Several passes, because finishing one step can post the event that resumes the next. It does
    // not wait for time to pass: work that depends on a timer still running would be left
    // unfinished.
    void settle() {
        for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    }
    void release(Gate& gate) {
        gate.open();
        settle();
    }

    // A missing turn and a turn without an answer both throw, which GoogleTest reports as a
    // failure of that test instead of a crash on a null pointer. The result refers to the stored
    // turn, so read it before the turns change.
    const AskAnswer& answerOf(std::size_t index = 0) const {
        const AskAnswer* answer = state.turns().at(index).state.answer();
        if (!answer) throw std::runtime_error("the turn has no answer");
        return *answer;
    }

    // Matches by prefix within the "ask" category, so a short prefix gathers a family of lines:
    // "proposed" finds both "proposed nothing" and "proposed reviewConnections".
    std::vector<std::string> logged(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const LogRecord& record : Log::recent()) {
            if (record.category == "ask" && record.message.starts_with(prefix)) lines.push_back(record.message);
        }
        return lines;
    }

    // Keeps the order of the evidence, so a comparison checks the order as well as the members.
    std::vector<std::string> evidenceIDs(const AskAnswer& answer) const {
        std::vector<std::string> ids;
        for (const AskReading& reading : answer.evidence) ids.push_back(reading.id);
        return ids;
    }

    // The evidence expected when an answer has none of its own: the first three readings by
    // attention. It is worked out from the inputs at the moment of comparing, so they must still
    // be what they were when the question was asked.
    std::vector<std::string> fallbackIDs() const {
        std::vector<std::string> ids;
        for (const AskReading& reading : AskReadings::attentionFirst(AskReadings::readings(inputs), 3)) {
            ids.push_back(reading.id);
        }
        return ids;
    }

    AskState state;
    // The measured answers in these tests lean on this machine's swap reading: a reply with 2.5 GB
    // passes the check on numbers, one with 9 GB does not.
    AskReadingInputs inputs = test::calmMachine();
    DesktopSection current = DesktopSection::dashboard;
    std::vector<DesktopSection> navigations;
    std::vector<SettingsPane> opened;
    AskAvailability availability = AskAvailability::ready;
    std::optional<std::string> firstName;
    std::shared_ptr<FakeAskEngine> engine = std::make_shared<FakeAskEngine>();
    int enginesMade = 0;
    // Declared last, so it is destroyed first: the service holds a pointer to the state and
    // callbacks into the other fields, which have to outlive it.
    std::unique_ptr<AskService> service;
};

TEST_F(AskServiceTest, WithoutAModelEveryQuestionIsAnsweredAtOnceWithWhatStandsInTheWay) {
    // Built by hand, not through make, leaving out the engine, the availability, the name and the
    // panes. The service must cope with the unset callbacks and take their absence as a device
    // that cannot run the model.
    AskServiceParts parts;
    parts.state = &state;
    parts.readingInputs = [this] { return inputs; };
    parts.currentSection = [this] { return current; };
    parts.navigate = [this](DesktopSection section) { navigations.push_back(section); current = section; };
    AskService linux(std::move(parts));
    EXPECT_EQ(state.availability(), AskAvailability::deviceNotEligible);
    EXPECT_EQ(linux.makeEngine(), nullptr);

    // The spaces and the newline are there to be trimmed from the question. No settle follows, so
    // the turn, its answer and the emptied composer must all be in place when ask returns.
    state.setComposer("  How full is my disk?\n");
    linux.ask(state.composer());
    EXPECT_EQ(navigations, std::vector{DesktopSection::ask});
    EXPECT_EQ(state.composer(), "");
    ASSERT_EQ(state.turns().size(), 1u);
    EXPECT_EQ(state.turns()[0].question, "How full is my disk?");
    const AskAnswer* answer = state.turns()[0].state.answer();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->summary,
              "This computer cannot run the on-device model that answers questions. Everything else in Vantry works "
              "exactly the same.");
    EXPECT_EQ(answer->kind, AskAnswerKind::declined);
    EXPECT_TRUE(answer->evidence.empty());
    EXPECT_FALSE(answer->action);
    EXPECT_EQ(answer->provenance(), "");
    // An answer given because no model is available is not kept as an exchange, so it cannot turn
    // up in the history handed to a later sort.
    EXPECT_TRUE(linux.conversation().exchanges.empty());

    // Nothing to focus, nothing to suggest.
    linux.requestFocus();
    linux.refreshSuggestions();
    EXPECT_EQ(state.focusRequest(), 0);
    EXPECT_TRUE(state.suggestions().empty());

    linux.newChat();
    EXPECT_TRUE(state.turns().empty());
    // Still the single move made by ask: starting a new chat does not change the page.
    EXPECT_EQ(navigations.size(), 1u);
}

TEST_F(AskServiceTest, ABlankQuestionChangesNothing) {
    make();
    // The blank check has to come before the navigation and before the composer is emptied;
    // otherwise the page would change or the typed whitespace would be lost.
    state.setComposer(" \n\t ");
    service->ask(state.composer());
    EXPECT_TRUE(state.turns().empty());
    EXPECT_TRUE(navigations.empty());
    EXPECT_EQ(state.composer(), " \n\t ");
}

TEST_F(AskServiceTest, QuestionsStayAsTypedAndAreNeverLogged) {
    make();
    // Markup, a control character, an entity and 4000 letters stand between the outer whitespace.
    // The stored question must equal this exactly, so trimming the ends is the one change allowed.
    const std::string pasted = "<b>Why</b> is \x07 my disk &amp; swap " + std::string(4000, 'x') + "?";
    engine->sorts.push_back(AskReplyKind::conversation);
    engine->chats.push_back("Hello.");
    service->ask("\n  " + pasted + " \n");
    settle();
    ASSERT_EQ(state.turns().size(), 1u);
    EXPECT_EQ(state.turns()[0].question, pasted);
    // Looks for a fragment close to the start of the question, so a log line that holds a
    // shortened copy is caught as well.
    for (const LogRecord& record : Log::recent()) {
        EXPECT_EQ(record.message.find("disk &amp;"), std::string::npos) << record.message;
    }
}

TEST_F(AskServiceTest, WithTheModelOffTheAnswerOffersToTurnItOnAndAsksNothing) {
    // Set before make so that the service already sees it when it is built. Tests that change it
    // later call refreshAvailability.
    availability = AskAvailability::intelligenceOff;
    make();
    service->ask("Why is it slow?");
    const AskAnswer& answer = answerOf();
    // Both functions return an optional and are dereferenced here, so this availability must have
    // a headline and a remedy. The answer joins the two with one space.
    EXPECT_EQ(answer.summary, *headline(AskAvailability::intelligenceOff, std::nullopt) + " " +
                                  *remedy(AskAvailability::intelligenceOff));
    // No desktop here has a switch for the model: no button that opens nothing.
    EXPECT_FALSE(answer.action);
    EXPECT_TRUE(engine->sortHistories.empty());
    EXPECT_TRUE(service->conversation().exchanges.empty());
}

TEST_F(AskServiceTest, EachKindRunsItsFlowAndIsRemembered) {
    struct Case {
        AskReplyKind kind;
        std::function<void(FakeAskEngine&)> script;
        AskAnswerKind answerKind;
        std::string summary;
        // Set for the refusal, whose evidence must be the fallback readings. For the other kinds
        // the evidence is not compared here.
        bool fallbackEvidence;
    };
    const std::vector<Case> cases{
        {AskReplyKind::measured,
         [](FakeAskEngine& e) { e.phrasings.push_back(reads("swap", measured("Swap is at 2.5 GB.", {"memory.swap"}))); },
         AskAnswerKind::answered, "Swap is at 2.5 GB.", false},
        {AskReplyKind::conversation, [](FakeAskEngine& e) { e.chats.push_back("  Hello, nice to see you.\n"); },
         AskAnswerKind::conversational, "Hello, nice to see you.", false},
        {AskReplyKind::capability, [](FakeAskEngine& e) { e.capabilities.push_back("I read memory and disks."); },
         AskAnswerKind::conversational, "I read memory and disks.", false},
        {AskReplyKind::outOfScope, [](FakeAskEngine& e) { e.refusals.push_back("That is not mine to do."); },
         AskAnswerKind::declined, "That is not mine to do.", true},
    };
    for (const Case& c : cases) {
        // The state outlives the service built for each case. Without this, answerOf would return
        // the turn of the first case every time round.
        state.setTurns({});
        engine = std::make_shared<FakeAskEngine>();
        make();
        engine->sorts.push_back(c.kind);
        c.script(*engine);
        service->ask("question");
        settle();
        const AskAnswer& answer = answerOf();
        EXPECT_EQ(answer.kind, c.answerKind) << rawValue(c.kind);
        EXPECT_EQ(answer.summary, c.summary) << rawValue(c.kind);
        if (c.fallbackEvidence) {
            EXPECT_EQ(evidenceIDs(answer), fallbackIDs());
        }
        ASSERT_EQ(service->conversation().exchanges.size(), 1u);
        EXPECT_EQ(service->conversation().exchanges[0].kind, c.kind);
        // The exchange stores the cleaned reply: "  Hello, nice to see you.\n" is remembered
        // without its outer whitespace, the same text the turn shows.
        EXPECT_EQ(service->conversation().exchanges[0].replied, c.summary);
        // Only a measured answer is asked for a next step.
        EXPECT_EQ(engine->summariesProposedFor.size(), c.kind == AskReplyKind::measured ? 1u : 0u) << rawValue(c.kind);
    }
    // The log is not cleared between cases, so the line written for the refusal is still there
    // after the loop.
    EXPECT_NE(logged("sorted as outOfScope").size(), 0u);
}

TEST_F(AskServiceTest, AMeasuredAnswerThatInventsANumberIsCorrectedOnce) {
    make();
    engine->sorts.push_back(AskReplyKind::measured);
    // The retrieved swap reading has no 9 in it, so this draft is rejected and phrase is called
    // again with the hint about numbers.
    engine->phrasings.push_back(reads("swap", measured("Swap is at 9 GB.", {"memory.swap"})));
    // The second attempt fetches nothing and still cites memory.swap successfully, so readings
    // served in the first attempt must stay valid for the correction.
    engine->phrasings.push_back([](AskRetriever&) -> AskEngineResult<AskReply> {
        return measured("Swap is at 2.5 GB and steady.", {"memory.swap"});
    });
    engine->proposals.push_back(std::optional(AskDeed::navigate(AskProposal::freeMemory)));
    service->ask("Is swap a problem?");
    settle();
    EXPECT_EQ(engine->phraseHints,
              (std::vector<std::optional<std::string>>{std::nullopt, std::string(AskService::kNumbersHint)}));
    const AskAnswer& answer = answerOf();
    EXPECT_EQ(answer.kind, AskAnswerKind::answered);
    EXPECT_EQ(evidenceIDs(answer), std::vector<std::string>{"memory.swap"});
    EXPECT_EQ(answer.sources, std::vector<std::string>{"memory pressure"});
    // The next step is requested once, after the correction, and with the accepted text; the
    // rejected draft with the 9 is not passed on.
    EXPECT_EQ(engine->summariesProposedFor, std::vector<std::string>{"Swap is at 2.5 GB and steady."});
    EXPECT_EQ(logged("numerals in prose: 9").size(), 1u);
    // The thread says what was read; the next question starts afresh.
    ASSERT_FALSE(state.reading().empty());
    EXPECT_EQ(state.reading().front(), AskDomain::memory);
    // With the model loading, the next question is answered without the engine, so nothing is read
    // for it. An empty list right after ask then shows that ask itself cleared the domains of the
    // previous question.
    availability = AskAvailability::modelLoading;
    service->refreshAvailability();
    service->ask("again");
    EXPECT_TRUE(state.reading().empty());
}

TEST_F(AskServiceTest, AMeasuredAnswerThatCitesNothingTwiceFallsBack) {
    make();
    engine->sorts.push_back(AskReplyKind::measured);
    // Two ways of citing nothing: the first draft names no id, the second names one that was not
    // served. After two attempts the service gives up on phrasing, shows the fallback readings and
    // asks for no next step.
    engine->phrasings.push_back(reads("disk", measured("Plenty.", {})));
    engine->phrasings.push_back(reads("disk", measured("Plenty.", {"not.served"})));
    service->ask("Disk?");
    settle();
    const AskAnswer& answer = answerOf();
    EXPECT_EQ(answer.summary, AskService::kNothingSpeaks);
    EXPECT_EQ(answer.kind, AskAnswerKind::declined);
    EXPECT_EQ(evidenceIDs(answer), fallbackIDs());
    EXPECT_EQ(logged("no reading cited"),
              (std::vector<std::string>{"no reading cited, attempt 0", "no reading cited, attempt 1"}));
    EXPECT_EQ(engine->phraseHints.back(), std::string(AskService::kCitationHint));
    EXPECT_TRUE(engine->summariesProposedFor.empty());
}

TEST_F(AskServiceTest, AChatReplyWithANumberIsRetriedOnceThenStops) {
    firstName = "Ada";
    make();
    engine->sorts.push_back(AskReplyKind::conversation);
    // A conversation has no readings behind it, so a number in the reply is treated as a guess.
    // Both drafts contain a 3, so the hint is given once and the fixed sentence replaces the
    // second draft. Both attempts are logged, hence the count of 2 below.
    engine->chats.push_back("You have 3 apps open.");
    engine->chats.push_back("Still 3 apps.");
    service->ask("hey");
    settle();
    EXPECT_EQ(engine->chatHints,
              (std::vector<std::optional<std::string>>{std::nullopt, std::string(AskService::kNumbersHint)}));
    EXPECT_EQ(engine->chatNames, (std::vector<std::optional<std::string>>{"Ada", "Ada"}));
    EXPECT_EQ(answerOf().summary, AskService::kGuessedNumber);
    EXPECT_EQ(evidenceIDs(answerOf()), fallbackIDs());
    EXPECT_EQ(logged("numerals in chat: 3").size(), 2u);
}

TEST_F(AskServiceTest, AnEmptyOrNumberedCapabilityOrRefusalTakesItsFallback) {
    make();
    // Both questions are asked before the loop runs, and they take these entries in the order
    // asked: the first becomes the capability question, the second the refusal.
    engine->sorts = {AskReplyKind::capability, AskReplyKind::outOfScope};
    // The 8 leads straight to the fallback. One reply is scripted, so a second attempt would find
    // the queue empty and get an error.
    engine->capabilities.push_back("I watch 8 things.");
    // Whitespace trims to nothing, which counts as no refusal at all, so the fixed sentence takes
    // its place.
    engine->refusals.push_back("   ");
    service->ask("what can you do");
    service->ask("open my mail");
    settle();
    EXPECT_EQ(answerOf(0).summary, AskService::kNothingSpeaks);
    EXPECT_EQ(answerOf(1).summary, AskService::kNotYours);
    EXPECT_EQ(answerOf(1).kind, AskAnswerKind::declined);
}

TEST_F(AskServiceTest, FailuresEndTheTurnByTheirKind) {
    // In each row exactly one of failedWith and answeredWith is set: a turn ends either in a
    // failure with a sentence or in an answer with fallback evidence. forgets is 1 for the full
    // context alone, where the engine's sessions must be dropped.
    struct Case {
        AskEngineError error;
        std::optional<std::string> failedWith;
        std::optional<std::string> answeredWith;
        int forgets;
    };
    const std::string wrong = "Something went wrong reading this computer. Try asking again.";
    const std::vector<Case> cases{
        {AskEngineError::of(AskEngineFailure::unavailable), kAskUnavailableSentence, std::nullopt, 0},
        {AskEngineError::of(AskEngineFailure::contextFull), std::nullopt, AskService::kNothingSpeaks, 1},
        {AskEngineError::of(AskEngineFailure::declined), std::nullopt, AskService::kDeclined, 0},
        {AskEngineError::of(AskEngineFailure::other, "boom"), wrong, std::nullopt, 0},
        {AskEngineError::passedOn("cancelled"), wrong, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        state.setTurns({});
        engine = std::make_shared<FakeAskEngine>();
        make();
        // Sorting succeeds, so the error comes from the chat call, in the middle of the flow.
        engine->sorts.push_back(AskReplyKind::conversation);
        engine->chats.push_back(std::unexpected(c.error));
        service->ask("hello");
        settle();
        const AskTurnState& ended = state.turns().at(0).state;
        if (c.failedWith) {
            ASSERT_NE(ended.failure(), nullptr) << c.error.message;
            EXPECT_EQ(*ended.failure(), *c.failedWith);
        } else {
            ASSERT_NE(ended.answer(), nullptr);
            EXPECT_EQ(ended.answer()->summary, *c.answeredWith);
            EXPECT_EQ(evidenceIDs(*ended.answer()), fallbackIDs());
            EXPECT_FALSE(ended.answer()->action);
        }
        EXPECT_EQ(engine->forgets, c.forgets);
        // Even a turn that ended in an answer is not remembered when an engine error caused it.
        EXPECT_TRUE(service->conversation().exchanges.empty());
    }
    // Both errors show the user the same general sentence; the log is where their own messages
    // appear. It runs across all cases, so a count of 1 also rules out a repeat in another case.
    EXPECT_EQ(logged("ask failed: boom").size(), 1u);
    EXPECT_EQ(logged("ask failed: cancelled").size(), 1u);
}

TEST_F(AskServiceTest, ANewChatWhileThinkingDropsTheTurnAndTheEngine) {
    make();
    Gate gate;
    engine->holdSort = &gate;
    engine->sorts.push_back(AskReplyKind::conversation);
    engine->chats.push_back("Hello.");
    state.setComposer("draft");
    service->ask("hi");
    // No settle is needed: ask has already added the turn, and the held sort keeps it thinking.
    ASSERT_TRUE(state.turns().at(0).state.isThinking());
    service->newChat();
    EXPECT_TRUE(state.turns().empty());
    EXPECT_EQ(state.composer(), "");
    EXPECT_EQ(engine->forgets, 1);
    EXPECT_EQ(state.focusRequest(), 1);
    // The abandoned flow now resumes with a sort result and a chat reply waiting in the queues. It
    // must notice that its chat is gone, or it would write a turn or remember an exchange in the
    // new one.
    release(gate);
    EXPECT_TRUE(state.turns().empty());
    EXPECT_TRUE(service->conversation().exchanges.empty());
    // The next need makes a new engine.
    service->makeEngine();
    // The first engine was made for the question, and the new chat let go of it. Had the service
    // kept it, the callback would not have run again and the count would still be 1.
    EXPECT_EQ(enginesMade, 2);
}

TEST_F(AskServiceTest, AVettedNextStepReplacesTheChecksActionAndOthersAreDropped) {
    // This traffic gives the network.talking reading that the reply cites, and it makes the checks
    // offer reviewConnections on their own. The first row therefore has the same action either
    // way; the log line is what shows that the proposal was taken.
    inputs.usage = {AppBandwidth{.id = "t", .name = "Thunderbird", .downBps = 900}};
    struct Case {
        std::optional<AskDeed> deed;
        std::optional<AskAction> action;
        const char* line;
    };
    const std::vector<Case> cases{
        {AskDeed::navigate(AskProposal::reviewConnections), AskAction::propose(AskProposal::reviewConnections),
         "proposed reviewConnections"},
        {AskDeed::reveal(AskDomain::network), AskAction::reveal(AskDomain::network), "proposed settings.network"},
        // Evidence holds no power reading: the check's action stays.
        {AskDeed::reveal(AskDomain::power), AskAction::propose(AskProposal::reviewConnections), "proposed nothing"},
        {std::nullopt, AskAction::propose(AskProposal::reviewConnections), "proposed nothing"},
    };
    for (const Case& c : cases) {
        Log::clearRecent();
        state.setTurns({});
        engine = std::make_shared<FakeAskEngine>();
        make();
        engine->sorts.push_back(AskReplyKind::measured);
        engine->phrasings.push_back(reads("internet", measured("Thunderbird is talking.", {"network.talking"})));
        // An empty deed is a successful reply saying there is no next step. That differs from an
        // empty queue, which would be an engine error.
        engine->proposals.push_back(c.deed);
        service->ask("who talks to the internet");
        settle();
        EXPECT_EQ(answerOf().action, c.action) << c.line;
        // One line for the whole family and, in the next check, one for the row's own text:
        // together they show that nothing else was proposed.
        EXPECT_EQ(logged("proposed").size(), 1u) << c.line;
        EXPECT_EQ(logged(c.line).size(), 1u) << c.line;
    }
}

TEST_F(AskServiceTest, ANextStepArrivingAfterANewChatChangesNothing) {
    make();
    Gate gate;
    engine->holdProposal = &gate;
    engine->sorts = {AskReplyKind::measured, AskReplyKind::conversation};
    engine->phrasings.push_back(reads("swap", measured("Swap is at 2.5 GB.", {"memory.swap"})));
    engine->proposals.push_back(std::optional(AskDeed::navigate(AskProposal::freeMemory)));
    engine->chats.push_back("Hello.");
    service->ask("swap?");
    settle();
    // The answer is shown while its proposal is still held, so the user does not wait for the next
    // step.
    ASSERT_NE(state.turns().at(0).state.answer(), nullptr);
    service->newChat();
    // Puts another turn at index 0, where the old answer was. A late step that was matched by
    // position would land on this turn.
    service->ask("hi");
    settle();
    // A copy, so the comparison after the release is with the turns as they were before it.
    const std::vector<AskTurn> before = state.turns();
    release(gate);
    EXPECT_EQ(state.turns(), before);
}

TEST_F(AskServiceTest, TurnsKeepTheirOrderWhileAnswersArriveInAnyOrder) {
    make();
    Gate gate;
    engine->holdSort = &gate;
    engine->sorts = {AskReplyKind::conversation, AskReplyKind::conversation};
    engine->chats = {"First.", "Second."};
    service->ask("one");
    // The first question has already read the pointer and waits on the gate. Clearing it lets the
    // second question through without freeing the first.
    engine->holdSort = nullptr;
    service->ask("two");
    settle();
    // The second question was sorted at once and took the first reply.
    EXPECT_TRUE(state.turns().at(0).state.isThinking());
    EXPECT_EQ(answerOf(1).summary, "First.");
    release(gate);
    EXPECT_EQ(answerOf(0).summary, "Second.");
    EXPECT_EQ(state.turns()[0].question, "one");
    ASSERT_EQ(service->conversation().exchanges.size(), 2u);
    // The conversation is in order of answering, so "two" comes first, while the turns above stay
    // in order of asking.
    EXPECT_EQ(service->conversation().exchanges[0].asked, "two");
}

TEST_F(AskServiceTest, SortingSeesTheLastThreeExchanges) {
    make();
    for (int index = 0; index < 5; ++index) {
        engine->sorts.push_back(AskReplyKind::conversation);
        // Letters, not digits, mark the replies: a number in a chat reply would be rejected as a
        // guess and retried, which would upset the script.
        engine->chats.push_back("Reply " + std::string(1, static_cast<char>('a' + index)) + ".");
        service->ask("q" + std::to_string(index));
        settle();
    }
    ASSERT_EQ(engine->sortHistories.size(), 5u);
    EXPECT_TRUE(engine->sortHistories[0].empty());
    // Before q4 is sorted there are four exchanges, q0 to q3. The oldest falls away, leaving q1,
    // q2 and q3, oldest first.
    ASSERT_EQ(engine->sortHistories[4].size(), 3u);
    EXPECT_EQ(engine->sortHistories[4].front().asked, "q1");
    EXPECT_EQ(engine->sortHistories[4].back().asked, "q3");
}

TEST_F(AskServiceTest, SuggestionsAreFilledOnceFromTheDigest) {
    make();
    // Every entry is blank after trimming, so nothing is stored and the service still counts as
    // unfilled. That is why the next refresh may ask the engine again.
    engine->suggestions.push_back(std::vector<std::string>{" ", "\n"});
    engine->suggestions.push_back(std::vector<std::string>{" Why is swap used? ", "", "How full is the disk?\n", "Fan?"});
    service->refreshSuggestions();
    settle();
    EXPECT_TRUE(state.suggestions().empty());
    service->refreshSuggestions();
    settle();
    // Ids are given after blanks are dropped: the empty second entry leaves no gap, and the disk
    // question becomes suggestion.1.
    EXPECT_EQ(state.suggestions(), (std::vector<AskSuggestion>{{"suggestion.0", "Why is swap used?"},
                                                               {"suggestion.1", "How full is the disk?"},
                                                               {"suggestion.2", "Fan?"}}));
    service->refreshSuggestions();
    settle();
    // Three refreshes but two engine calls: once suggestions are present, a refresh asks for no
    // more.
    ASSERT_EQ(engine->digests.size(), 2u);
    EXPECT_EQ(engine->digests[0], AskReadings::digest(inputs, 4));
}

TEST_F(AskServiceTest, FocusIsRequestedOnTheOverviewOnlyWhileReady) {
    make();
    current = DesktopSection::disk;
    service->requestFocus();
    EXPECT_EQ(navigations, std::vector{DesktopSection::dashboard});
    // Already on the dashboard, so there is no second move, but the request counter still rises
    // from 1 to 2. The field reacts to a change of that value, so each request needs a new one.
    service->requestFocus();
    EXPECT_EQ(navigations.size(), 1u);
    EXPECT_EQ(state.focusRequest(), 2);
    availability = AskAvailability::modelLoading;
    service->refreshAvailability();
    current = DesktopSection::disk;
    service->requestFocus();
    // While the model is loading the request is dropped whole: the counter stays at 2 and the page
    // stays on disk.
    EXPECT_EQ(state.focusRequest(), 2);
    EXPECT_EQ(navigations.size(), 1u);
}

TEST_F(AskServiceTest, ActionsGoToTheirPageOrTheirSettingsInOrder) {
    make();
    current = DesktopSection::network;
    // The network page is already showing, so the action moves nothing. The next one leads to the
    // disk page and does navigate.
    service->perform(AskAction::propose(AskProposal::reviewConnections));
    EXPECT_TRUE(navigations.empty());
    service->perform(AskAction::propose(AskProposal::clearDisk));
    EXPECT_EQ(navigations, std::vector{DesktopSection::disk});

    struct Case {
        AskAction action;
        std::vector<SettingsPane> opened;
    };
    // The desktop's own panes; no other system's settings address, and
    // nothing where no pane governs the domain.
    const std::vector<Case> cases{
        {AskAction::reveal(AskDomain::network), {SettingsPane::network}},
        {AskAction::reveal(AskDomain::storage), {SettingsPane::storage}},
        {AskAction::reveal(AskDomain::startup), {SettingsPane::loginItems}},
        {AskAction::reveal(AskDomain::power), {SettingsPane::battery}},
        {AskAction::reveal(AskDomain::memory), {}},
        {AskAction::enableIntelligence(), {}},
    };
    for (const Case& c : cases) {
        // The panes pile up in the fixture, so they are cleared for each row; an empty expectation
        // then means that this action opened none.
        opened.clear();
        service->perform(c.action);
        EXPECT_EQ(opened, c.opened) << c.action.title();
    }
}

}  // namespace
}  // namespace askServiceTest
}  // namespace vantry

#include "AskServiceTest.moc"
