// A quick tool whose program takes long says on its own control what it
// waits for, and its time limit when that runs out; one that answers at
// once never says it waits. A table over the tools that run a program.
#include "QuickToolsServiceFixture.h"

#include "support/HoldingRunner.h"

namespace vantry {
namespace quickToolWaitsTest {
namespace {

using namespace quicktoolsservicetest;

struct WaitCase {
    const char* name;
    QuickToolID control;
    // The program held, and whether the holder stands in front of pactl
    // (else in front of the recorded runner).
    std::string held;
    bool overPactl = true;
    std::function<void(QuickToolsServiceTest&)> press;
    std::string waiting;
    // What the toast says when the held program's limit runs out; none for
    // a program awaited to its end.
    std::optional<std::string> timedOut;
};

std::vector<WaitCase> waitCases() {
    const std::string mute = "Waiting for pactl to mute the microphone\u2026";
    return {
        {"the microphone mute", QuickToolID::mic, "pactl", true, [](QuickToolsServiceTest& t) { t.service->setMicMuted(true); },
         mute, "pactl took longer than 2 minutes to read the microphone's volume, so nothing was muted."},
        {"presentation mode muting the microphone", QuickToolID::present, "pactl", true,
         [](QuickToolsServiceTest& t) {
             PresentationConfig config = t.state.values().presentationConfig;
             config.muteMic = true;
             config.doNotDisturb = false;
             config.clearClipboard = false;
             t.state.setPresentationConfig(config);
             t.service->setPresentationMode(true);
         },
         mute, "Presentation mode on \u2014 pactl took longer than 2 minutes to read the microphone's volume"},
        {"the DNS flush behind the administrator prompt", QuickToolID::dns, "pkexec", false,
         [](QuickToolsServiceTest& t) { t.service->flushDNS(); },
         "Waiting for the administrator prompt, then for resolvectl to flush the DNS cache\u2026", std::nullopt},
    };
}

struct QuickToolWaitsTest : QuickToolsServiceTest {
    std::shared_ptr<test::HoldingRunner> holding;
    // Every set of waiting words any tool's control was given, in order.
    std::vector<std::pair<QuickToolID, std::string>> shown;

    void start(const WaitCase& c, std::chrono::milliseconds hold, bool endAtLimit) {
        installedTools.insert("resolvectl");
        commands->answerAny("pkexec", ShellResult{"", "", 0});
        holding = std::make_shared<test::HoldingRunner>(c.overPactl ? std::shared_ptr<CommandRunner>(pactl)
                                                                    : std::shared_ptr<CommandRunner>(commands),
                                                        c.held);
        holding->hold = hold;
        holding->endAtLimit = endAtLimit;
        runner = holding;
        service = make();
        shown.clear();
        toasts.clear();
        c.press(*this);
    }
    void SetUp() override {
        QuickToolsServiceTest::SetUp();
        QObject::connect(&state, &QuickToolsState::fieldChanged, [this](QuickToolsState::Field field) {
            if (field != QuickToolsState::Field::waitingTools) return;
            for (QuickToolID tool : allCases<QuickToolID>())
                if (auto words = state.waitingWords(tool)) shown.emplace_back(tool, *words);
        });
    }
    void TearDown() override {
        if (holding) holding->release();
        service.reset();
        QThreadPool::globalInstance()->waitForDone();
        QuickToolsServiceTest::TearDown();
    }
};

TEST_F(QuickToolWaitsTest, AToolHeldFiveSecondsSaysOnItsControlWhatItWaitsForWithinFour) {
    for (const WaitCase& c : waitCases()) {
        SCOPED_TRACE(c.name);
        start(c, std::chrono::seconds(5), false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.waitingWords(c.control).has_value(); }, 4'000));
        EXPECT_EQ(state.waitingWords(c.control), c.waiting);
        // Only the pressed tool's control says it.
        for (const auto& [tool, words] : shown) EXPECT_EQ(tool, c.control) << words;
        holding->release();
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_FALSE(state.waitingWords(c.control)) << "the words go when the tool has answered";
        service.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
}

TEST_F(QuickToolWaitsTest, AToolHeldPastItsLimitSaysWhatWasWaitedForAndTheLimit) {
    for (const WaitCase& c : waitCases()) {
        SCOPED_TRACE(c.name);
        // Held far past any limit: the runner ends a run at the limit it was given.
        start(c, std::chrono::minutes(10), true);
        if (!c.timedOut) {
            // Awaited to its end: the prompt is given no limit at all.
            ASSERT_TRUE(QTest::qWaitFor([&] { return holding->heldRuns() > 0; }, 4'000));
            EXPECT_EQ(holding->limits(), std::vector<std::optional<double>>{std::nullopt});
            holding->release();
            ASSERT_TRUE(waitForToasts(1));
            continue;
        }
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_EQ(toasts.back().text, *c.timedOut);
        EXPECT_EQ(toasts.back().style, ToastStyle::error);
        EXPECT_FALSE(state.waitingWords(c.control));
    }
}

TEST_F(QuickToolWaitsTest, AToolThatAnswersAtOnceNeverSaysItWaits) {
    for (const WaitCase& c : waitCases()) {
        SCOPED_TRACE(c.name);
        start(c, std::chrono::milliseconds(0), false);
        ASSERT_TRUE(waitForToasts(1));
        // Past the moment a wait would be said.
        QTest::qWait(static_cast<int>(kWaitSaidAfterSeconds * 1000) + 300);
        EXPECT_EQ(shown.size(), 0u) << "a quick tool said it waits";
        EXPECT_FALSE(state.waitingWords(c.control));
    }
}

}  // namespace
}  // namespace quickToolWaitsTest
}  // namespace vantry
