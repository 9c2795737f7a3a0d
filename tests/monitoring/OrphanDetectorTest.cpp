#include "ProcessFixtures.h"
#include "monitoring/OrphanDetector.h"

#include <gtest/gtest.h>

namespace vantry {
namespace orphanDetectorTest {
namespace {

using namespace std::chrono_literals;
using test::proc;
using test::snap;

// claude (agent, 100) → zsh (200, started by the agent) → vite (300)
std::vector<TrackedProcess> family() {
    return {proc(100, "claude", SpawnerKind::agent, "Claude Code"),
            proc(200, "zsh", SpawnerKind::shell, "zsh", {100}),
            proc(300, "node", SpawnerKind::tool, "node", {200, 100}, 1.5)};
}

TEST(OrphanDetectorTest, ADescendantIsReportedOnceTheScanAfterItsAgentAncestorWent) {
    OrphanDetector detector;
    std::vector<OrphanedProcess> orphans;
    EXPECT_TRUE(detector.detect(snap(family()), orphans).empty());
    EXPECT_TRUE(detector.detect(snap(family()), orphans).empty());
    ASSERT_EQ(detector.childToAgent().at(300).agentPid, 100);
    EXPECT_FALSE(detector.childToAgent().contains(100));  // the agent itself is never mapped

    Date at = std::chrono::system_clock::now() + 10s;
    auto after = family();
    after.erase(after.begin());  // the agent exited; zsh and node live on
    auto found = detector.detect(snap(after, at), orphans);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].pid, 200);
    EXPECT_EQ(found[1].pid, 300);
    EXPECT_EQ(found[1].orphanedBy, "Claude Code");
    EXPECT_EQ(found[1].agentPid, 100);
    EXPECT_EQ(found[1].orphanedAt, at);
    EXPECT_EQ(found[1].displayName, "node");
    EXPECT_DOUBLE_EQ(found[1].footprintGB, 1.5);
    EXPECT_EQ(orphans.size(), 2u);

    // The same snapshot again reports nothing new and keeps the list.
    EXPECT_TRUE(detector.detect(snap(after, at), orphans).empty());
    EXPECT_EQ(orphans.size(), 2u);

    // An ended orphan leaves the list and its id leaves announced.
    after.pop_back();
    detector.detect(snap(after), orphans);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].pid, 200);
    EXPECT_FALSE(detector.announced().contains(300));
}

TEST(OrphanDetectorTest, ChildrenThatEndWithTheirAncestorAndAgentsThemselvesAreNotReported) {
    OrphanDetector detector;
    std::vector<OrphanedProcess> orphans;
    auto procs = family();
    procs.push_back(proc(400, "codex", SpawnerKind::agent, "Codex", {100}));
    detector.detect(snap(procs), orphans);
    // Everything but the nested agent ended with the top agent.
    auto found = detector.detect(snap({proc(400, "codex", SpawnerKind::agent, "Codex", {100})}), orphans);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(orphans.empty());
}

TEST(OrphanDetectorTest, TheFirstAgentStartedAncestorInTheChainWins) {
    OrphanDetector detector;
    std::vector<OrphanedProcess> orphans;
    std::vector<TrackedProcess> procs = {proc(10, "aider", SpawnerKind::agent, "Aider"),
                                         proc(20, "claude", SpawnerKind::agent, "Claude Code", {10}),
                                         proc(30, "make", SpawnerKind::tool, "make", {20, 10})};
    detector.detect(snap(procs), orphans);
    EXPECT_EQ(detector.childToAgent().at(30).agentName, "Claude Code");
    auto found = detector.detect(snap({procs[0], procs[2]}), orphans);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].orphanedBy, "Claude Code");
    EXPECT_EQ(found[0].agentPid, 20);
}

TEST(OrphanDetectorTest, AnEmptyTableFindsNothingAndDropsTheList) {
    OrphanDetector detector;
    std::vector<OrphanedProcess> orphans;
    detector.detect(snap(family()), orphans);
    auto after = family();
    after.erase(after.begin());
    detector.detect(snap(after), orphans);
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_TRUE(detector.detect(snap({}), orphans).empty());
    EXPECT_TRUE(orphans.empty());
    EXPECT_TRUE(detector.announced().empty());
}

TEST(OrphanDetectorTest, APidTakenOverByAnotherProcessIsNeitherReportedNorKept) {
    OrphanDetector detector;
    std::vector<OrphanedProcess> orphans;
    detector.detect(snap(family()), orphans);
    auto reused = family();
    reused.erase(reused.begin());
    reused[1].startTime += 77;  // pid 300 now names a newer process
    auto found = detector.detect(snap(reused), orphans);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pid, 200);

    // A listed orphan whose pid is reused later drops out of the list.
    auto later = reused;
    later[0].startTime += 5;
    detector.detect(snap(later), orphans);
    EXPECT_TRUE(orphans.empty());
}

}  // namespace
}  // namespace orphanDetectorTest
}  // namespace vantry
