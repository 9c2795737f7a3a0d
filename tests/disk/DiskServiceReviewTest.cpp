#include "disk/DiskServiceFixture.h"

#include "disk/ScreenCapture.h"

namespace vantry {
namespace diskServiceReviewTest {
namespace {

using Phase = DiskScanState::Phase::Kind;
using test::candidate;

class DiskServiceReviewTest : public test::DiskServiceFixture {
protected:
    DiskServiceReviewTest() {
        scan().setSafeFiles(shareList(std::vector<EvidencedFile>{
            {candidate("/h/dl/a", 10, DiskCategoryID::downloads), EvidenceKind::inTrash},
            {candidate("/h/doc/b", 20, DiskCategoryID::documents), EvidenceKind::copyElsewhere},
            {candidate("/h/dl/c", 30, DiskCategoryID::downloads), EvidenceKind::alreadyInstalled},
            {candidate("/h/sys/quiet", 40, DiskCategoryID::systemData), EvidenceKind::quietCache},
            {candidate("/h/sys/mail", 50, DiskCategoryID::systemData), EvidenceKind::copyElsewhere},
        }));
        scan().setNeedsYouFiles(shareList(std::vector<ReviewFile>{{candidate("/h/only", 60), {}}}));
        DiskSelection before;
        before.paths = {"/h/earlier"};
        scan().setSelection(before);
    }

    std::set<std::string> selected() { return scan().selection().paths; }
};

TEST_F(DiskServiceReviewTest, EveryEntryPointSelectsItsFilesAndBuildsThePlan) {
    make().reviewCategories({DiskCategoryID::documents, DiskCategoryID::downloads});
    ASSERT_TRUE(scan().reviewPlan().has_value());
    EXPECT_EQ(selected(), (std::set<std::string>{"/h/doc/b", "/h/dl/a", "/h/dl/c"}));
    EXPECT_EQ(scan().reviewPlan()->canBeDeleted.size(), 3u);
    EXPECT_EQ(scan().selectionBeforeReview(), std::set<std::string>{"/h/earlier"});
    EXPECT_EQ(scan().reviewCategory(), std::nullopt);

    make().cancelReview();
    EXPECT_EQ(selected(), std::set<std::string>{"/h/earlier"});
    EXPECT_FALSE(scan().reviewPlan().has_value());

    make().reviewSystemData(SystemDataItem::quietCaches);
    EXPECT_EQ(selected(), std::set<std::string>{"/h/sys/quiet"});
    EXPECT_EQ(scan().reviewCategory(), DiskCategoryID::systemData);
    make().cancelReview();
    EXPECT_EQ(scan().reviewCategory(), std::nullopt);

    make().reviewSystemData(std::nullopt);
    EXPECT_EQ(selected(), (std::set<std::string>{"/h/sys/mail", "/h/sys/quiet"}));
    make().cancelReview();

    for (auto item : {SystemDataItem::sleepImage, SystemDataItem::swap, SystemDataItem::logs,
                      SystemDataItem::liveCaches, SystemDataItem::localSnapshots}) {
        make().reviewSystemData(item);
        EXPECT_FALSE(scan().reviewPlan().has_value()) << rawValue(item);
        EXPECT_EQ(selected(), std::set<std::string>{"/h/earlier"});
    }

    make().reviewNeedsYou();
    EXPECT_EQ(scan().reviewPlan()->needsYou.size(), 1u);
    make().cancelReview();

    make().reviewAllSafe();
    EXPECT_EQ(scan().reviewPlan()->canBeDeleted.size(), 5u);
}

TEST_F(DiskServiceReviewTest, KeptAndStructuralPathsNeverEnterAReview) {
    make().keepOutOfOffer({"/h/dl/a", "/h/dl/c", "/h/doc/b"});
    EXPECT_TRUE(scan().keptPaths().contains("/h/dl/a"));
    const auto before = scan().selection();
    make().beginReview({"/h/dl/a", "/h/dl/c"}, std::nullopt);
    EXPECT_EQ(scan().selection(), before);
    EXPECT_FALSE(scan().selectionBeforeReview().has_value());
    EXPECT_FALSE(scan().reviewPlan().has_value());

    // The top of a home folder is offered, and never selected.
    make().beginReview({Places::current().home(), "/h/sys/quiet"}, std::nullopt);
    EXPECT_EQ(selected(), std::set<std::string>{"/h/sys/quiet"});

    // None of the paths has a verdict: no review, the earlier selection is back.
    make().cancelReview();
    make().beginReview({"/h/nowhere"}, std::nullopt);
    EXPECT_FALSE(scan().reviewPlan().has_value());
    EXPECT_EQ(selected(), std::set<std::string>{"/h/earlier"});
}

TEST_F(DiskServiceReviewTest, AQuietCacheAgeChangedInABurstRescansOnceWithTheLastValue) {
    mounted = {test::volume("root", VolumeRole::startup)};
    make().refreshVolumes();
    ASSERT_TRUE(waitFor([&] { return scan().selectedVolumeID().has_value(); }));
    make().setCacheQuietDays(90);
    settle();
    EXPECT_TRUE(scanners.empty());
    make().setCacheQuietDays(30);
    make().setCacheQuietDays(60);
    ASSERT_TRUE(waitFor([&] { return !scanners.empty(); }));
    settle();
    ASSERT_EQ(scanners.size(), 1u);
    ASSERT_TRUE(waitFor([&] { return scanners[0]->started.load(); }));
    EXPECT_EQ(scanners[0]->quietAge, std::chrono::seconds(60 * 86'400));
    EXPECT_EQ(scan().phase().kind, Phase::scanning);
}

TEST_F(DiskServiceReviewTest, QuickLookVerdictsStepAndUndo) {
    DiskQuickLook look{FileReviewWalk({"/h/dl/a", "/h/dl/c", "/h/doc/b"}), DiskCategoryID::downloads};
    scan().setQuickLook(look);
    make().recordQuickLookVerdict(FileReviewWalk::Verdict::added);
    make().recordQuickLookVerdict(FileReviewWalk::Verdict::added);
    EXPECT_EQ(scan().quickLook()->walk.index, 2);
    EXPECT_TRUE(selected().contains("/h/dl/a"));
    EXPECT_TRUE(selected().contains("/h/dl/c"));

    // Undo restores the newest first and moves back to it.
    make().undoQuickLookVerdict();
    EXPECT_EQ(scan().quickLook()->walk.index, 1);
    EXPECT_FALSE(selected().contains("/h/dl/c"));
    EXPECT_TRUE(selected().contains("/h/dl/a"));

    make().stepQuickLook(-5);
    EXPECT_EQ(scan().quickLook()->walk.index, 0);
    make().stepQuickLook(5);
    EXPECT_EQ(scan().quickLook()->walk.index, 2);
    // On the last file a verdict stays there and is recorded again.
    make().recordQuickLookVerdict(FileReviewWalk::Verdict::added);
    make().recordQuickLookVerdict(FileReviewWalk::Verdict::kept);
    EXPECT_EQ(scan().quickLook()->walk.index, 2);
    EXPECT_EQ(scan().quickLook()->walk.history.size(), 3u);
    EXPECT_FALSE(selected().contains("/h/doc/b"));
    make().jumpQuickLook("/h/dl/c");
    EXPECT_EQ(scan().quickLook()->walk.index, 1);
    make().jumpQuickLook("/nowhere");
    EXPECT_EQ(scan().quickLook()->walk.index, 1);

    // Closing drops selected paths without a verdict in the walk's category.
    make().closeQuickLook();
    EXPECT_FALSE(scan().quickLook().has_value());
    EXPECT_EQ(selected(), std::set<std::string>{"/h/dl/a"});
    EXPECT_EQ(scan().reviewCategory(), DiskCategoryID::downloads);
}

class DiskServiceSavedScansTest : public test::DiskServiceFixture {};

TEST_F(DiskServiceSavedScansTest, TheBookLoadsOnceAndEveryChangeIsWritten) {
    Scan stored;
    stored.id = UUID::random();
    stored.name = "Stored";
    scanStore->stored.yours = {stored};
    make().loadScanBook();
    make().loadScanBook();
    ASSERT_TRUE(waitFor([&] { return !scan().scans().yours.empty(); }));
    settle();
    EXPECT_EQ(scan().scans().yours, std::vector<Scan>{stored});
    make().loadScanBook();
    settle();
    EXPECT_LE(scanStore->loads, 2);

    Scan suggestion;
    suggestion.id = UUID::random();
    suggestion.name = "Big old files";
    suggestion.origin = ScanOrigin::suggested;
    make().saveScan(suggestion);
    suggestion.name = "Renamed";
    make().saveScan(suggestion);
    ASSERT_EQ(scan().scans().yours.size(), 2u);
    EXPECT_EQ(scan().scans().yours[1].origin, ScanOrigin::user);
    EXPECT_EQ(scan().scans().yours[1].name, "Renamed");

    make().adjustScan(suggestion.id, ScanValue::bytes(5), ScanValue::bytes(1));
    make().adjustScan(suggestion.id, ScanValue::bytes(9), ScanValue::bytes(1));
    ASSERT_EQ(scan().scans().adjustments.size(), 1u);
    EXPECT_EQ(scan().scans().adjustments[0].value, ScanValue::bytes(9));
    make().adjustScan(suggestion.id, ScanValue::bytes(1), ScanValue::bytes(1));
    EXPECT_TRUE(scan().scans().adjustments.empty());

    make().waitForScanBookWrites();
    std::lock_guard lock(scanStore->mutex);
    ASSERT_EQ(scanStore->saves.size(), 5u);
    EXPECT_EQ(scanStore->saves.back(), scan().scans());
}

// A change made before the stored book was read goes on top of it: the
// scans saved in earlier launches are never written away.
TEST_F(DiskServiceSavedScansTest, AChangeBeforeTheStoredBookIsReadKeepsWhatWasStored) {
    struct Case {
        const char* when;
        bool loadFirst;  // the view asked for the book before the change
        bool adjust;     // the change is an adjustment, else a saved scan
    };
    for (const auto& each : std::vector<Case>{{"saved while the book loads", true, false},
                                              {"saved before anyone loaded it", false, false},
                                              {"adjusted while the book loads", true, true}}) {
        SCOPED_TRACE(each.when);
        service.reset();
        scan().setScans(ScanBook::empty());
        scanStore->saves.clear();
        Scan stored;
        stored.id = UUID::random();
        stored.name = "Stored";
        scanStore->stored.yours = {stored};
        scanStore->stored.adjustments = {{stored.id, ScanValue::bytes(3)}};
        Scan mine;
        mine.id = UUID::random();
        mine.name = "Mine";
        if (each.loadFirst) make().loadScanBook();
        if (each.adjust) {
            make().adjustScan(stored.id, ScanValue::bytes(7), ScanValue::bytes(1));
        } else {
            make().saveScan(mine);
        }
        ASSERT_TRUE(waitFor([&] { return !scan().scans().yours.empty(); }));
        settle();
        make().waitForScanBookWrites();
        ScanBook expected = scanStore->stored;
        if (each.adjust) {
            expected.adjust(stored.id, ScanValue::bytes(7));
        } else {
            expected.save(mine);
        }
        EXPECT_EQ(scan().scans(), expected);
        std::lock_guard lock(scanStore->mutex);
        ASSERT_FALSE(scanStore->saves.empty());
        EXPECT_EQ(scanStore->saves.back(), expected);
    }
}

class DiskServiceScreenshotsTest : public test::DiskServiceFixture {
protected:
    static ScreenCapture capture(const std::string& path, LastOpened opened) {
        ScreenCapture one;
        one.candidate = candidate(path, 10, DiskCategoryID::screenshots);
        one.candidate.created = Date(std::chrono::sys_days(std::chrono::year(2024) / 1 / 1));
        one.candidate.lastOpened = opened;
        return one;
    }
};

TEST_F(DiskServiceScreenshotsTest, TheActiveFinderPublishesAndAReplacedOneIsDropped) {
    nextScreenshotReports = {32, 64};
    nextScreenshots.captures = {capture("/h/Desktop/one.png", LastOpened::never())};
    make().surveyScreenshots(false);
    EXPECT_TRUE(scan().screenshotSurveyRunning());
    ASSERT_TRUE(waitFor([&] { return scan().screenshotsFound() == 64; }));
    // Not forced while one runs: nothing new.
    make().surveyScreenshots(false);
    EXPECT_EQ(finders.size(), 1u);

    // Forced: the first finder's survey disappears unseen.
    nextScreenshots.captures = {capture("/h/Desktop/two.png", LastOpened::never())};
    nextScreenshotReports = {};
    make().surveyScreenshots(true);
    EXPECT_EQ(scan().screenshotsFound(), 0);
    finders[0]->gate.open();
    settle();
    EXPECT_FALSE(scan().screenshots().has_value());
    finders[1]->gate.open();
    ASSERT_TRUE(waitFor([&] { return scan().screenshots().has_value(); }));
    EXPECT_EQ(scan().screenshots()->captures.front().candidate.path, "/h/Desktop/two.png");
    EXPECT_FALSE(scan().screenshotSurveyRunning());
    EXPECT_EQ(make().activeScreenshotFinder(), nullptr);

    // Done: not forced, nothing runs.
    make().surveyScreenshots(false);
    EXPECT_EQ(finders.size(), 2u);
}

TEST_F(DiskServiceScreenshotsTest, CancellingKeepsThePreviousSurvey) {
    ScreenCaptureSurvey earlier;
    earlier.captures = {capture("/h/Desktop/kept.png", LastOpened::never())};
    scan().setScreenshots(earlier);
    make().surveyScreenshots(true);
    make().cancelScreenshotSurvey();
    EXPECT_FALSE(scan().screenshotSurveyRunning());
    EXPECT_TRUE(finders[0]->cancelled);
    settle();
    EXPECT_EQ(scan().screenshots()->captures, earlier.captures);
}

TEST_F(DiskServiceScreenshotsTest, TheNeverOpenedCapturesJoinTheSelection) {
    const Date made = Date(std::chrono::sys_days(std::chrono::year(2024) / 1 / 1));
    ScreenCaptureSurvey survey;
    survey.captures = {capture("/h/Desktop/never.png", LastOpened::never()),
                       capture("/h/Desktop/glanced.png", LastOpened::at(made + std::chrono::seconds(30))),
                       capture("/h/Desktop/looked.png", LastOpened::at(made + std::chrono::hours(2)))};
    make().selectNeverOpenedScreenshots();
    EXPECT_TRUE(scan().selection().empty());
    scan().setScreenshots(survey);
    DiskSelection selection;
    selection.paths = {"/h/other"};
    scan().setSelection(selection);
    make().selectNeverOpenedScreenshots();
    EXPECT_EQ(scan().selection().paths,
              (std::set<std::string>{"/h/Desktop/glanced.png", "/h/Desktop/never.png", "/h/other"}));
}

}  // namespace
}  // namespace diskServiceReviewTest
}  // namespace vantry
