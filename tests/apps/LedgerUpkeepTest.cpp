// The app ledger kept current after each installed-apps scan, and what the
// apps service publishes from it: indexes, departures, returns.
#include "apps/LedgerUpkeepFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace ledgerUpkeepTest {
namespace {

class LedgerUpkeepTest : public test::LedgerUpkeepFixture {};

TEST_F(LedgerUpkeepTest, EachScanRewritesOnlyWhatChangedAndLeavesSystemAppsOut) {
    const auto tool = app("/Applications/Tool.app", "org.Example.Tool", "1.0");
    const auto system = app("/Applications/Calculator.app", "org.system.calc", "1", /*system=*/true);
    scan({tool, system});
    auto first = record(tool.bundlePath);
    ASSERT_TRUE(first);
    EXPECT_FALSE(record(system.bundlePath)) << "system apps are not written down";
    EXPECT_EQ(first->appBytes, 4096);
    EXPECT_EQ(first->identity.bundleID, "org.Example.Tool");
    ASSERT_TRUE(first->iconPNG);
    EXPECT_EQ(artwork->made, std::vector<std::string>{tool.bundlePath});
    EXPECT_EQ(harness.apps.ledgerKeysByBundleID().at("org.example.tool"), tool.bundlePath);
    EXPECT_EQ(harness.apps.ledgerNamesToKeys().at("tool"), tool.bundlePath);
    EXPECT_EQ(artwork->remembered.at(tool.bundlePath), *first->iconPNG);

    // Unchanged: nothing drawn again, only seen later.
    scan({tool, system});
    auto second = record(tool.bundlePath);
    ASSERT_TRUE(second);
    EXPECT_EQ(artwork->made.size(), 1u);
    EXPECT_EQ(second->iconPNG, first->iconPNG);
    EXPECT_GE(second->lastSeen, first->lastSeen);
    EXPECT_EQ(second->firstSeen, first->firstSeen);

    // A new version is drawn and read again, keeping when it was first seen.
    scan({app(tool.bundlePath, "org.Example.Tool", "2.0"), system});
    auto third = record(tool.bundlePath);
    ASSERT_TRUE(third);
    EXPECT_EQ(artwork->made.size(), 2u);
    EXPECT_EQ(third->displayVersion, "2.0");
    EXPECT_NE(third->iconPNG, first->iconPNG);
    EXPECT_EQ(third->firstSeen, first->firstSeen);
}

TEST_F(LedgerUpkeepTest, ARunOfIconsEndsOnceAfterItsLastIconAndAScanThatDrawsNoneEndsNone) {
    const auto tool = app("/Applications/Tool.app", "org.Example.Tool", "1.0");
    const auto other = app("/Applications/Other.app", "org.Example.Other", "1.0");
    scan({tool, other});
    EXPECT_EQ(artwork->made.size(), 2u);
    EXPECT_EQ(artwork->finishedAfter, std::vector<std::size_t>{2});

    scan({tool, other});
    EXPECT_EQ(artwork->finishedAfter, std::vector<std::size_t>{2}) << "nothing was drawn";

    scan({app(tool.bundlePath, "org.Example.Tool", "2.0"), other});
    EXPECT_EQ(artwork->finishedAfter, (std::vector<std::size_t>{2, 3}));
}

TEST_F(LedgerUpkeepTest, AScanFindsDeparturesQuietlyAndTakesBackWhatWasSaidOfAnAppThatCameBack) {
    const auto tool = app("/Applications/Tool.app", leaving("tool"), "1.0");
    const auto other = app("/Applications/Other.app", leaving("other"), "1.0");
    scan({tool, other});
    scan({}, 2);
    EXPECT_EQ(harness.apps.departed().size(), 2u);
    EXPECT_EQ(harness.service().spokenLedger(), (std::set<std::string>{tool.bundlePath, other.bundlePath}))
        << "found gone by a scan: recorded as spoken about";
    EXPECT_TRUE(announcer.offers.empty());

    // The review is open over both when Tool comes back.
    harness.apps.setReviewIDs(std::set<std::string>{tool.bundlePath, other.bundlePath});
    scan({tool}, 1);
    ASSERT_EQ(harness.apps.departed().size(), 1u);
    EXPECT_EQ(harness.apps.departed()[0].bundlePath, other.bundlePath);
    ASSERT_EQ(announcer.withdrawn.size(), 1u);
    EXPECT_EQ(announcer.withdrawn[0], std::set<std::string>{tool.bundlePath});
    EXPECT_EQ(harness.apps.reviewIDs(), std::optional<std::set<std::string>>(std::set<std::string>{other.bundlePath}));
    // Other's answer holds: only Tool is installed again.
    EXPECT_EQ(harness.service().spokenLedger(), std::set<std::string>{other.bundlePath});

    // Other comes back as well: the review, now empty, closes, and nothing is answered.
    scan({tool, other});
    EXPECT_TRUE(harness.apps.departed().empty());
    EXPECT_TRUE(harness.service().spokenLedger().empty());
    EXPECT_FALSE(harness.apps.reviewIDs());
    EXPECT_TRUE(harness.apps.reviewSelection().appIDs.empty());
}

}  // namespace
}  // namespace ledgerUpkeepTest
}  // namespace vantry
