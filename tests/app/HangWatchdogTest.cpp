#include "app/HangSampler.h"
#include "app/HangThresholds.h"
#include "app/services/MainThreadWatchdog.h"
#include "platform/Log.h"
#include "platform/UptimeClock.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace vantry {
namespace hangWatchdogTest {
namespace {

using namespace std::chrono_literals;
using Action = HangSampler::Action;
using Ack = HangSampler::Acknowledgement;

constexpr std::uint64_t ms = 1'000'000;

TEST(HangSamplerTest, StandardThresholds) {
    auto standard = HangThresholds::standard();
    EXPECT_EQ(standard.sampleNanos, 250 * ms);
    EXPECT_EQ(standard.recordNanos, 2000 * ms);
    EXPECT_EQ(standard.reportableNanos, 5000 * ms);
    EXPECT_EQ(standard.severeNanos, 9000 * ms);
}

TEST(HangSamplerTest, ThresholdsNeverDecrease) {
    auto thresholds = HangThresholds::fromDurations(1s, 500ms, 3s, 2s);
    EXPECT_EQ(thresholds.sampleNanos, 1000 * ms);
    EXPECT_EQ(thresholds.recordNanos, 1000 * ms);
    EXPECT_EQ(thresholds.reportableNanos, 3000 * ms);
    EXPECT_EQ(thresholds.severeNanos, 3000 * ms);

    auto negative = HangThresholds::fromDurations(-1s, -1ns, 2s, -5s);
    EXPECT_EQ(negative.sampleNanos, 0u);
    EXPECT_EQ(negative.recordNanos, 0u);
    EXPECT_EQ(negative.reportableNanos, 2000 * ms);
    EXPECT_EQ(negative.severeNanos, 2000 * ms);
}

// Drives the sampler through a stall of `blocked` starting right after the
// first ping, the main thread answering the moment it is free.
struct StallRun {
    int records = 0;
    std::uint64_t lastRecorded = 0;
    int clears = 0;
    std::optional<std::uint64_t> report;
};

StallRun runStall(std::uint64_t blocked) {
    HangSampler sampler{HangThresholds::standard()};
    StallRun run;
    std::optional<Ack> ack;
    const std::uint64_t start = 1000 * ms;
    const std::uint64_t freeAt = start + 250 * ms + blocked;  // first ping posted at start+250ms
    for (std::uint64_t now = start + 250 * ms; now < freeAt + 2000 * ms; now += 250 * ms) {
        // The main thread runs the ping in flight once it is free.
        if (sampler.outstanding && now >= freeAt && (!ack || ack->token != sampler.outstanding->token)) {
            const std::uint64_t ranAt = std::max(freeAt, sampler.outstanding->postedAt + 1 * ms);
            if (ranAt <= now) ack = Ack{sampler.outstanding->token, ranAt};
        }
        Action action = sampler.tick(now, ack);
        if (action.recordStallNanos) {
            ++run.records;
            run.lastRecorded = *action.recordStallNanos;
        }
        if (action.clearMarker) ++run.clears;
        if (action.reportStallNanos) run.report = action.reportStallNanos;
    }
    return run;
}

TEST(HangSamplerTest, StallsAreRecordedFromTwoSecondsAndReportedFromFive) {
    auto short1500 = runStall(1500 * ms);
    EXPECT_EQ(short1500.records, 0);
    EXPECT_EQ(short1500.clears, 0);
    EXPECT_FALSE(short1500.report);

    auto three = runStall(3000 * ms);
    EXPECT_EQ(three.records, 4);  // at 2.0, 2.25, 2.5 and 2.75 s; answered by 3.0 s
    EXPECT_EQ(three.lastRecorded, 2750 * ms);
    EXPECT_EQ(three.clears, 1);
    EXPECT_FALSE(three.report);

    auto six = runStall(6000 * ms);
    EXPECT_EQ(six.clears, 1);
    ASSERT_TRUE(six.report);
    EXPECT_EQ(*six.report, 6000 * ms);  // from posting to running, not rounded to ticks
}

TEST(HangSamplerTest, OnlyTheOutstandingTokenCounts) {
    HangSampler sampler{HangThresholds::standard()};
    EXPECT_EQ(sampler.tick(0, std::nullopt), (Action{1, std::nullopt, false, std::nullopt}));
    // A stale acknowledgement of another token is no answer.
    EXPECT_EQ(sampler.tick(250 * ms, Ack{7, 100 * ms}), Action{});
    EXPECT_EQ(sampler.tick(2100 * ms, Ack{7, 100 * ms}), (Action{std::nullopt, 2100 * ms, false, std::nullopt}));
    // Answered before it was posted (clock skew between reads): latency 0.
    EXPECT_EQ(sampler.tick(2350 * ms, Ack{1, 0}), (Action{2, std::nullopt, true, std::nullopt}));
    EXPECT_EQ(sampler.nextToken, 3u);
}

// The real thing, with thresholds small enough for a test.
class MainThreadWatchdogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        Log::clearRecent();
    }

    static HangThresholds quick() { return HangThresholds::fromDurations(10ms, 60ms, 400ms, 5s); }

    std::unique_ptr<HangMarkerStore> marker(const std::string& version = "3.1") {
        auto store = HangMarkerStore::open(folder.path(), version);
        EXPECT_TRUE(store.has_value());
        return store ? std::move(*store) : nullptr;
    }

    std::string markerPath() const { return folder / "hang-marker.bin"; }
    std::uintmax_t markerSize() const { return std::filesystem::file_size(markerPath()); }

    static void pump(std::chrono::milliseconds span) {
        auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(1ms);
        }
    }
    static void block(std::chrono::milliseconds span) { std::this_thread::sleep_for(span); }
    // Pumps until the condition holds; a loaded machine may take a while.
    template <typename Condition>
    static bool pumpUntil(Condition condition, std::chrono::milliseconds limit = 5000ms) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    static std::optional<HangReport> nextReport(MainThreadWatchdog& watchdog) {
        std::optional<HangReport> report;
        pumpUntil([&] { return (report = watchdog.reports()->tryNext()).has_value(); });
        return report;
    }

    static bool logged(std::string_view text) {
        for (const auto& record : Log::recent()) {
            if (record.category == "diagnostics" && record.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    test::TempFolder folder;
};

TEST_F(MainThreadWatchdogTest, AShortStallIsRecordedThenClearedButNotReported) {
    MainThreadWatchdog watchdog(quick(), nullptr, marker(), "3.1", nullptr);
    watchdog.start();
    pump(50ms);
    block(130ms);
    // Still stuck as far as the watchdog knows: the marker holds the stall.
    EXPECT_EQ(markerSize(), 384u);
    pump(60ms);
    EXPECT_EQ(markerSize(), 0u);
    EXPECT_FALSE(watchdog.reports()->tryNext().has_value());
    watchdog.stop();
}

TEST_F(MainThreadWatchdogTest, ALongStallIsReportedAsRecovered) {
    auto crumbs = std::make_shared<BreadcrumbRing>();
    MainThreadWatchdog watchdog(quick(), crumbs, marker(), "3.1", nullptr);
    watchdog.start();
    pump(50ms);
    crumbs->record(Breadcrumb::Kind::route, Breadcrumb::Subject::dashboard);
    block(600ms);
    auto report = nextReport(watchdog);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->outcome, HangReport::Outcome::recovered);
    // Measured from the ping, which may have been posted just after the block began.
    EXPECT_GE(report->stallNanos, 400 * ms);
    EXPECT_LT(report->stallNanos, 2000 * ms);
    EXPECT_EQ(report->appVersion, "3.1");
    ASSERT_EQ(report->breadcrumbs.size(), 1u);
    EXPECT_EQ(report->breadcrumbs[0].subject, Breadcrumb::Subject::dashboard);
    EXPECT_TRUE(logged("then recovered — Vantry"));
    EXPECT_EQ(markerSize(), 0u);
    watchdog.stop();
}

TEST_F(MainThreadWatchdogTest, AStallUnderCriticalMemoryIsLoggedAsSystemWide) {
    auto critical = [] { return SystemPressure{SystemPressure::MemoryLevel::critical, 0.9, 0.1, 3, 0}; };
    MainThreadWatchdog watchdog(quick(), nullptr, nullptr, "3.1", critical);  // and without a marker
    watchdog.start();
    pump(50ms);
    block(600ms);
    auto report = nextReport(watchdog);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->pressure.memory, SystemPressure::MemoryLevel::critical);
    EXPECT_TRUE(logged("then recovered — system-wide"));
    watchdog.stop();
}

TEST_F(MainThreadWatchdogTest, ARunThatDiesInAStallIsReportedAtTheNextStart) {
    {
        MainThreadWatchdog dying(quick(), nullptr, marker("3.0"), "3.0", nullptr);
        dying.start();
        pump(50ms);
        block(150ms);
        // Released while the main thread has not answered: the record stays.
    }
    ASSERT_EQ(markerSize(), 384u);

    MainThreadWatchdog next(quick(), nullptr, marker("3.1"), "3.1", nullptr);
    EXPECT_EQ(markerSize(), 0u);
    next.start();
    auto report = next.reports()->tryNext();  // published before the first tick
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->outcome, HangReport::Outcome::fatal);
    EXPECT_EQ(report->appVersion, "3.0");
    EXPECT_GE(report->stallNanos, 60 * ms);
    EXPECT_TRUE(logged("last run died during a hang of " + std::to_string(report->stallNanos / ms) + "ms"));
    next.stop();
}

TEST_F(MainThreadWatchdogTest, NothingCountsBeforeStartOrAfterStop) {
    MainThreadWatchdog watchdog(quick(), nullptr, marker(), "3.1", nullptr);
    block(300ms);  // busy before the watchdog started
    watchdog.start();
    watchdog.start();  // a second start changes nothing
    EXPECT_TRUE(watchdog.isRunning());
    pump(60ms);
    watchdog.stop();
    block(300ms);  // busy while stopped
    watchdog.start();
    pump(60ms);
    EXPECT_FALSE(watchdog.reports()->tryNext().has_value());
    EXPECT_EQ(markerSize(), 0u);
    EXPECT_TRUE(logged("main-thread watchdog started"));

    block(100ms);
    watchdog.stop();  // stopping mid-stall leaves the marker empty
    EXPECT_EQ(markerSize(), 0u);
    EXPECT_FALSE(watchdog.isRunning());
}

// Counts the queued calls the main thread runs (the watchdog's pings are the
// only ones in these tests) and the pressure readings taken.
struct MainThreadTraffic : QObject {
    int queuedCalls = 0;
    std::shared_ptr<std::atomic<int>> pressureReads = std::make_shared<std::atomic<int>>(0);
    MainThreadTraffic() { QCoreApplication::instance()->installEventFilter(this); }
    ~MainThreadTraffic() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) ++queuedCalls;
        return false;
    }
    MainThreadWatchdog::PressureSource pressure(SystemPressure reading = {}) const {
        return [reads = pressureReads, reading] {
            ++*reads;
            return reading;
        };
    }
};

// Runs the main thread's event loop for `span`, as the app does.
void runLoop(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(MainThreadWatchdogTest, AMainThreadWaitingForEventsIsNeitherWokenNorMeasured) {
    MainThreadTraffic traffic;
    // Every tick reads the clock: counting the reads counts the ticks.
    auto clockReads = std::make_shared<std::atomic<int>>(0);
    MainThreadWatchdog watchdog(quick(), nullptr, marker(), "3.1", traffic.pressure(), [clockReads] {
        ++*clockReads;
        return uptimeNanos();
    });
    watchdog.start();
    ASSERT_EQ(*traffic.pressureReads, 1);  // the reading at start
    runLoop(400ms);
    // Forty ticks' time: the first found the loop waiting, answered for it
    // and stopped ticking. One may meet the loop running its quit timer, and
    // ping it for real.
    EXPECT_LE(*clockReads, 12);
    EXPECT_LE(traffic.queuedCalls, 2);
    EXPECT_LE(*traffic.pressureReads, 3);
    EXPECT_FALSE(watchdog.reports()->tryNext().has_value());
    EXPECT_EQ(markerSize(), 0u);
    watchdog.stop();
}

TEST_F(MainThreadWatchdogTest, AHandlerThatStallsTheRunningLoopIsReportedWithItsPressure) {
    MainThreadTraffic traffic;
    const SystemPressure critical{SystemPressure::MemoryLevel::critical, 0.9, 0.1, 3, 0};
    MainThreadWatchdog watchdog(quick(), nullptr, marker(), "3.1", traffic.pressure(critical));
    watchdog.start();
    std::uintmax_t markerDuringStall = 0;
    QEventLoop loop;
    QTimer::singleShot(50ms, &loop, [&] {
        block(300ms);
        markerDuringStall = markerSize();
        block(300ms);
    });
    QTimer::singleShot(1000ms, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(markerDuringStall, 384u);
    auto report = nextReport(watchdog);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->outcome, HangReport::Outcome::recovered);
    EXPECT_GE(report->stallNanos, 400 * ms);
    EXPECT_LT(report->stallNanos, 2000 * ms);
    // The ping that went unanswered was a real one, with a reading of its own.
    EXPECT_GE(traffic.queuedCalls, 1);
    EXPECT_GE(*traffic.pressureReads, 2);
    EXPECT_EQ(report->pressure.memory, SystemPressure::MemoryLevel::critical);
    EXPECT_TRUE(logged("then recovered — system-wide"));
    EXPECT_EQ(markerSize(), 0u);
    watchdog.stop();
}

// What a consumer on the main thread read, and whether it saw the stream end.
struct Consumed {
    std::vector<std::uint64_t> stalls;
    bool ended = false;
};

QCoro::Task<void> consume(std::shared_ptr<HangReportStream> reports, Consumed& seen) {
    for (;;) {
        auto next = reports->next();
        auto report = co_await next;
        if (!report) break;
        seen.stalls.push_back(report->stallNanos);
    }
    seen.ended = true;
}

TEST_F(MainThreadWatchdogTest, TheStreamKeepsTheNewestEightAndEndsWithTheWatchdog) {
    auto stream = std::make_shared<HangReportStream>();
    for (std::uint64_t i = 1; i <= 10; ++i) stream->yield(HangReport{i});
    std::vector<std::uint64_t> read;
    while (auto report = stream->tryNext()) read.push_back(report->stallNanos);
    EXPECT_EQ(read, (std::vector<std::uint64_t>{3, 4, 5, 6, 7, 8, 9, 10}));

    // A consumer waiting on the main thread gets a report yielded from another
    // thread, then nothing once the watchdog is gone.
    std::optional<MainThreadWatchdog> watchdog;
    watchdog.emplace(quick(), nullptr, nullptr, "3.1", nullptr);
    auto reports = watchdog->reports();
    Consumed seen;
    auto task = consume(reports, seen);
    std::thread([reports] { reports->yield(HangReport{42}); }).join();
    pumpUntil([&] { return !seen.stalls.empty(); });
    EXPECT_EQ(seen.stalls, (std::vector<std::uint64_t>{42}));
    EXPECT_FALSE(seen.ended);
    watchdog.reset();
    // At quit the event loop has stopped: the consumer ends without it.
    EXPECT_TRUE(seen.ended);
    pumpUntil([&] { return seen.ended; });
    EXPECT_TRUE(seen.ended);
}

// A report yielded just before quit, its wake never run by the stopped loop:
// the consumer still reads it and ends with the watchdog, leaving no frame.
TEST_F(MainThreadWatchdogTest, AReportWhoseWakeNeverRunsStillEndsTheConsumerAtQuit) {
    std::optional<MainThreadWatchdog> watchdog;
    watchdog.emplace(quick(), nullptr, nullptr, "3.1", nullptr);
    auto reports = watchdog->reports();
    Consumed seen;
    auto task = consume(reports, seen);
    std::thread([reports] { reports->yield(HangReport{7}); }).join();
    watchdog.reset();
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.stalls, (std::vector<std::uint64_t>{7}));
    // The wake posted for the report finds nothing left to resume.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.stalls, (std::vector<std::uint64_t>{7}));
}

}  // namespace
}  // namespace hangWatchdogTest
}  // namespace vantry
