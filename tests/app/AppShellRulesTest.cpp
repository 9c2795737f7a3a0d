#include "app/AppIntentCatalog.h"
#include "app/AppURL.h"
#include "app/MenuCommands.h"
#include "app/QuitDeferral.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantry {
namespace appShellRulesTest {
namespace {

TEST(AppURLTest, OnlyTheTwoExactRoutesNameAWindow) {
    const std::pair<std::string_view, std::optional<VantryWindow>> cases[]{
        {"vantry://dashboard", VantryWindow::dashboard},
        {"vantry://buildaware", VantryWindow::buildAware},
        {"vantry://buildAware", std::nullopt},
        {"vantry://Dashboard", std::nullopt},
        {"VANTRY://dashboard", std::nullopt},
        {"vantry://dashboard/", std::nullopt},
        {"vantry://dashboard?x=1", std::nullopt},
        {"vantry://settings", std::nullopt},
        {"vantry://dashboard\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, window] : cases) EXPECT_EQ(AppURL::windowFor(address), window) << address;
    EXPECT_EQ(AppURL::addressFor(VantryWindow::buildAware), "vantry://buildaware");
    EXPECT_EQ(AppURL::addressFor(VantryWindow::dashboard), "vantry://dashboard");
    EXPECT_FALSE(AppURL::addressFor(VantryWindow::settings));
    EXPECT_EQ(AppURL::windowIdentifier(VantryWindow::buildAware), "buildAware");
}

TEST(AppURLTest, ASecondLaunchHandsOverAKnownRouteOrTheDashboard) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(AppURL::handOffAddress({}), "vantry://dashboard");
    EXPECT_EQ(AppURL::handOffAddress(Args{"--verbose", "vantry://buildaware"}), "vantry://buildaware");
    EXPECT_EQ(AppURL::handOffAddress(Args{"vantry://../../etc/passwd"}), "vantry://dashboard");
    EXPECT_EQ(AppURL::handOffAddress(Args{"VANTRY://evil", "vantry://buildaware"}), "vantry://dashboard");
    EXPECT_EQ(AppURL::handOffAddress(Args{"/home/me/file"}), "vantry://dashboard");
}

TEST(QuitDeferralTest, AQuitWaitsForTheLastBatch) {
    QuitDeferral deferral;
    EXPECT_EQ(deferral.requestQuit(), QuitDeferral::Reply::now);
    deferral.beginBatch();
    deferral.beginBatch();
    EXPECT_EQ(deferral.requestQuit(), QuitDeferral::Reply::later);
    EXPECT_EQ(deferral.requestQuit(), QuitDeferral::Reply::later);
    EXPECT_FALSE(deferral.endBatch());
    EXPECT_TRUE(deferral.quitHeld());
    deferral.beginBatch();  // a batch that begins meanwhile is waited for too
    EXPECT_FALSE(deferral.endBatch());
    EXPECT_TRUE(deferral.endBatch());
    EXPECT_FALSE(deferral.quitHeld());
    EXPECT_FALSE(deferral.endBatch());  // no batch, no quit: nothing to answer
    EXPECT_EQ(deferral.batchesInFlight(), 0);
}

TEST(QuitDeferralTest, ReleasingAHeldQuitLeavesTheBatchesCounted) {
    QuitDeferral deferral;
    EXPECT_FALSE(deferral.releaseHeldQuit());
    deferral.beginBatch();
    deferral.requestQuit();
    EXPECT_TRUE(deferral.releaseHeldQuit());
    EXPECT_FALSE(deferral.releaseHeldQuit());
    EXPECT_EQ(deferral.batchesInFlight(), 1);
    EXPECT_FALSE(deferral.endBatch());
}

TEST(GoMenuTest, TheFirstNinePagesTakeCtrlDigitsAndFlagsAddPagesAfterThem) {
    auto plain = goMenuItems({});
    ASSERT_EQ(plain.size(), 14u);
    const std::pair<DesktopSection, std::string_view> head[]{
        {DesktopSection::dashboard, "Overview"}, {DesktopSection::clean, "Clean"},
        {DesktopSection::disk, "Explore"},       {DesktopSection::apps, "Installed"},
        {DesktopSection::updates, "Updates"},    {DesktopSection::startup, "Opens at login"},
        {DesktopSection::leftovers, "Leftovers"}, {DesktopSection::browserProfiles, "Profiles"},
        {DesktopSection::browserExtensions, "Extensions"},
    };
    for (std::size_t index = 0; index < std::size(head); ++index) {
        EXPECT_EQ(plain[index].section, head[index].first);
        EXPECT_EQ(plain[index].title, head[index].second);
        EXPECT_EQ(plain[index].keys, "Ctrl+" + std::to_string(index + 1));
    }
    for (std::size_t index = 9; index < plain.size(); ++index) EXPECT_TRUE(plain[index].keys.empty());
    EXPECT_EQ(plain[13].section, DesktopSection::toolbox);

    auto flagged = goMenuItems({FeatureFlag::network, FeatureFlag::aiTab, FeatureFlag::developer});
    ASSERT_EQ(flagged.size(), 17u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 9, flagged.begin()));
    EXPECT_EQ(flagged[11].section, DesktopSection::network);  // after Running now
    EXPECT_EQ(flagged[15].section, DesktopSection::fleet);
    EXPECT_EQ(flagged[16].section, DesktopSection::developer);
    for (const auto& item : flagged) EXPECT_NE(item.keys, "Ctrl+0");
}

TEST(MenuRulesTest, ReviewNeedsAPathOrAnApprovedConcern) {
    EXPECT_FALSE(reviewSelectedFilesEnabled({}));
    EXPECT_TRUE(reviewSelectedFilesEnabled({{}, {"caches"}}));
    EXPECT_TRUE(reviewSelectedFilesEnabled({{"/tmp/a"}, {}}));
}

TEST(MenuRulesTest, SafeReclaimNeedsAPidAndATenthOfAGigabyte) {
    struct Case {
        double gb;
        std::vector<int> pids;
        bool offers;
    };
    const Case cases[]{{0.1, {42}, true},   {0.09, {42}, false}, {5, {}, false},
                       {NAN, {42}, false},  {1.6, {1, 2}, true}};
    for (const auto& c : cases) {
        Snapshot reading;
        reading.safeReclaimGB = c.gb;
        reading.safeReclaimPids = c.pids;
        EXPECT_EQ(offersSafeReclaim(reading), c.offers) << c.gb;
    }
}

TEST(IntentCatalogTest, TheFreeingDialogWordsTheAmountByTheByteRule) {
    EXPECT_EQ(freeingDialog(1.6), "Freeing about 1.6 GB of memory.");
    EXPECT_EQ(userMessage(VantryIntentError::appNotReady), "Vantry isn't ready yet \u2014 open it once and try again.");
}

}  // namespace
}  // namespace appShellRulesTest
}  // namespace vantry
