#include "apps/UninstallReview.h"
#include "apps/UninstallRun.h"
#include "apps/UninstallSelection.h"
#include "apps/UninstallFixtures.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace vantry {
namespace uninstallModelTest {
namespace {

using test::installedApp;

AttributedPath found(std::string path, std::int64_t bytes, AttributionEvidence evidence, bool privileged = false,
                     std::string domain = "Application Support") {
    return test::attributed(std::move(path), bytes, evidence, privileged, std::move(domain));
}

std::vector<std::string> paths(const std::vector<UninstallItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item.path);
    return result;
}

// MARK: - The review plan

TEST(UninstallReviewTest, ThePlanKeepsOneOfEachAppAndSortsItemsLargestFirstThenByPath) {
    const auto a = installedApp("/Applications/A.app", 500);
    const auto b = installedApp("/Applications/B.app", 70, true);
    std::map<std::string, AppFootprint> footprints;
    footprints[a.id].paths = {found("/b", 10, AttributionEvidence::bundleIDAnchored),
                              found("/c", 30, AttributionEvidence::normalizedName)};
    footprints[b.id].paths = {found("/a", 30, AttributionEvidence::teamID)};

    const auto plan = UninstallReviewPlan::build({a, b, a}, footprints, {}, DisposalPreference::trash, false, {b.id});
    ASSERT_EQ(plan.apps.size(), 2u);
    EXPECT_EQ(plan.apps[0].bundleBytes, 500);
    // A departed app has no bundle left and nothing to quit, whatever the record says.
    EXPECT_TRUE(plan.apps[1].isDeparted);
    EXPECT_EQ(plan.apps[1].bundleBytes, 0);
    EXPECT_FALSE(plan.apps[1].isRunning);
    EXPECT_EQ(paths(plan.items), (std::vector<std::string>{"/a", "/c", "/b"}));
    EXPECT_EQ(plan.bytesToFree(a.id), 510);
    EXPECT_EQ(plan.bytesToFree("/nowhere"), 0);

    const auto bare = UninstallReviewPlan::build({a}, {}, {}, DisposalPreference::trash, false, {});
    EXPECT_TRUE(bare.items.empty());
    EXPECT_EQ(bare.bytesToFree(a.id), 500);
}

// The review knows which apps leave through their package system as the
// run does, so its hero never promises the Trash for an app apt-get,
// flatpak or snap removes for good.
TEST(UninstallReviewTest, ThePlanSaysWhichAppsLeaveThroughTheirPackageSystem) {
    struct Case {
        AppOwner owner;
        std::string path;
        bool throughOwner;
    };
    const std::vector<Case> cases{
        {AppOwner::dpkg, "/usr/share/applications/vim.desktop", true},
        {AppOwner::flatpakUser, "/home/u/.local/share/flatpak/exports/share/applications/org.x.A.desktop", true},
        {AppOwner::flatpakSystem, "/var/lib/flatpak/exports/share/applications/org.x.B.desktop", true},
        {AppOwner::snap, "/var/lib/snapd/desktop/applications/c_c.desktop", true},
        {AppOwner::appImage, "/home/u/Applications/Tool.AppImage", false},
        {AppOwner::none, "/home/u/.local/share/applications/own.desktop", false},
    };
    for (const auto& c : cases) {
        auto app = installedApp(c.path);
        app.owner = c.owner;
        const auto plan = UninstallReviewPlan::build({app}, {}, {}, DisposalPreference::trash, false, {});
        ASSERT_EQ(plan.apps.size(), 1u);
        EXPECT_EQ(plan.apps[0].leavesThroughOwner, c.throughOwner) << c.path;
    }
}

TEST(UninstallReviewTest, EachHeldItemHasItsReason) {
    struct Case {
        AttributionEvidence evidence;
        bool privileged;
        bool helper;
        std::string domain;
        std::optional<ReviewReason> held;  // none: removable
    };
    const std::vector<Case> cases = {
        {AttributionEvidence::containerMetadata, false, false, "Container", std::nullopt},
        {AttributionEvidence::appPrivateName, false, false, "Cache", std::nullopt},
        {AttributionEvidence::bundleIDAnchored, true, true, "Library", std::nullopt},
        {AttributionEvidence::bundleIDAnchored, true, false, "Library", ReviewReason::needsHelper},
        {AttributionEvidence::normalizedName, true, false, "Library", ReviewReason::needsHelper},
        {AttributionEvidence::normalizedName, false, true, "Cache", ReviewReason::weakMatch},
        {AttributionEvidence::embeddedName, false, true, "Cache", ReviewReason::weakMatch},
        {AttributionEvidence::spotlightIndex, false, true, "Cache", ReviewReason::weakMatch},
        {AttributionEvidence::teamID, false, true, "Cache", ReviewReason::sharedWithKept},
        {AttributionEvidence::appGroup, false, true, "Cache", ReviewReason::sharedWithKept},
        // Where the helper never removes from: out of reach, never removable.
        {AttributionEvidence::bundleIDAnchored, true, true, "Receipts", ReviewReason::outOfReach},
    };
    for (const auto& test : cases) {
        const auto a = installedApp("/Applications/A.app");
        std::map<std::string, AppFootprint> footprints;
        footprints[a.id].paths = {found("/x", 1, test.evidence, test.privileged, test.domain)};
        const auto plan =
            UninstallReviewPlan::build({a}, footprints, {}, DisposalPreference::trash, test.helper, {}, {"Receipts"});
        ASSERT_EQ(plan.items.size(), 1u);
        const auto& item = plan.items[0];
        EXPECT_EQ(item.isRemovable(), !test.held) << static_cast<int>(test.evidence) << " " << test.domain;
        if (test.held) {
            EXPECT_EQ(item.reason(), *test.held) << static_cast<int>(test.evidence);
        }
        EXPECT_EQ(plan.removableItems().size() + plan.heldItems().size(), 1u);
    }
    EXPECT_EQ(explanation(ReviewReason::needsHelper, 1), "Turn on Vantry's helper in Settings to remove it.");
    EXPECT_EQ(explanation(ReviewReason::needsHelper, 3), "Turn on Vantry's helper in Settings to remove all 3.");
    EXPECT_EQ(explanation(ReviewReason::needsHelper, 0), "Turn on Vantry's helper in Settings to remove all 0.");
}

// A fixture home with real profiles: what the guard always keeps is shown
// held, with its sentence, whatever the evidence, and can never be chosen.
TEST(UninstallReviewTest, AFolderTheGuardKeepsIsShownKeptWithItsReasonAndNeverOffered) {
    test::TempFolder folder;
    Places::Sources sources;
    sources.home = folder.mkdir("homes/ada");
    sources.systemRoot = folder.mkdir("root");
    sources.uid = ::getuid();
    const std::string home = sources.home;
    for (const char* made : {".mozilla/firefox/x1.default", ".config/google-chrome/Default", ".cache/mozilla/firefox",
                             ".local/share/keyrings", ".config/org.example.Tool"})
        folder.mkdir(std::string("homes/ada/") + made);
    const Places places(sources);
    const auto funnel = DisposalFunnel::Context::forPlaces(places);
    struct Case {
        std::string path;
        AttributionEvidence evidence;
        std::optional<std::string> kept;  // the guard's sentence; none: not the guard's
    };
    const std::vector<Case> cases = {
        {home + "/.mozilla", AttributionEvidence::bundleIDAnchored, "It's .mozilla, which Vantry never removes"},
        {home + "/.mozilla/firefox/x1.default", AttributionEvidence::appPrivateName,
         "It's inside .mozilla, which Vantry never removes"},
        {home + "/.config/google-chrome", AttributionEvidence::normalizedName,
         "It's google-chrome, which Vantry never removes"},
        {home + "/.local/share/keyrings", AttributionEvidence::teamID, "It's keyrings, which Vantry never removes"},
        // The browser's cache outside its profile and an app's own settings still go.
        {home + "/.cache/mozilla/firefox", AttributionEvidence::appPrivateName, std::nullopt},
        {home + "/.config/org.example.Tool", AttributionEvidence::bundleIDAnchored, std::nullopt},
    };
    const auto a = installedApp("/usr/share/applications/firefox.desktop");
    std::map<std::string, AppFootprint> footprints;
    for (const auto& c : cases) footprints[a.id].paths.push_back(found(c.path, 10, c.evidence));
    const auto plan = UninstallReviewPlan::build({a}, footprints, {}, DisposalPreference::trash, true, {}, {},
                                                 guardReasonsOf(funnel));
    UninstallSelection selection;
    selection.selectAllApps(plan.apps);
    selection.seed(plan, {a.id});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto item = std::find_if(plan.items.begin(), plan.items.end(),
                                       [&](const UninstallItem& i) { return i.path == c.path; });
        ASSERT_NE(item, plan.items.end());
        EXPECT_EQ(item->guardReason, c.kept.value_or(""));
        if (!c.kept) continue;
        EXPECT_FALSE(item->isRemovable());
        EXPECT_EQ(item->reason(), ReviewReason::keptByGuard);
        EXPECT_FALSE(selection.paths.contains(c.path));
        // Neither a row's tick nor the group's takes it.
        selection.setPath(c.path, true, plan.items);
        selection.toggleReason(ReviewReason::keptByGuard, a.id, plan.items);
        EXPECT_FALSE(selection.paths.contains(c.path));
    }
    EXPECT_EQ(plan.heldItems(ReviewReason::keptByGuard, a.id).size(), 4u);
    EXPECT_EQ(plan.removableItems(a.id).size(), 2u);
}

TEST(UninstallReviewTest, ATilePinsAnAppByIdentifierOrElseByItsAddress) {
    auto a = installedApp("/Applications/Foo Bar.app");
    a.bundleId = "com.example.foo";
    struct Case {
        DockTileRef tile;
        bool pins;
    };
    const std::vector<Case> cases = {
        {{"COM.EXAMPLE.FOO", std::nullopt, std::nullopt}, true},
        // A differing identifier rules the tile out, whatever its address.
        {{"com.example.other", "file:///Applications/Foo%20Bar.app/", std::nullopt}, false},
        {{std::nullopt, "file:///Applications/Foo%20Bar.app/", std::nullopt}, true},
        {{"", "file://localhost/Applications/Foo%20Bar.app/", std::nullopt}, true},
        {{std::nullopt, "file:///Applications/Foo.app", std::nullopt}, false},
        {{std::nullopt, "relative/Foo%20Bar.app", std::nullopt}, false},
        {{std::nullopt, std::nullopt, "Foo Bar"}, false},
    };
    for (const auto& test : cases) {
        const auto plan = UninstallReviewPlan::build({a}, {}, {test.tile}, DisposalPreference::trash, false, {});
        EXPECT_EQ(plan.apps[0].isPinnedToDock, test.pins) << test.tile.urlString.value_or("-");
        EXPECT_EQ(pinnedDockTargets({a}, {test.tile}).size(), test.pins ? 1u : 0u);
    }
}

TEST(UninstallReviewTest, TheCommitIsWordedByWhatItDoes) {
    auto trash = [](std::string id, bool running = false) {
        return UninstallApp{id, id, 10, false, running, false, false};
    };
    const UninstallApp cask{"c", "c", 10, true, false, false, false};
    const UninstallApp gone{"g", "g", 0, false, false, false, true};
    struct Case {
        std::vector<UninstallApp> apps;
        DisposalPreference disposal;
        std::int64_t bytes;
        std::string label;
    };
    const std::vector<Case> cases = {
        {{trash("a", true), trash("b")}, DisposalPreference::trash, 0, "Quit and Move 2 Apps to Trash"},
        {{trash("a", true), trash("b"), cask}, DisposalPreference::trash, 0, "Quit and Uninstall 3 Apps"},
        {{trash("a")}, DisposalPreference::permanent, 0, "Delete 1 App Permanently"},
        {{}, DisposalPreference::trash, 0, "Uninstall 0 Apps"},
        {{gone}, DisposalPreference::permanent, 2048, "Hold to delete " + formatByteCount(2048) + " for good"},
        {{gone}, DisposalPreference::trash, 0, "Hold to move " + formatByteCount(0) + " to the Trash"},
    };
    for (const auto& test : cases) {
        const auto commit = UninstallCommit::make(test.apps, test.disposal, test.bytes);
        EXPECT_EQ(commit.holdLabel(), test.label);
    }
    EXPECT_FALSE(UninstallCommit::make({}, DisposalPreference::trash, 0).leftoversOnly);
    const auto leftovers = UninstallCommit::make({gone}, DisposalPreference::trash, 2048);
    EXPECT_EQ(leftovers.title(), "Move " + formatByteCount(2048) + " to the Trash");
    EXPECT_EQ(leftovers.phrase(), "move " + formatByteCount(2048) + " to the Trash");
}

TEST(UninstallReviewTest, ReviewedAppsAndReviewIDs) {
    const auto a = installedApp("/Applications/A.app");
    const auto b = installedApp("/Applications/B.app");
    AppLedgerRecord record;
    record.bundlePath = "/Applications/Gone.app";
    record.identity.displayName = "Gone";
    record.identity.bundleID = "com.example.gone";
    AppLedgerRecord twin = record;
    twin.bundlePath = a.id;  // a record for an app that is installed again

    const auto reviewed = reviewedApps({a, b}, {record, twin}, {b.id, record.bundlePath, a.id});
    ASSERT_EQ(reviewed.size(), 3u);
    EXPECT_EQ(reviewed[0].id, b.id);
    EXPECT_EQ(reviewed[1].name, "Gone");
    EXPECT_EQ(reviewed[1].bundleId, "com.example.gone");
    EXPECT_EQ(reviewed[1].appBytes, 0);
    EXPECT_EQ(reviewed[2].id, a.id);

    EXPECT_EQ(reviewIDsRemoving(std::nullopt, {"x"}), std::nullopt);
    EXPECT_EQ(reviewIDsRemoving(std::set<std::string>{"x"}, {}), std::set<std::string>{"x"});
    EXPECT_EQ(reviewIDsRemoving(std::set<std::string>{"x", "y"}, {"x"}), std::set<std::string>{"y"});
    EXPECT_EQ(reviewIDsRemoving(std::set<std::string>{"x"}, {"x"}), std::nullopt);
}

// MARK: - The run

TEST(UninstallRunTest, StagesAndCountsThroughARun) {
    UninstallRun run;
    run.blockedByAppManagement = true;
    run.begin({installedApp("/a"), installedApp("/b", 5, false, "b"), installedApp("/c")}, 900, 10'000, 4'000, DisposalPreference::trash);
    EXPECT_TRUE(run.isRunning);
    EXPECT_FALSE(run.blockedByAppManagement) << "an earlier refusal never speaks for a new run";
    EXPECT_EQ(run.order, (std::vector<std::string>{"/a", "/b", "/c"}));
    EXPECT_TRUE(run.processed[1].isCask);
    EXPECT_FALSE(run.workingAppID());

    run.stages["/a"] = UninstallStage::done("Moved to the Trash");
    run.stages["/b"] = UninstallStage::working("Removing the app…");
    EXPECT_EQ(run.workingAppID(), "/b");
    run.stages["/b"] = UninstallStage::failed("b is still open. Quit it and try again.");
    run.finish(0);
    EXPECT_FALSE(run.isRunning);
    EXPECT_FALSE(run.measuredFreeBytes) << "a measured 0 is not kept";
    EXPECT_EQ(run.stages["/c"], UninstallStage::failed(UninstallRun::kStoppedBeforeThisOne));
    EXPECT_EQ(run.failedCount(), 2);
    EXPECT_EQ(run.finishedCount(), 3);
    EXPECT_TRUE(run.isComplete());
    EXPECT_FALSE(run.workingAppID());
    run.processed.pop_back();  // a failed app without its record is named by its id
    EXPECT_EQ(run.failedNames(), (std::vector<std::string>{"b", "/c"}));
}

TEST(UninstallRunTest, TheDrivePictureByDisposal) {
    struct Case {
        DisposalPreference disposal;
        bool complete;
        std::optional<std::int64_t> measured;
        UninstallRun::DrivePicture picture;
    };
    // Capacity 1,000, 300 free at the start, 200 planned, 150 freed.
    const std::vector<Case> cases = {
        {DisposalPreference::trash, false, std::nullopt, {1000, 300, 200}},
        {DisposalPreference::trash, true, std::nullopt, {1000, 300, 150}},
        {DisposalPreference::trash, true, 320, {1000, 320, 150}},
        {DisposalPreference::permanent, false, std::nullopt, {1000, 450, 50}},
        {DisposalPreference::permanent, true, std::nullopt, {1000, 300, 150}},
        {DisposalPreference::permanent, true, 460, {1000, 310, 150}},
    };
    for (const auto& test : cases) {
        UninstallRun run;
        run.begin({installedApp("/a")}, 200, 1000, 300, test.disposal);
        run.freedBytes = 150;
        if (test.complete) {
            run.stages["/a"] = UninstallStage::done("Deleted");
            run.finish(test.measured);
        }
        EXPECT_EQ(run.drivePicture(), test.picture) << static_cast<int>(test.disposal) << test.complete;
    }
    EXPECT_EQ(UninstallRun{}.drivePicture(), (UninstallRun::DrivePicture{0, 0, 0}));

    // Once the run has read back where its bytes went, the bar shows that
    // reading, the one its sentences state: 160 in the Trash and 40 deleted
    // for good, although the plan's sizes added up to 150.
    struct ReadBack {
        DisposalPreference disposal;
        std::optional<std::int64_t> measured;
        std::int64_t trashed, gone;
        UninstallRun::DrivePicture picture;
    };
    const std::vector<ReadBack> readBacks = {
        {DisposalPreference::trash, std::nullopt, 160, 0, {1000, 300, 160}},
        {DisposalPreference::trash, 320, 160, 0, {1000, 320, 160}},
        // A package system's removal leaves for good whatever the choice.
        {DisposalPreference::trash, 340, 160, 40, {1000, 300, 200}},
        {DisposalPreference::permanent, std::nullopt, 0, 160, {1000, 300, 160}},
        {DisposalPreference::permanent, 460, 0, 160, {1000, 300, 160}},
    };
    for (const auto& test : readBacks) {
        UninstallRun run;
        run.begin({installedApp("/a")}, 200, 1000, 300, test.disposal);
        run.freedBytes = 150;
        if (test.trashed > 0) run.departed.addTrashed(test.trashed);
        if (test.gone > 0) run.departed.addGone(test.gone);
        run.stages["/a"] = UninstallStage::done("Deleted");
        run.finish(test.measured);
        EXPECT_EQ(run.drivePicture(), test.picture)
            << static_cast<int>(test.disposal) << " trashed " << test.trashed << " gone " << test.gone;
    }
}

TEST(UninstallRunTest, NamesOfCopiesInTheTrashAndChosenLeftovers) {
    struct Case {
        std::string name;
        std::string bundle;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"Foo.app", "/Applications/Foo.app/", true},   {"foo.APP", "/Applications/Foo.app", true},
        {"Foo 2.app", "/Applications/Foo.app", true},  {"Foo copy.app", "/Applications/Foo.app", true},
        {"Foobar.app", "/Applications/Foo.app", false}, {"Foo.zip", "/Applications/Foo.app", false},
        {"", "/Applications/Foo.app", false},
    };
    for (const auto& test : cases) EXPECT_EQ(nameMatchesBundle(test.name, test.bundle), test.matches) << test.name;

    const auto a = installedApp("/Applications/A.app");
    EXPECT_TRUE(chosenLeftoverPaths(a, {}).empty());
    EXPECT_EQ(chosenLeftoverPaths(a, {{a.id, {a.id, "/x", a.id}}}), std::vector<std::string>{"/x"});
}

// MARK: - The selection

class UninstallSelectionTest : public ::testing::Test {
protected:
    UninstallSelectionTest() {
        const auto a = installedApp("/A.app", 100);
        const auto b = installedApp("/B.app", 40);
        std::map<std::string, AppFootprint> footprints;
        footprints[a.id].paths = {found("/a/firm", 10, AttributionEvidence::bundleIDAnchored),
                                  found("/a/firm2", 20, AttributionEvidence::containerMetadata),
                                  found("/a/name", 5, AttributionEvidence::normalizedName),
                                  found("/a/name2", 6, AttributionEvidence::embeddedName)};
        footprints[b.id].paths = {found("/b/name", 7, AttributionEvidence::normalizedName)};
        plan = UninstallReviewPlan::build({a, b}, footprints, {}, DisposalPreference::trash, false, {});
    }
    UninstallReviewPlan plan;
};

TEST_F(UninstallSelectionTest, SeedingTicksTheFirmFilesOnceAndOnlyOfChosenApps) {
    UninstallSelection selection;
    selection.seed(plan, {});
    EXPECT_EQ(selection, UninstallSelection{});

    selection.selectAllApps({plan.apps[0]});
    selection.seed(plan, {"/A.app", "/B.app"});
    EXPECT_EQ(selection.paths, (std::set<std::string>{"/a/firm", "/a/firm2"}));
    EXPECT_EQ(selection.seededApps, (std::set<std::string>{"/A.app", "/B.app"}));
    EXPECT_EQ(selection.extentForApp("/A.app", plan.items), SelectionExtent::all);

    // The user's untick survives a later search.
    selection.setPath("/a/firm", false, plan.items);
    selection.seed(plan, {"/A.app"});
    EXPECT_EQ(selection.extentForApp("/A.app", plan.items), SelectionExtent::some);
    EXPECT_EQ(selection.selectedBytes(plan), 120);
    EXPECT_EQ(selection.keptBytes(plan.items), 10 + 5 + 6);
    EXPECT_EQ(selection.keptForApp("/A.app", plan.items), (UninstallSelection::Kept{3, 21}));
    EXPECT_EQ(selection.tickCounts("/A.app", plan.items), (UninstallSelection::TickCounts{1, 4}));
    EXPECT_EQ(selection.tickCounts("/B.app", plan.items), (UninstallSelection::TickCounts{0, 1}));
    EXPECT_EQ(selection.selectedBytesForApp("/B.app", plan), 0) << "an app not chosen adds nothing";
    EXPECT_EQ(selection.selectedPaths("/A.app", plan.items), std::vector<std::string>{"/a/firm2"});
}

TEST_F(UninstallSelectionTest, TicksFollowTheirApp) {
    UninstallSelection selection;
    // Not chosen: a tick is not taken.
    selection.setPath("/b/name", true, plan.items);
    EXPECT_TRUE(selection.paths.empty());
    // An app with nothing removable is wholly ticked when chosen.
    selection.setApp("/B.app", true, plan.items);
    EXPECT_TRUE(selection.paths.empty());
    EXPECT_EQ(selection.extentForApp("/B.app", plan.items), SelectionExtent::all);
    selection.setPath("/b/name", true, plan.items);
    selection.setPath("/nowhere", true, plan.items);
    EXPECT_EQ(selection.paths, std::set<std::string>{"/b/name"});
    // Deselecting unticks held files ticked by hand; choosing again ticks only the firm ones.
    selection.setApp("/B.app", false, plan.items);
    EXPECT_TRUE(selection.paths.empty());
    selection.setApp("/B.app", true, plan.items);
    EXPECT_TRUE(selection.paths.empty());
    EXPECT_EQ(selection.extentForApp("/Nowhere.app", plan.items), SelectionExtent::none);
}

TEST_F(UninstallSelectionTest, ToggleAReasonGroup) {
    UninstallSelection selection;
    selection.selectAll(plan);
    EXPECT_EQ(selection.extentForReason(ReviewReason::weakMatch, std::nullopt, plan.items), SelectionExtent::none);
    selection.setPath("/a/name", true, plan.items);
    EXPECT_EQ(selection.extentForReason(ReviewReason::weakMatch, std::nullopt, plan.items), SelectionExtent::some);
    selection.toggleReason(ReviewReason::weakMatch, std::nullopt, plan.items);
    EXPECT_EQ(selection.extentForReason(ReviewReason::weakMatch, std::nullopt, plan.items), SelectionExtent::all);
    EXPECT_EQ(selection.paths.size(), 5u);
    selection.toggleReason(ReviewReason::weakMatch, std::string("/A.app"), plan.items);
    EXPECT_EQ(selection.extentForReason(ReviewReason::weakMatch, std::string("/A.app"), plan.items),
              SelectionExtent::none);
    EXPECT_EQ(selection.extentForReason(ReviewReason::weakMatch, std::string("/B.app"), plan.items),
              SelectionExtent::all);
    const auto commit = selection.commit(plan);
    EXPECT_EQ(commit.appCount, 2);
    EXPECT_EQ(commit.leftoverBytes, 100 + 40 + 10 + 20 + 7);
}

}  // namespace
}  // namespace uninstallModelTest
}  // namespace vantry
