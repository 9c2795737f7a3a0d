#include "base/BackgroundLaneLimit.h"
#include "ui/MotionAnimating.h"
#include "base/services/BackgroundLane.h"
#include "base/services/LaneDrain.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vantry {
namespace backgroundLaneTest {
namespace {

using namespace std::chrono_literals;

// Pumps the main thread's events until the condition holds (or a generous
// bound passes, which fails the test that waited).
bool pumpUntil(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Work that blocks until the test lets it go, noting when it starts.
class Gates {
public:
    explicit Gates(int count) : open_(count, false) {}
    // A step that failed leaves jobs at their gates, and the lane's pools
    // wait for them as the lane goes: they are let go, and off this object.
    ~Gates() {
        openAll();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return running_ == 0; });
    }
    void open(int job) {
        {
            std::lock_guard lock(mutex_);
            open_[job] = true;
        }
        changed_.notify_all();
    }
    void openAll() {
        for (std::size_t job = 0; job < open_.size(); ++job) open(static_cast<int>(job));
    }
    int run(int job) {
        {
            std::unique_lock lock(mutex_);
            started_.push_back(job);
            ++running_;
            peak_ = std::max(peak_, running_);
            changed_.wait(lock, [&] { return open_[job]; });
            --running_;
        }
        changed_.notify_all();
        return job * 10;
    }
    std::vector<int> started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int running() const {
        std::lock_guard lock(mutex_);
        return running_;
    }
    int peak() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> open_;
    std::vector<int> started_;
    int running_ = 0;
    int peak_ = 0;
};

class BackgroundLaneTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};

TEST_F(BackgroundLaneTest, TheLimitFollowsTheProcessorCount) {
    EXPECT_EQ(backgroundLaneLimit(8), 4);
    EXPECT_EQ(backgroundLaneLimit(10), 5);
    EXPECT_EQ(backgroundLaneLimit(12), 6);
    EXPECT_EQ(backgroundLaneLimit(16), 8);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(backgroundLaneLimit(n), 4) << n;
    EXPECT_EQ(userInitiatedSlots(1), 4);
    EXPECT_EQ(userInitiatedSlots(16), 16);
    EXPECT_EQ(BackgroundLane::shared().limit(),
              backgroundLaneLimit(static_cast<int>(std::thread::hardware_concurrency())));
    EXPECT_EQ(&BackgroundLane::shared(), &BackgroundLane::shared());
}

TEST_F(BackgroundLaneTest, UtilityWorkRunsFourAtATimeInArrivalOrder) {
    BackgroundLane lane(backgroundLaneLimit(8));
    Gates gates(6);
    std::vector<int> results;
    std::vector<QCoro::Task<void>> tasks;
    for (int job = 0; job < 6; ++job) {
        tasks.push_back([](BackgroundLane& lane, Gates& gates, std::vector<int>& results, int job) -> QCoro::Task<void> {
            auto work = runOffMain(QualityOfService::utility, [&gates, job] { return gates.run(job); }, lane);
            results.push_back(co_await work);
        }(lane, gates, results, job));
    }
    ASSERT_TRUE(pumpUntil([&] { return gates.running() == 4; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(gates.running(), 4);
    EXPECT_EQ(lane.active(), 4);
    EXPECT_EQ(lane.waiting(), 2u);

    gates.open(0);
    ASSERT_TRUE(pumpUntil([&] { return gates.started().size() == 5; }));
    EXPECT_EQ(gates.started().back(), 4);  // the fifth job, not the sixth
    EXPECT_EQ(lane.active(), 4);

    gates.open(1);
    ASSERT_TRUE(pumpUntil([&] { return gates.started().size() == 6; }));
    EXPECT_EQ(gates.started().back(), 5);

    gates.openAll();
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 6; }));
    EXPECT_EQ(gates.peak(), 4);
    EXPECT_EQ(lane.active(), 0);
    EXPECT_EQ(lane.waiting(), 0u);
    EXPECT_EQ(results.front(), 0);
}

// The threads of this process, as the kernel lists them.
std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(entry.path().filename());
    return ids;
}

// The threads listed now that were not among `before`. Threads that were
// there already are not counted either way: an earlier test's, its work
// done, may still be on its way out.
std::size_t threadsSince(const std::set<std::string>& before) {
    std::size_t added = 0;
    for (const auto& id : threadIds()) added += before.contains(id) ? 0 : 1;
    return added;
}

TEST_F(BackgroundLaneTest, ThreadsABurstStartedGoOnceTheyIdle) {
    BackgroundLane lane(4, 2);
    const std::set<std::string> before = threadIds();
    Gates gates(6);
    int finished = 0;
    std::vector<QCoro::Task<void>> tasks;
    for (int job = 0; job < 6; ++job) {
        const auto qos = job < 4 ? QualityOfService::utility : QualityOfService::userInitiated;
        tasks.push_back([](BackgroundLane& lane, Gates& gates, int& finished, int job,
                           QualityOfService qos) -> QCoro::Task<void> {
            auto work = runOffMain(qos, [&gates, job] { return gates.run(job); }, lane);
            co_await work;
            ++finished;
        }(lane, gates, finished, job, qos));
    }
    ASSERT_TRUE(pumpUntil([&] { return gates.running() == 6; }));
    EXPECT_GE(threadsSince(before), 6u);
    gates.openAll();
    ASSERT_TRUE(pumpUntil([&] { return finished == 6; }));
    // The app rests with the threads it had, not the burst's.
    EXPECT_TRUE(pumpUntil([&] { return threadsSince(before) == 0; })) << threadsSince(before) << " threads of the burst";
}

TEST_F(BackgroundLaneTest, OtherClassesAreNeverQueuedBehindTheLane) {
    BackgroundLane lane(4);
    Gates gates(5);
    std::vector<QCoro::Task<void>> tasks;
    int done = 0;
    for (int job = 0; job < 4; ++job) {
        tasks.push_back([](BackgroundLane& lane, Gates& gates, int job, int& done) -> QCoro::Task<void> {
            auto work = runOffMain(QualityOfService::utility, [&gates, job] { return gates.run(job); }, lane);
            co_await work;
            ++done;
        }(lane, gates, job, done));
    }
    ASSERT_TRUE(pumpUntil([&] { return gates.running() == 4; }));

    bool userInitiatedDone = false;
    Qt::HANDLE ranOn = nullptr;
    auto urgent = [](BackgroundLane& lane, bool& finished, Qt::HANDLE& ranOn) -> QCoro::Task<void> {
        auto work = runOffMain(
            QualityOfService::userInitiated, [&ranOn] { ranOn = QThread::currentThreadId(); return 7; }, lane);
        auto answer = co_await work;
        finished = answer == 7;
    }(lane, userInitiatedDone, ranOn);
    ASSERT_TRUE(pumpUntil([&] { return userInitiatedDone; }));
    EXPECT_NE(ranOn, QThread::currentThreadId());  // off the main thread
    EXPECT_EQ(lane.active(), 4);

    gates.openAll();
    ASSERT_TRUE(pumpUntil([&] { return done == 4; }));
}

TEST_F(BackgroundLaneTest, UserInitiatedWorkNeverWaitsBehindBlockedBackgroundWork) {
    BackgroundLane lane(2, userInitiatedSlots(1));
    // Every thread that background and default work may use is blocked, and
    // so is every utility slot.
    const int shared = QThreadPool::globalInstance()->maxThreadCount();
    Gates gates(shared + 2);
    std::vector<QCoro::Task<void>> tasks;
    int done = 0;
    for (int job = 0; job < shared + 2; ++job) {
        auto qos = job < 2 ? QualityOfService::utility
                           : (job % 2 ? QualityOfService::background : QualityOfService::defaultClass);
        tasks.push_back([](BackgroundLane& lane, Gates& gates, int job, QualityOfService qos, int& done) -> QCoro::Task<void> {
            auto work = runOffMain(qos, [&gates, job] { return gates.run(job); }, lane);
            co_await work;
            ++done;
        }(lane, gates, job, qos, done));
    }
    ASSERT_TRUE(pumpUntil([&] { return gates.running() == shared + 2; }));

    for (auto qos : {QualityOfService::userInitiated, QualityOfService::userInteractive}) {
        bool finished = false;
        auto urgent = [](BackgroundLane& lane, QualityOfService qos, bool& finished) -> QCoro::Task<void> {
            auto work = runOffMain(qos, [] { return 7; }, lane);
            finished = co_await work == 7;
        }(lane, qos, finished);
        EXPECT_TRUE(pumpUntil([&] { return finished; }));
    }

    gates.openAll();
    ASSERT_TRUE(pumpUntil([&] { return done == shared + 2; }));
}

TEST_F(BackgroundLaneTest, AReleasedSlotPassesToTheOldestWaiterOnly) {
    BackgroundLane lane(2);
    std::vector<int> order;
    auto holder = [](BackgroundLane& lane) -> QCoro::Task<void> {
        auto slot = lane.acquire();
        co_await slot;
    };
    auto waiter = [](BackgroundLane& lane, std::vector<int>& order, int id) -> QCoro::Task<void> {
        auto slot = lane.acquire();
        co_await slot;
        order.push_back(id);
    };
    auto first = holder(lane);
    auto second = holder(lane);
    EXPECT_EQ(lane.active(), 2);
    auto a = waiter(lane, order, 1);
    auto b = waiter(lane, order, 2);
    EXPECT_EQ(lane.waiting(), 2u);

    lane.release();
    ASSERT_TRUE(pumpUntil([&] { return !order.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(lane.active(), 2);
    EXPECT_EQ(lane.waiting(), 1u);

    lane.release();
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    lane.release();
    lane.release();
    EXPECT_EQ(lane.active(), 0);
}

TEST(LaneDrain, WaitsForAPoolRegisteredToBeDrained) {
    // Kept to the end of the process, as a registered pool must be.
    static auto* pool = new QThreadPool();
    static std::atomic<bool> registered = false;
    if (!registered.exchange(true)) drainAtExit(pool);
    static std::atomic<bool> ended;
    ended = false;
    pool->start([] {
        std::this_thread::sleep_for(300ms);
        ended = true;
    });
    EXPECT_TRUE(drainBackgroundWork(10'000));
    EXPECT_TRUE(ended);
}

TEST_F(BackgroundLaneTest, InstantMotionRunsTheBodyOnceBeforeReturning) {
    InstantMotion motion;
    MotionAnimating& seam = motion;
    int runs = 0;
    seam.animate(MotionKind::relaxed, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace backgroundLaneTest
}  // namespace vantry
