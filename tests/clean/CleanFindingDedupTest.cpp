#include "clean/CleanFindingDedup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vantry {
namespace cleanFindingDedupTest {
namespace {

using enum CleanTarget;

CleanFinding found(CleanTarget target, std::string path, std::string name = "item") {
    return {target,      std::move(path), std::move(name), 1, CleanEvidence::of(CleanEvidence::Case::userChoice),
            std::nullopt};
}

std::vector<std::string> ids(const std::vector<CleanFinding>& findings) {
    std::vector<std::string> result;
    for (const auto& finding : findings) result.push_back(finding.id());
    return result;
}

// The survivors as a sorted list, to compare runs over different orders.
std::vector<std::string> survivorSet(const std::vector<CleanFinding>& findings) {
    auto result = ids(findings);
    std::sort(result.begin(), result.end());
    return result;
}

// The findings in `order`, resolved, as a sorted list of ids; also checks the
// survivors keep their input order.
std::vector<std::string> resolvedInOrder(const std::vector<CleanFinding>& findings,
                                         const std::vector<std::size_t>& order) {
    std::vector<CleanFinding> input;
    for (auto index : order) input.push_back(findings[index]);
    auto output = CleanFindingDedup::resolve(input);
    std::size_t cursor = 0;
    for (const auto& survivor : output) {
        while (cursor < input.size() && !(input[cursor] == survivor)) ++cursor;
        EXPECT_LT(cursor, input.size()) << "survivors left their input order";
        ++cursor;
    }
    return survivorSet(output);
}

// Every order of the findings leaves the same survivors, and those are `expected`.
void expectEveryOrderGives(const std::vector<CleanFinding>& findings, std::vector<std::string> expected) {
    std::sort(expected.begin(), expected.end());
    std::vector<std::size_t> order(findings.size());
    std::iota(order.begin(), order.end(), 0);
    do {
        EXPECT_EQ(resolvedInOrder(findings, order), expected) << "order " << ::testing::PrintToString(order);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(CleanFindingDedupTest, PrecedenceFollowsTheClaimOrder) {
    EXPECT_EQ(CleanFindingDedup::precedence(trash), 0);
    EXPECT_EQ(CleanFindingDedup::precedence(orphanedAppData), 17);
    EXPECT_EQ(CleanFindingDedup::precedence(appCaches), 19);
    EXPECT_EQ(CleanFindingDedup::precedence(largeOldFiles), 29);
    for (std::size_t rank = 0; rank < claimOrder().size(); ++rank) {
        EXPECT_EQ(CleanFindingDedup::precedence(claimOrder()[rank]), static_cast<int>(rank));
    }
}

TEST(CleanFindingDedupTest, SamePathKeepsTheStrongestTarget) {
    const std::string folder = "/Users/a/Library/Caches/com.gone.App";
    expectEveryOrderGives({found(appCaches, folder), found(orphanedAppData, folder)}, {"orphanedAppData:" + folder});
    expectEveryOrderGives({found(appCaches, "/x"), found(trash, "/x"), found(largeOldFiles, "/x")}, {"trash:/x"});

    // One target twice: the first stays.
    auto kept = CleanFindingDedup::resolvingSamePath({found(appLogs, "/l", "first"), found(appLogs, "/l", "second")});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].displayName, "first");

    // Paths are compared as written in this pass.
    EXPECT_EQ(CleanFindingDedup::resolvingSamePath({found(appCaches, "/a/b"), found(orphanedAppData, "/a//b/")}).size(),
              2u);
}

TEST(CleanFindingDedupTest, NestedFindingsGoUnlessATrashItemDisplacesTheFolder) {
    // Permanent inside permanent: the inner one goes.
    expectEveryOrderGives({found(devToolCaches, "/h/.gradle/caches"), found(appCaches, "/h/.gradle/caches/x")},
                          {"devToolCaches:/h/.gradle/caches"});
    // Anything inside a Trash-lane folder goes with it.
    expectEveryOrderGives({found(largeOldFiles, "/h/Documents/Old"), found(appCaches, "/h/Documents/Old/cache")},
                          {"largeOldFiles:/h/Documents/Old"});
    expectEveryOrderGives({found(largeOldFiles, "/h/Old"), found(appInstallers, "/h/Old/setup.dmg")},
                          {"largeOldFiles:/h/Old"});
    // A model headed for the Trash displaces the cache folder around it, and
    // a sibling inside that folder survives whatever the order.
    expectEveryOrderGives({found(aiToolCaches, "/h/.cache/hf"), found(downloadedAIModels, "/h/.cache/hf/models/m"),
                           found(appCaches, "/h/.cache/hf/tmp")},
                          {"downloadedAIModels:/h/.cache/hf/models/m", "appCaches:/h/.cache/hf/tmp"});
    // Two permanent folders around one Trash item are both displaced; what
    // only they covered stays in the review.
    expectEveryOrderGives({found(devToolCaches, "/x"), found(appCaches, "/x/a"), found(deviceFirmware, "/x/a/t.ipsw"),
                           found(appLogs, "/x/s")},
                          {"deviceFirmware:/x/a/t.ipsw", "appLogs:/x/s"});
    // A Trash folder holding a permanent folder holding a Trash item: the
    // outer Trash folder takes both.
    expectEveryOrderGives({found(largeOldFiles, "/t"), found(appCaches, "/t/p"), found(appInstallers, "/t/p/i.pkg")},
                          {"largeOldFiles:/t"});
}

TEST(CleanFindingDedupTest, WhatTakesNoPart) {
    // Report-only findings neither remove nor are removed.
    expectEveryOrderGives({found(purgeableSpace, "/"), found(appCaches, "/c"), found(appCaches, "/c/d")},
                          {"purgeableSpace:/", "appCaches:/c"});
    // Whole components: a prefix of the text is no enclosing folder.
    expectEveryOrderGives({found(appCaches, "/h/Caches"), found(appLogs, "/h/CachesOld")},
                          {"appCaches:/h/Caches", "appLogs:/h/CachesOld"});
    // The same folder spelled with extra separators is no ancestor of itself.
    expectEveryOrderGives({found(appCaches, "/a/b"), found(appCaches, "/a//b/")},
                          {"appCaches:/a/b", "appCaches:/a//b/"});

    const std::vector<CleanFinding> single{found(appCaches, "/a"), found(purgeableSpace, "/a/b")};
    EXPECT_EQ(CleanFindingDedup::resolvingNesting(single), single);
    EXPECT_TRUE(CleanFindingDedup::resolvingNesting({}).empty());
    EXPECT_EQ(CleanFindingDedup::removing({}, single), single);
    EXPECT_EQ(ids(CleanFindingDedup::removing({0, 7}, single)), (std::vector<std::string>{"purgeableSpace:/a/b"}));
}

// Random trees over a small set of folders: whatever the findings and their
// order, the survivors never enclose one another (so nothing is removed
// twice), no Trash-lane item lies inside a folder deleted outright, every
// dropped finding lies inside or around a survivor, and the order does not
// matter.
TEST(CleanFindingDedupTest, RandomTreesKeepTheGuarantees) {
    const std::vector<std::string> paths{"/r",     "/r/a",  "/r/a/b", "/r/a/b/c", "/r/a/d", "/r/e",
                                         "/r/e/f", "/r/ab", "/s",     "/s/t",     "/s/t/u", "/r/a/b/c/g"};
    const std::vector<CleanTarget> targets{appCaches,      devToolCaches,   largeOldFiles, downloadedAIModels,
                                           purgeableSpace, orphanedAppData, trash,         appInstallers};
    auto encloses = [](const std::string& outer, const std::string& inner) {
        return inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/';
    };
    std::mt19937 random(20);
    for (int round = 0; round < 400; ++round) {
        std::vector<CleanFinding> findings;
        const int count = 2 + static_cast<int>(random() % 6);
        for (int index = 0; index < count; ++index) {
            findings.push_back(found(targets[random() % targets.size()], paths[random() % paths.size()]));
        }
        auto survivors = CleanFindingDedup::resolve(findings);
        for (const auto& outer : survivors) {
            for (const auto& inner : survivors) {
                if (disposal(outer.target) == CleanDisposal::reportOnly ||
                    disposal(inner.target) == CleanDisposal::reportOnly) {
                    continue;
                }
                EXPECT_FALSE(encloses(outer.path, inner.path)) << outer.id() << " encloses " << inner.id();
            }
        }
        for (const auto& finding : findings) {
            bool related = std::any_of(survivors.begin(), survivors.end(), [&](const CleanFinding& survivor) {
                return survivor.path == finding.path || encloses(survivor.path, finding.path) ||
                       encloses(finding.path, survivor.path);
            });
            EXPECT_TRUE(related) << finding.id() << " vanished";
        }
        // The same-path pass may give a Trash-lane item's path to a stronger
        // permanent target; what is left after it must not be deleted outright.
        for (const auto& finding : CleanFindingDedup::resolvingSamePath(findings)) {
            if (disposal(finding.target) != CleanDisposal::trash) continue;
            for (const auto& survivor : survivors) {
                EXPECT_FALSE(disposal(survivor.target) == CleanDisposal::permanent &&
                             encloses(survivor.path, finding.path))
                    << finding.id() << " would be deleted outright with " << survivor.id();
            }
        }
        auto shuffled = findings;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        EXPECT_EQ(survivorSet(CleanFindingDedup::resolve(shuffled)), survivorSet(survivors));
    }
}

}  // namespace
}  // namespace cleanFindingDedupTest
}  // namespace vantry
