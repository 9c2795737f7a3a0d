#include "model/AIResidueReport.h"
#include "model/AppFootprint.h"
#include "model/BTMItem.h"

#include "platform/SystemRoot.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vantry {
namespace residueAndFootprintTest {
namespace {

constexpr std::int64_t GB = 1'000'000'000;

AIResidueItem residue(std::string id, AIResidueKind kind, AIResidueAction action, std::int64_t bytes) {
    return AIResidueItem{id, "tool", "/p/" + id, kind, action, bytes, "detail"};
}

TEST(AIResidueReportTest, ReclaimableItemsAndBytes) {
    AIResidueReport none{{residue("a", AIResidueKind::models, AIResidueAction::manage, 5 * GB),
                          residue("b", AIResidueKind::transcripts, AIResidueAction::archive, GB)},
                         {}};
    EXPECT_TRUE(none.reclaimableItems().empty());
    EXPECT_EQ(none.reclaimableBytes(), 0);

    AIResidueReport some{{residue("c1", AIResidueKind::caches, AIResidueAction::reclaim, 2 * GB),
                          residue("m", AIResidueKind::models, AIResidueAction::manage, 9 * GB),
                          residue("c2", AIResidueKind::caches, AIResidueAction::reclaim, 3)},
                         {}};
    auto items = some.reclaimableItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "c1");
    EXPECT_EQ(items[1].id, "c2");
    EXPECT_EQ(some.reclaimableBytes(), 2 * GB + 3);
}

TEST(AIResidueReportTest, LargerGroupsComeFirst) {
    AIResidueReport report{{residue("c1", AIResidueKind::caches, AIResidueAction::reclaim, GB),
                            residue("m1", AIResidueKind::models, AIResidueAction::manage, 4 * GB),
                            residue("c2", AIResidueKind::caches, AIResidueAction::reclaim, GB),
                            residue("m2", AIResidueKind::models, AIResidueAction::manage, 5 * GB),
                            residue("cfg", AIResidueKind::config, AIResidueAction::review, 10)},
                           {}};
    EXPECT_EQ(report.kindGroupOrder(),
              (std::vector{AIResidueKind::models, AIResidueKind::caches, AIResidueKind::config}));
    EXPECT_TRUE(AIResidueReport{}.kindGroupOrder().empty());
}

TEST(AIResidueReportTest, ItemsCompareAndHashOverEveryField) {
    AIResidueItem a = residue("a", AIResidueKind::caches, AIResidueAction::reclaim, 1);
    AIResidueItem b = a;
    b.detail = "other";
    EXPECT_NE(a, b);
    std::unordered_set<AIResidueItem> set{a, a, b};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(rawValue(AIResidueKind::appData), "appData");
    EXPECT_EQ(enumFromRaw<AIResidueAction>("archive"), AIResidueAction::archive);
}

TEST(BTMItemTest, SubtitleRules) {
    const std::string home = homeFolder();
    BTMItem item{.id = "1", .name = "Helper", .identifier = "com.example.helper"};
    EXPECT_EQ(item.subtitle(), "com.example.helper");
    item.developer = "(null)";
    EXPECT_EQ(item.subtitle(), "com.example.helper");
    item.developer = "";
    EXPECT_EQ(item.subtitle(), "com.example.helper");
    item.developer = "Example Corp";
    EXPECT_EQ(item.subtitle(), "Example Corp");
    item.plistPath = home + "/Library/LaunchAgents/com.example.helper.plist";
    EXPECT_EQ(item.subtitle(), "~/Library/LaunchAgents/com.example.helper.plist");
    item.appPath = "/Applications/Example.app";
    EXPECT_EQ(item.subtitle(), "/Applications/Example.app");
}

TEST(BTMItemTest, HomeAbbreviationMatchesWholeComponents) {
    EXPECT_EQ(abbreviatingHome("/home/ann/Apps/X.app", "/home/ann"), "~/Apps/X.app");
    EXPECT_EQ(abbreviatingHome("/home/ann", "/home/ann"), "~");
    EXPECT_EQ(abbreviatingHome("/home/anne/X.app", "/home/ann"), "/home/anne/X.app");
    EXPECT_EQ(abbreviatingHome("/Library/X", "/"), "/Library/X");
}

AttributedPath attributed(std::string path, AttributionEvidence evidence, bool privileged, std::int64_t bytes) {
    return AttributedPath{path, bytes, evidence, confidence(evidence), "com.example.app", "Cache", privileged};
}

TEST(AppFootprintTest, OnlyStrongUnprivilegedEvidenceIsRemovable) {
    AppFootprint footprint{"/Applications/Example.app",
                           FootprintIdentity{.displayName = "Example"},
                           {attributed("/c", AttributionEvidence::containerMetadata, false, 1),
                            attributed("/s", AttributionEvidence::spotlightIndex, false, 10),
                            attributed("/b", AttributionEvidence::bundleIDAnchored, false, 100),
                            attributed("/t", AttributionEvidence::teamID, false, 1000),
                            attributed("/bp", AttributionEvidence::bundleIDAnchored, true, 10000),
                            attributed("/g", AttributionEvidence::appGroup, false, 100000),
                            attributed("/e", AttributionEvidence::embeddedName, false, 1000000),
                            attributed("/a", AttributionEvidence::appPrivateName, false, 10000000),
                            attributed("/n", AttributionEvidence::normalizedName, false, 100000000)}};
    EXPECT_EQ(footprint.removablePaths(), (std::vector<std::string>{"/c", "/b", "/a"}));
    EXPECT_EQ(footprint.bytes(false), 111101111);
    EXPECT_EQ(footprint.bytes(true), 111111111);
    EXPECT_EQ(AppFootprint{}.bytes(true), 0);
}

TEST(AppFootprintTest, AttributedPathsCompareOverEveryField) {
    AttributedPath a = attributed("/x", AttributionEvidence::teamID, false, 5);
    AttributedPath b = a;
    b.requiresPrivilege = true;
    EXPECT_NE(a, b);
    EXPECT_EQ(std::hash<AttributedPath>()(a), std::hash<AttributedPath>()(AttributedPath(a)));
}

}  // namespace
}  // namespace residueAndFootprintTest
}  // namespace vantry
