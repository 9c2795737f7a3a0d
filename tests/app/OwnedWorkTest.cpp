#include "base/services/OwnedWork.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vantry {
namespace ownedWorkTest {
namespace {

using namespace std::chrono_literals;

// What a service holds and its off-main work reads: the work is the last
// member, as in the services.
struct Owner {
    std::string name = "read";
    std::atomic<bool> started = false;
    // Outlives the owner: counts the reads that ended.
    std::shared_ptr<std::atomic<int>> ended = std::make_shared<std::atomic<int>>(0);
    OwnedWork work;

    // Reads the owner's name off the main thread after a pause long enough
    // for the owner to be ended meanwhile.
    QCoro::Task<std::string> read(QualityOfService qos, BackgroundLane& lane) {
        return work.run(
            qos,
            [this] {
                started = true;
                std::this_thread::sleep_for(150ms);
                std::string read = name;
                ++*ended;
                return read;
            },
            lane);
    }
};

void await(QCoro::Task<std::string> task, std::optional<std::string>& into) {
    [](QCoro::Task<std::string> task, std::optional<std::string>* into) -> QCoro::Task<> {
        *into = co_await task;
    }(std::move(task), &into);
}

class OwnedWorkTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    BackgroundLane lane{1, 1};
};

TEST_F(OwnedWorkTest, WhileItsOwnerLivesTheResultComesBack) {
    Owner owner;
    std::optional<std::string> answer;
    await(owner.read(QualityOfService::userInitiated, lane), answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
    EXPECT_EQ(*answer, "read");
    EXPECT_EQ(owner.work.running(), 0);
}

TEST_F(OwnedWorkTest, AnOwnerEndedWhileItsWorkRunsWaitsForItFirst) {
    for (QualityOfService qos : {QualityOfService::utility, QualityOfService::userInitiated}) {
        SCOPED_TRACE(static_cast<int>(qos));
        auto owner = std::make_unique<Owner>();
        const auto ended = owner->ended;
        std::optional<std::string> answer;
        await(owner->read(qos, lane), answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner->started.load(); }, 10'000));
        EXPECT_EQ(owner->work.running(), 1);
        EXPECT_EQ(ended->load(), 0);
        // The read still runs: the owner's end waits for it (the sanitizer
        // would report the name read after it was freed).
        owner.reset();
        EXPECT_EQ(ended->load(), 1);
        // What the read returned still reaches its coroutine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
        EXPECT_EQ(*answer, "read");
    }
}

TEST_F(OwnedWorkTest, WorkNotStartedWhenItsOwnerEndsIsDroppedWithAnEmptyResult) {
    struct Case {
        const char* what;
        QualityOfService qos;
    } cases[] = {
        {"utility work waiting for the lane's slot", QualityOfService::utility},
        {"user-initiated work queued behind a busy pool", QualityOfService::userInitiated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The one slot (or the pool's one thread) taken by work of another owner.
        Owner other;
        std::optional<std::string> otherAnswer;
        await(other.read(c.qos, lane), otherAnswer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.started.load(); }, 10'000));

        auto owner = std::make_unique<Owner>();
        const auto ended = owner->ended;
        std::optional<std::string> answer;
        await(owner->read(c.qos, lane), answer);
        EXPECT_FALSE(owner->started);
        owner.reset();

        ASSERT_TRUE(QTest::qWaitFor([&] { return otherAnswer.has_value() && answer.has_value(); }, 10'000));
        EXPECT_EQ(*otherAnswer, "read");
        EXPECT_EQ(*answer, "");
        EXPECT_EQ(ended->load(), 0);
        EXPECT_TRUE(lane.userInitiatedPool().waitForDone(10'000));
        EXPECT_EQ(lane.active(), 0);
    }
}

}  // namespace
}  // namespace ownedWorkTest
}  // namespace vantry
