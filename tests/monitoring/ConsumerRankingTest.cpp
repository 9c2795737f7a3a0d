/*
 * Checks how ranked apps become consumer items: which pids of an app can be paused, which are
 * paused already, and what subtitle an item carries. The first tests hand rankings, suspended
 * pids, snapshot and user straight to ConsumerRanking::items, the subtitle test fills an Item by
 * hand, and the last goes through a ProcessState with the real user id. A ranking supplies only
 * pids; owner, spawner and start time come from the snapshot.
 */
#include "ProcessFixtures.h"
#include "monitoring/ConsumerRanking.h"
#include "monitoring/services/ConsumerItems.h"
#include "processes/services/ProcessState.h"
#include "support/TestEnvironment.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace vantry {
namespace consumerRankingTest {
namespace {

using test::proc;
using test::snap;

RankedApp ranked(std::string name, std::vector<std::int32_t> pids, std::int64_t idle = 0) {
    RankedApp app;
    app.bundlePath = "/Applications/" + name + ".app";
    app.name = name;
    // Read before pids is moved from below. The first pid stands for the app, so the order a test
    // lists its pids in matters.
    app.pid = pids.empty() ? 0 : pids.front();
    app.pids = std::move(pids);
    app.value = 2.5;
    app.footprintGB = 2.5;
    app.cpuPct = 12;
    app.idleSeconds = idle;
    return app;
}

constexpr uid_t kMe = 501;

TEST(ConsumerRankingTest, NoScanOrNoSnapshotGivesEmptyOrUnpausableItems) {
    EXPECT_TRUE(ConsumerRanking::items({}, {}, std::nullopt, kMe).empty());

    ProcessRankings rankings;
    rankings.topConsumers = {ranked("Safari", {40, 41}), ranked("Mail", {50})};
    // Pid 41 is passed as suspended, yet without a snapshot it counts as neither paused nor
    // pausable.
    auto items = ConsumerRanking::items(rankings, {41}, std::nullopt, kMe);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].app.name, "Safari");
    EXPECT_EQ(items[0].app.pids, (std::vector<std::int32_t>{40, 41}));
    EXPECT_DOUBLE_EQ(items[0].footprintGB, 2.5);
    for (const auto& item : items) {
        EXPECT_TRUE(item.pausablePids.empty());
        EXPECT_TRUE(item.pausedPids.empty());
    }
}

TEST(ConsumerRankingTest, PauseStateFollowsOwnerSpawnerAndRegistry) {
    auto mine = proc(40, "Safari");
    mine.uid = kMe;
    auto paused = proc(41, "WebContent");
    paused.uid = kMe;
    auto other = proc(42, "helper");
    other.uid = 0;
    auto daemonChild = proc(43, "mdworker", SpawnerKind::daemon);
    daemonChild.uid = kMe;
    auto toolChild = proc(44, "git", SpawnerKind::tool);
    toolChild.uid = kMe;
    auto init = proc(1, "launchd");
    init.uid = kMe;
    auto snapshot = snap({mine, paused, other, daemonChild, toolChild, init});

    ProcessRankings rankings;
    // Of these only 40 can be paused: 42 belongs to user 0, 43 and 44 were spawned by a daemon and
    // a tool, 41 is already suspended, 1 is refused although its owner matches, and 99 is not in
    // the snapshot.
    rankings.topConsumers = {ranked("Safari", {44, 43, 42, 41, 40, 1, 99}), ranked("Gone", {77})};
    auto items = ConsumerRanking::items(rankings, {41}, snapshot, kMe);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].pausablePids, (std::vector<std::int32_t>{40}));
    EXPECT_EQ(items[0].pausedPids, (std::vector<std::int32_t>{41}));
    // Every pid carries the start time the scan read; one it did not see has none.
    EXPECT_EQ(items[0].app.startTimes, (std::vector<std::uint64_t>{1044, 1043, 1042, 1041, 1040, 1001, 0}));
    EXPECT_EQ(items[0].app.token(), (ProcessToken{44, 1044}));
    EXPECT_EQ(items[1].app.tokens(), (std::vector<ProcessToken>{{77, 0}}));
    EXPECT_TRUE(items[1].pausablePids.empty());
    EXPECT_TRUE(items[1].pausedPids.empty());
}

TEST(ConsumerRankingTest, Subtitles) {
    struct Case { std::vector<std::int32_t> pids; std::int64_t idle; std::optional<std::string> want; };
    // Several pids win over idle time. Idle time shows from 60 seconds and rounds down: 3599 / 60
    // gives 59 m, 7300 / 3600 gives 2 h.
    Case cases[] = {
        {{1, 2}, 0, "2 processes"},   {{1, 2}, 7300, "2 processes"}, {{1}, 59, std::nullopt},
        {{1}, 60, "Idle 1 m"},        {{1}, 3599, "Idle 59 m"},       {{1}, 3600, "Idle 1 h"},
        {{1}, 7300, "Idle 2 h"},
    };
    for (const auto& c : cases) {
        ConsumerRanking::Item item;
        item.app.pids = c.pids;
        item.idleSeconds = c.idle;
        EXPECT_EQ(item.subtitle(), c.want) << c.idle;
    }
}

TEST(ConsumerRankingTest, ItemsOfTheProcessStateUseThisUser) {
    test::ensureApp();
    ProcessState state;
    EXPECT_TRUE(consumerItems(state).empty());
    auto mine = proc(40, "Safari");
    mine.uid = ::getuid();
    auto other = proc(41, "Helper");
    // consumerItems takes no user id, so a neighbouring id is enough to make 41 someone else's.
    other.uid = ::getuid() + 1;
    state.setSnapshot(snap({mine, other}));
    ProcessRankings rankings;
    rankings.topConsumers = {ranked("Safari", {40, 41})};
    state.setRankings(rankings);
    auto items = consumerItems(state);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].pausablePids, (std::vector<std::int32_t>{40}));
}

}  // namespace
}  // namespace consumerRankingTest
}  // namespace vantry
