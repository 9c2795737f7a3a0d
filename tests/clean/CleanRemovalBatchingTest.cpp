#include "clean/CleanRemovalBatching.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vantry {
namespace cleanRemovalBatchingTest {
namespace {

using Batching = CleanRemovalBatching;
using Target = PrivilegedRemoval::Target;
using Funnel = DisposalFunnel;

CleanFinding bareFinding(CleanTarget target, std::string path) {
    CleanFinding made;
    made.target = target;
    made.path = std::move(path);
    return made;
}

std::vector<std::string> pathsOf(const std::vector<CleanFinding>& findings) {
    std::vector<std::string> paths;
    for (const auto& item : findings) paths.push_back(item.path);
    return paths;
}

CleanDisposalOrder bareOrder(CleanTarget target, std::string path) {
    CleanDisposalOrder made;
    made.findingID = std::string(rawValue(target)) + ":" + path;
    made.target = target;
    made.request.path = std::move(path);
    return made;
}

Funnel::Disposal failedWithMeasuredBasis(int error) {
    return {Funnel::Failed{FileWriteError::fromErrno(error, "/x")}, 0, {}};
}

TEST(CleanRemovalBatchingTest, FindingsSplitByWhoRemovesThemInReviewOrder) {
    std::vector<CleanFinding> findings{bareFinding(CleanTarget::systemLogs, "a"), bareFinding(CleanTarget::appCaches, "b"),
                                       bareFinding(CleanTarget::systemCaches, "c"), bareFinding(CleanTarget::systemLogs, "d"),
                                       bareFinding(CleanTarget::rosettaCaches, "e"), bareFinding(CleanTarget::trash, "f")};
    auto [app, helper] = Batching::splitByPrivilege(findings);
    EXPECT_EQ(pathsOf(app), (std::vector<std::string>{"b", "f"}));
    EXPECT_EQ(pathsOf(helper), (std::vector<std::string>{"a", "c", "d", "e"}));

    auto batches = Batching::helperBatches(findings);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].first, Target::systemLogs);
    EXPECT_EQ(pathsOf(batches[0].second), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(batches[1].first, Target::systemCache);
    EXPECT_EQ(pathsOf(batches[1].second), std::vector<std::string>{"c"});
    EXPECT_EQ(batches[2].first, Target::rosettaCaches);

    EXPECT_EQ(Batching::helperTarget(CleanTarget::gpuShaderCaches), Target::gpuShaderCaches);
    EXPECT_EQ(Batching::helperTarget(CleanTarget::appCaches), std::nullopt);
    EXPECT_TRUE(Batching::helperBatches({bareFinding(CleanTarget::appCaches, "b")}).empty());
    auto empty = Batching::splitByPrivilege({});
    EXPECT_TRUE(empty.first.empty() && empty.second.empty());
}

TEST(CleanRemovalBatchingTest, OnlyTrashItemsRefusedForPermissionGoToTheHelper) {
    std::vector<CleanDisposalOrder> orders{bareOrder(CleanTarget::appCaches, "cache"),  bareOrder(CleanTarget::trash, "denied"),
                                           bareOrder(CleanTarget::trash, "busy"),       bareOrder(CleanTarget::trash, "refused"),
                                           bareOrder(CleanTarget::trash, "gone"),       bareOrder(CleanTarget::trash, "perm"),
                                           bareOrder(CleanTarget::trash, "unanswered")};
    std::vector<Funnel::Disposal> dispositions{failedWithMeasuredBasis(EACCES),
                                               failedWithMeasuredBasis(EACCES),
                                               failedWithMeasuredBasis(EBUSY),
                                               {Funnel::Refused{Funnel::Refusal::escapedItsRoot}, 0, {}},
                                               {Funnel::AlreadyGone{}, 0, {}},
                                               failedWithMeasuredBasis(EPERM)};
    auto retries = Batching::trashRetries(orders, dispositions);
    ASSERT_EQ(retries.size(), 2u);
    EXPECT_EQ(retries[0].first, Target::trashItem);
    EXPECT_EQ(retries[0].second.request.path, "denied");
    EXPECT_EQ(retries[1].second.request.path, "perm");

    std::vector<std::pair<Target, CleanDisposalOrder>> pairs{{Target::trashItem, orders[1]},
                                                             {Target::systemCache, orders[0]},
                                                             {Target::trashItem, orders[5]}};
    auto grouped = Batching::batchesByTarget(pairs);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0].first, Target::trashItem);
    ASSERT_EQ(grouped[0].second.size(), 2u);
    EXPECT_EQ(grouped[0].second[1].request.path, "perm");
    EXPECT_EQ(grouped[1].first, Target::systemCache);
    EXPECT_TRUE(Batching::batchesByTarget({}).empty());
    EXPECT_TRUE(Batching::trashRetries({}, dispositions).empty());
}

}  // namespace
}  // namespace cleanRemovalBatchingTest
}  // namespace vantry
