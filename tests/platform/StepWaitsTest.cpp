// What a control is told while its act's steps run: nothing before the
// delay, the step's waiting words after it, and nothing again once the step
// ends or the next begins, whichever thread the step begins on.
#include "platform/qt/StepWaits.h"

#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace vantry {
namespace stepWaitsTest {
namespace {

using namespace std::chrono_literals;

ToolStep step(std::string tool, std::string doing, bool behindPrompt = false) {
    ToolStep made;
    made.tool = std::move(tool);
    made.doing = std::move(doing);
    made.behindPrompt = behindPrompt;
    return made;
}

struct Told {
    std::string key;
    std::optional<std::string> words;
    friend bool operator==(const Told&, const Told&) = default;
};

struct StepWaitsTest : ::testing::Test {
    std::vector<Told> told;
    StepWaits waits{[this](const std::string& key, const std::optional<std::string>& words) { told.push_back({key, words}); },
                    300ms};
    void SetUp() override { test::ensureApp(); }
};

TEST_F(StepWaitsTest, AStepSaysItWaitsOnlyOnceItHasRunPastTheDelay) {
    struct Case {
        const char* name;
        std::chrono::milliseconds runs;
        std::vector<Told> expected;
    };
    const std::string words = "Waiting for pactl to mute the microphone\u2026";
    const Case cases[] = {
        {"ends well before", 0ms, {}},
        {"ends just before", 100ms, {}},
        {"runs past it", 700ms, {{"mic", words}, {"mic", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        waits.begin("mic", step("pactl", "mute the microphone"));
        QTest::qWait(static_cast<int>(c.runs.count()));
        EXPECT_EQ(waits.saying("mic"), c.expected.empty() ? std::nullopt : std::optional(words));
        waits.end("mic");
        QTest::qWait(450);  // a timer left running would speak now
        EXPECT_EQ(told, c.expected);
        EXPECT_FALSE(waits.saying("mic"));
    }
}

TEST_F(StepWaitsTest, TheNextStepTakesBackWhatTheLastSaidAndEachKeyHasItsOwn) {
    waits.begin("app", step("apt-get", "plan the removal of Fixture"));
    waits.begin("unit", step("systemctl", "turn on backup.service", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 2; }, 2'000));
    waits.begin("app", step("apt-get", "remove Fixture", true));
    EXPECT_EQ(told.back(), (Told{"app", std::nullopt}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 4; }, 2'000));
    EXPECT_EQ(told, (std::vector<Told>{
                        {"app", "Waiting for apt-get to plan the removal of Fixture\u2026"},
                        {"unit", "Waiting for the administrator prompt, then for systemctl to turn on backup.service\u2026"},
                        {"app", std::nullopt},
                        {"app", "Waiting for the administrator prompt, then for apt-get to remove Fixture\u2026"},
                    }));
    EXPECT_EQ(waits.saying("unit"),
              "Waiting for the administrator prompt, then for systemctl to turn on backup.service\u2026");
    // Ending one key leaves the other as it is.
    waits.end("app");
    EXPECT_FALSE(waits.saying("app"));
    EXPECT_TRUE(waits.saying("unit"));
}

TEST_F(StepWaitsTest, AHookCalledOnAnotherThreadIsHeardOnTheWatchersOwn) {
    auto hook = waits.hookFor("task");
    std::thread chain([&] { hook(step("tracker3", "erase the search index")); });
    chain.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return waits.saying("task").has_value(); }, 2'000));
    EXPECT_EQ(waits.saying("task"), "Waiting for tracker3 to erase the search index\u2026");
    // A hook that outlives its watcher reaches nothing.
    std::function<void(const ToolStep&)> late;
    {
        StepWaits gone([](const std::string&, const std::optional<std::string>&) { FAIL() << "a gone watcher spoke"; }, 10ms);
        late = gone.hookFor("task");
    }
    std::thread after([&] { late(step("tracker3", "erase the search index")); });
    after.join();
    QTest::qWait(50);
}

// A quick act's steps can reach the main thread after its end was told
// there (its result was in before the act awaited it): such a step says
// nothing, while the next act of the same key is heard again.
TEST_F(StepWaitsTest, AStepHeardAfterItsActEndedSaysNothing) {
    auto hook = waits.hookFor("usb");
    std::thread chain([&] {
        hook(step("udisksctl", "unmount Disk usb"));
        hook(step("udisksctl", "power off Disk usb"));
    });
    chain.join();  // both steps wait in the main thread's queue
    waits.end("usb");
    QTest::qWait(450);  // past the delay: a step heard late would speak now
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(waits.saying("usb"));

    auto next = waits.hookFor("usb");
    std::thread again([&] { next(step("udisksctl", "unmount Disk usb")); });
    again.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return waits.saying("usb").has_value(); }, 2'000));
    EXPECT_EQ(waits.saying("usb"), "Waiting for udisksctl to unmount Disk usb\u2026");
    // An older act's hook called late takes nothing from the act that runs now.
    std::thread stale([&] { hook(step("udisksctl", "power off Disk usb")); });
    stale.join();
    QTest::qWait(50);
    EXPECT_EQ(waits.saying("usb"), "Waiting for udisksctl to unmount Disk usb\u2026");
}

}  // namespace
}  // namespace stepWaitsTest
}  // namespace vantry
