#include "DelegateHarness.h"

#include "app/services/AppIntents.h"
#include "model/services/MemoryState.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace appIntentsTest {
namespace {

// Awaits the intent into `outcome`. A coroutine of its own, not a lambda
// with captures: those live in the closure, gone before the intent ends.
QCoro::Task<> awaitInto(QCoro::Task<IntentOutcome> running, std::optional<IntentOutcome>* outcome) {
    *outcome = co_await running;
}

// Runs an intent to its end on the event loop.
IntentOutcome runIntent(QCoro::Task<IntentOutcome> task) {
    std::optional<IntentOutcome> outcome;
    auto done = awaitInto(std::move(task), &outcome);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10'000));
    return outcome.value_or(std::unexpected(VantryIntentError::appNotReady));
}

Snapshot readingOf(double safeGB, std::vector<int> pids) {
    Snapshot reading;
    reading.timestamp = std::chrono::system_clock::now();
    reading.safeReclaimGB = safeGB;
    reading.safeReclaimPids = std::move(pids);
    return reading;
}

TEST(AppIntentsTest, WithoutADelegateEveryIntentIsNotReady) {
    test::ensureApp();
    ASSERT_EQ(VantryAppDelegate::current(), nullptr);
    for (auto intent : {AppIntent::freeMemory, AppIntent::scanDisk, AppIntent::openStatusWindow}) {
        auto outcome = runIntent(VantryAppDelegate::performIntent(intent));
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), VantryIntentError::appNotReady);
    }
}

TEST(AppIntentsTest, FreeMemoryWaitsForTheFreshReadingThenFrees) {
    test::DelegateHarness harness;
    harness.attachWindows();
    auto& memory = harness.model().memory();
    memory.setSnapshot(readingOf(0, {}));
    // The fresh reading arrives a little after the forced refresh.
    harness.calls->onRefreshMemory = [&memory](bool force) {
        if (force) QTimer::singleShot(50, &memory, [&memory] { memory.setSnapshot(readingOf(1.6, {7, 8})); });
    };
    auto outcome = runIntent(VantryAppDelegate::performIntent(AppIntent::freeMemory));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->dialog, "Freeing about 1.6 GB of memory.");
    EXPECT_EQ(harness.callLog, (std::vector<std::string>{"memory.refresh(force)", "memory.refresh",
                                                         "monitoring.scanProcesses(userInitiated)", "devices.scan",
                                                         "memory.freeUpMemory"}));
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);
}

TEST(AppIntentsTest, FreeMemoryWithNothingSafeAnswersSoAndOpensNothing) {
    test::DelegateHarness harness;
    harness.attachWindows();
    harness.model().memory().setSnapshot(readingOf(0.05, {7}));
    QElapsedTimer clock;
    clock.start();
    auto outcome = runIntent(AppIntents::freeMemory(harness.delegate.get(), {3, std::chrono::milliseconds(50)}));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->dialog, "Nothing safe to reclaim right now \u2014 memory is flowing fine.");
    EXPECT_GE(clock.elapsed(), 140);  // no fresh reading came: every pass waited
    EXPECT_EQ(harness.application.count("window dashboard"), 0u);
    EXPECT_EQ(harness.callLog, std::vector<std::string>{"memory.refresh(force)"});
}

TEST(AppIntentsTest, ScanDiskSelectsTheDiskPageBeforeTheWindowOpens) {
    test::DelegateHarness harness;
    harness.attachWindows();
    DesktopSection shownWhenOpened = DesktopSection::dashboard;
    harness.calls->onRefreshMemory = [&](bool) { shownWhenOpened = harness.model().desktopSection(); };
    auto outcome = runIntent(VantryAppDelegate::performIntent(AppIntent::scanDisk));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->dialog);
    EXPECT_EQ(shownWhenOpened, DesktopSection::disk);
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);
    // The category scan starts once the window is open.
    EXPECT_EQ(harness.callLog.back(), "disk.scanCategories");
    EXPECT_EQ(harness.calls->count("disk.scanCategories"), 1u);

    auto status = runIntent(VantryAppDelegate::performIntent(AppIntent::openStatusWindow));
    ASSERT_TRUE(status);
    EXPECT_EQ(harness.application.count("window dashboard"), 2u);
}

}  // namespace
}  // namespace appIntentsTest
}  // namespace vantry
