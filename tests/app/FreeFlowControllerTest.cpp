#include "app/services/FreeFlowController.h"
#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "monitoring/services/FreeingState.h"
#include "overview/views/FreedView.h"
#include "platform/Log.h"
#include "ui/views/KitText.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantry {
namespace freeFlowControllerTest {
namespace {

// Drives the controller on a fake clock. The work is run by hand: the
// test decides when (on the fake clock) it returns.
class FreeFlowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDefaults::useTestSuite();
        Log::clearRecent();
        ASSERT_TRUE(folder.isValid());
        audit = std::make_shared<AuditLog>(folder.filePath("audit.jsonl").toStdString());
        timers = std::make_shared<test::FakeSchedulerTimers>();
        FreeFlowControllerParts parts;
        parts.audit = audit;
        parts.timers = timers;
        parts.clock = [this] { return timers->now(); };
        parts.runWork = [this](std::function<FreeOutcome()> work, std::function<void(FreeOutcome)> done) {
            ++started;
            pending = [work = std::move(work), done = std::move(done)] { done(work()); };
        };
        parts.freeNowText = [] { return std::string("3.1 GB"); };
        parts.freeCompleted = [this] { ++completed; };
        parts.refreshDiskSizes = [this] { ++diskRefreshes; };
        parts.healthNow = [this] { return health; };
        controller = std::make_unique<FreeFlowController>(model, std::move(parts));
    }

    // Starts a run whose work returns `outcome`.
    void start(FreeOutcome outcome, FreeKind kind = FreeKind::cache) {
        controller->run(kind, QStringLiteral("Checking memory\u2026"), [outcome] { return outcome; });
    }
    void workReturns() {
        ASSERT_TRUE(pending);
        auto finish = std::move(pending);
        pending = nullptr;
        finish();
    }
    std::vector<std::string> auditLines() const {
        std::ifstream in(audit->path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static FreeOutcome freed(double gb) { return {"Freed " + std::to_string(gb), "4 GB", "hold", "freed", gb}; }

    QTemporaryDir folder;
    VantryModel model;
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<test::FakeSchedulerTimers> timers;
    std::unique_ptr<FreeFlowController> controller;
    std::function<void()> pending;
    int started = 0;
    int completed = 0;
    int diskRefreshes = 0;
    std::optional<int> health;
};

TEST_F(FreeFlowControllerTest, FastWorkWaitsForTheFullRingAndShowsAt235Seconds) {
    start(freed(1.2));
    EXPECT_EQ(model.phase(), Phase::freeing);
    EXPECT_EQ(model.freeing().sub(), QStringLiteral("Checking memory\u2026"));
    timers->advance(0.5);
    workReturns();
    EXPECT_NEAR(model.freeing().progress(), FreeFlowController::ringProgress(0.5 / 2.2), 0.02);
    timers->advance(1.8);  // 2.3 s
    EXPECT_EQ(model.phase(), Phase::freeing);
    EXPECT_EQ(model.freeing().progress(), 1.0) << "the ring is full from 2.2 s";
    EXPECT_FALSE(controller->ringRunning()) << "the ring timer stops itself";
    timers->advance(0.06);  // 2.36 s
    EXPECT_EQ(model.phase(), Phase::freed);
    EXPECT_EQ(model.freeing().freedTitle().toStdString(), freed(1.2).title);
    EXPECT_EQ(model.freeing().freedMeasuredGB(), 1.2);
    EXPECT_EQ(model.freeing().freedFreeNow(), QStringLiteral("4 GB"));
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(auditLines().size(), 1u);
    EXPECT_NE(auditLines()[0].find("free-memory"), std::string::npos);
}

TEST_F(FreeFlowControllerTest, SlowWorkShowsTheMomentItReturns) {
    start(freed(0.8));
    timers->advance(4.0);
    EXPECT_EQ(model.phase(), Phase::freeing);
    workReturns();
    EXPECT_EQ(model.phase(), Phase::freed) << "not padded";
}

TEST_F(FreeFlowControllerTest, TheRingFollowsItsEaseInOutCurve) {
    struct Case {
        double t;
        double progress;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{0.25, 0.125}, Case{0.5, 0.5}, Case{0.75, 0.875},
                          Case{1, 1}, Case{3, 1}}) {
        EXPECT_DOUBLE_EQ(FreeFlowController::ringProgress(c.t), c.progress) << c.t;
    }
    start(freed(1));
    timers->advance(1.1);  // half way: 33 ticks of 1/30 s
    EXPECT_NEAR(model.freeing().progress(), 0.5, 0.04);
}

TEST_F(FreeFlowControllerTest, OnlyGainsAboveZeroOfACacheRunAreAudited) {
    struct Case {
        const char* what;
        FreeOutcome outcome;
        FreeKind kind;
        std::size_t records;
    };
    const std::vector<Case> cases{
        {"nothing gained", {"Already in good shape", "4 GB", "", "nothing", 0}, FreeKind::cache, 0},
        {"a tiny gain still counts", {"Memory is settling", "4 GB", "", "settling", 0.05}, FreeKind::cache, 1},
        {"a disk run is never audited here", freed(2), FreeKind::disk, 1},
    };
    for (const auto& c : cases) {
        model.setPhase(Phase::overview);
        start(c.outcome, c.kind);
        workReturns();
        timers->advance(3);
        EXPECT_EQ(model.phase(), Phase::freed) << c.what;
        EXPECT_EQ(auditLines().size(), c.records) << c.what;
    }
    EXPECT_EQ(diskRefreshes, 1) << "only the disk run asked for the sizes again";
}

TEST_F(FreeFlowControllerTest, WhatAFreeUpEndedIsNamedOnTheFreedScreenAndInTheRecord) {
    test::ensureApp();  // the freed screen is a widget
    // Free Up Memory ended a detached node server; the memory had not come
    // back by the time it was measured.
    FreeOutcome outcome{"Released idle leftovers", "4 GB", "", "released-idle-leftovers", 0};
    outcome.ended = {EndedProcess{"node devserver.js", 4242, 98765, 0.79}};
    start(outcome);
    workReturns();
    timers->advance(3);
    ASSERT_EQ(model.phase(), Phase::freed);
    ASSERT_EQ(model.freeing().freedEnded().size(), 1);
    EXPECT_TRUE(model.freeing().freedEnded()[0].startsWith(QStringLiteral("node devserver.js \u00b7 ")));
    // The screen over the main window names it.
    FreedView view(model.freeing(), FreedView::Inputs{}, FreedView::Actions{});
    auto* ended = view.findChild<KitText*>(QStringLiteral("endedLine"));
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->text().contains(QStringLiteral("node devserver.js"))) << ended->text().toStdString();
    // And the record, with the memory the server held though the free
    // figure had not moved yet: never 0 for what went.
    ASSERT_EQ(auditLines().size(), 1u);
    EXPECT_NE(auditLines()[0].find("node devserver.js (pid 4242, start 98765, 0.79 GB)"), std::string::npos)
        << auditLines()[0];
    EXPECT_NE(auditLines()[0].find("\"sizeGB\":0.79"), std::string::npos) << auditLines()[0];

    // Nothing ended: the screen says nothing of it.
    model.setPhase(Phase::overview);
    start(freed(1.0));
    workReturns();
    timers->advance(3);
    EXPECT_TRUE(model.freeing().freedEnded().isEmpty());
    FreedView quiet(model.freeing(), FreedView::Inputs{}, FreedView::Actions{});
    EXPECT_FALSE(quiet.findChild<KitText*>(QStringLiteral("endedLine")));
}

TEST_F(FreeFlowControllerTest, AnEmptyHoldIsKeptAsAnEmptyText) {
    FreeOutcome outcome = freed(1);
    outcome.hold.clear();
    start(outcome);
    workReturns();
    timers->advance(3);
    ASSERT_TRUE(model.freeing().freedHold().has_value());
    EXPECT_TRUE(model.freeing().freedHold()->isEmpty());
}

TEST_F(FreeFlowControllerTest, ASecondRunDuringARunIsIgnoredAndANewOneResetsTheRing) {
    start(freed(1));
    timers->advance(1);
    controller->run(FreeKind::cache, QStringLiteral("Other"), [] { return FreeOutcome{}; });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(model.freeing().sub(), QStringLiteral("Checking memory\u2026"));
    workReturns();
    timers->advance(2);
    ASSERT_EQ(model.phase(), Phase::freed);
    start(freed(2));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(model.phase(), Phase::freeing);
    EXPECT_EQ(model.freeing().progress(), 0.0);
    EXPECT_EQ(model.freeing().freedMeasuredGB(), 1.0) << "the last texts stay until the new outcome";
}

TEST_F(FreeFlowControllerTest, WorkThatNeverReturnsIsGivenUpAfterThirtySeconds) {
    start(freed(5));
    timers->advance(29.9);
    EXPECT_EQ(model.phase(), Phase::freeing);
    timers->advance(0.2);
    EXPECT_EQ(model.phase(), Phase::freed);
    EXPECT_EQ(model.freeing().freedMeasuredGB(), 0.0);
    EXPECT_FALSE(model.freeing().freedTitle().isEmpty());
    EXPECT_EQ(model.freeing().freedFreeNow(), QStringLiteral("3.1 GB"));
    EXPECT_TRUE(auditLines().empty());
    bool logged = false;
    for (const auto& record : Log::recent()) logged |= record.message.find("had not returned") != std::string::npos;
    EXPECT_TRUE(logged);
    // The late outcome changes nothing.
    workReturns();
    timers->advance(3);
    EXPECT_EQ(model.freeing().freedMeasuredGB(), 0.0);
    EXPECT_TRUE(auditLines().empty());
    EXPECT_EQ(completed, 1);
}

TEST_F(FreeFlowControllerTest, TheHealthChangeAfterAnEmptyingIsPublishedWhenItMoved) {
    controller->setPreActionHealth(70);
    EXPECT_EQ(controller->takePreActionHealth(), 70);
    EXPECT_EQ(controller->takePreActionHealth(), std::nullopt);
    health = 76;
    controller->reportHealthAfterAction(70);
    timers->advance(1.9);
    EXPECT_EQ(model.freeing().healthDelta(), 0);
    timers->advance(0.2);
    EXPECT_EQ(model.freeing().healthDelta(), 6);
}

// The controller's own runner, not the test's: a free-up's tools read what
// whoever made them holds, which goes right after the controller.
TEST_F(FreeFlowControllerTest, EndingTheControllerWhileItsWorkRunsWaitsForTheWork) {
    test::ensureApp();
    FreeFlowControllerParts parts;
    parts.timers = timers;
    parts.clock = [this] { return timers->now(); };
    auto own = std::make_unique<FreeFlowController>(model, std::move(parts));
    auto held = std::make_unique<double>(2.5);
    std::atomic<bool> started = false;
    auto ended = std::make_shared<std::atomic<int>>(0);
    own->run(FreeKind::cache, QStringLiteral("Checking memory\u2026"), [&started, ended, read = held.get()] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        FreeOutcome outcome = freed(*read);
        ++*ended;
        return outcome;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10'000));
    own.reset();
    EXPECT_EQ(ended->load(), 1);
    held.reset();
    QTest::qWait(50);
    EXPECT_EQ(model.freeing().freedMeasuredGB(), 0.0) << "an outcome reached a controller that was gone";
}

}  // namespace
}  // namespace freeFlowControllerTest
}  // namespace vantry
