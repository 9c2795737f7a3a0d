#include "DiskHomeFixture.h"

#include "disk/views/DiskHomeTiles.h"

namespace vantry {
namespace diskHomeTest {
namespace {

using namespace diskhometest;

// MARK: The root table

TEST_F(DiskHomeFixture, TheRootShowsTheFirstScreenWhoseConditionHolds) {
    RemovalProgress running;
    running.total = 5;
    running.removed = 2;
    RemovalProgress allDealtWith = running;
    allDealtWith.failures = {"/a", "/b"};
    allDealtWith.removed = 3;
    RemovalProgress stopped = running;
    stopped.stopped = true;
    RemovalProgress someAlreadyGone = running;
    someAlreadyGone.removed = 3;
    someAlreadyGone.alreadyGone = {"/c", "/d"};

    using Kind = DiskScanState::Phase;
    const struct {
        const char* name;
        std::optional<RemovalProgress> removal;
        bool picker;
        Kind phase;
        bool ledger;
        DiskRootScreen expected;
    } cases[] = {
        {"a run under way", running, true, Kind::failed("x"), true, DiskRootScreen::removing},
        {"every item removed or failed", allDealtWith, false, Kind::ready(), true, DiskRootScreen::freed},
        {"stopped with items left", stopped, false, Kind::ready(), true, DiskRootScreen::freed},
        // Items found already gone finish a run too; it never hangs on "removing".
        {"the rest already gone", someAlreadyGone, false, Kind::ready(), true, DiskRootScreen::freed},
        {"the picker over a failure", std::nullopt, true, Kind::failed("x"), false, DiskRootScreen::picker},
        {"a failure", std::nullopt, false, Kind::failed("x"), true, DiskRootScreen::failed},
        {"idle", std::nullopt, false, Kind::idle(), true, DiskRootScreen::scan},
        {"scanning", std::nullopt, false, Kind::scanning(), true, DiskRootScreen::scan},
        {"ready", std::nullopt, false, Kind::ready(), true, DiskRootScreen::home},
        {"stopped", std::nullopt, false, Kind::stopped(), true, DiskRootScreen::home},
        {"ready without a ledger", std::nullopt, false, Kind::ready(), false, DiskRootScreen::scan},
    };
    for (const auto& c : cases) {
        DiskScanState state;
        state.setRemoval(c.removal);
        state.setShowingPicker(c.picker);
        state.setPhase(c.phase);
        if (c.ledger) state.setLedger(DiskLedger{});
        EXPECT_EQ(DiskSectionView::rootScreen(state), c.expected) << c.name;
    }
}

// MARK: The readout and its key

TEST_F(DiskHomeFixture, TheReadoutIsHeldUntilItsKeyChanges) {
    finishScan();
    DiskHomeView home(scan, {});
    EXPECT_EQ(home.readoutRuns(), 1);
    EXPECT_EQ(home.readout().offerableBytes, 6 * GB);

    // Outside the key: the held readout stays.
    scan.setLastScanned(std::chrono::system_clock::now() + 1h);
    scan.setHistory(CleanHistory{});
    EXPECT_EQ(home.readoutRuns(), 1);

    // A kept path moves the key: the sums shrink.
    scan.setKeptPaths({"/h/Downloads/a.dmg"});
    EXPECT_EQ(home.readoutRuns(), 2);
    EXPECT_EQ(home.readout().offerableBytes, 2 * GB);

    // A new scan with the same counts is a new list: worked out again.
    std::vector<FileCandidate> everything(scan.everything()->begin(), scan.everything()->end());
    everything[3].bytes = 1;
    scan.setEverything(shareCandidates(CandidateList(everything)));
    EXPECT_EQ(home.readoutRuns(), 3);
    EXPECT_EQ(home.readout(), DiskHomeView::computeReadout(scan));
}

TEST_F(DiskHomeFixture, TheTitleAndSubtitleFollowTheDiskAndTheScan) {
    EXPECT_EQ(DiskHomeView::subtitle(scan), "");
    finishScan();
    EXPECT_EQ(DiskHomeView::title(scan), "Work");
    EXPECT_TRUE(DiskHomeView::subtitle(scan).startsWith("500 GB \u00b7 last scanned "));
    scan.setLastScanned(std::nullopt);
    EXPECT_EQ(DiskHomeView::subtitle(scan), "500 GB");
    DiskScanState none;
    EXPECT_EQ(DiskHomeView::title(none), "Disk");
}

// MARK: The page

TEST_F(DiskHomeFixture, AComfortableDiskOffersWhatComesBackAndDisclosesWhatIsInIt) {
    finishScan();
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    DiskHomeView* home = page->home();
    ASSERT_TRUE(home);
    EXPECT_TRUE(test::findText(page.get(), "What you can get back"));
    EXPECT_FALSE(page->findChild<DiskRescueBanner*>());
    auto* review = page->findChild<PrimaryPillButton*>("reviewOffer");
    ASSERT_TRUE(review);
    EXPECT_EQ(review->text(), "Review 6 GB");
    test::click(review);
    EXPECT_EQ(calls.back(), "disk.reviewAllSafe");

    // "What's in it" opens and closes the recovery rows.
    ASSERT_TRUE(home->contentsCard());
    EXPECT_FALSE(home->contentsCard()->isVisible());
    test::click(home->contentsToggle());
    EXPECT_TRUE(home->contentsCard()->isVisible());
    EXPECT_TRUE(home->showingContents());
    test::click(home->contentsToggle());
    EXPECT_FALSE(home->contentsCard()->isVisible());

    // The sections, each only when it has something.
    EXPECT_TRUE(test::findText(page.get(), "What needs a look"));
    auto* decide = page->findChild<QAbstractButton*>("decideAbout");
    ASSERT_TRUE(decide);
    EXPECT_EQ(decide->text(), "Decide About 3 GB");
    test::click(decide);
    EXPECT_EQ(calls.back(), "disk.reviewNeedsYou");
    EXPECT_TRUE(test::findText(page.get(), "What only you can decide"));
    EXPECT_TRUE(test::findText(page.get(), "What Vantry can see"));

    // Everything offered kept: no pill, the hero stays; every concern kept: no button.
    scan.setKeptPaths({"/h/Downloads/a.dmg", "/h/Downloads/b.zip", "/h/Documents/thesis.pdf"});
    settle();
    EXPECT_FALSE(page->findChild<PrimaryPillButton*>("reviewOffer"));
    EXPECT_FALSE(page->findChild<QAbstractButton*>("decideAbout"));
    EXPECT_TRUE(test::findText(page.get(), "What needs a look"));
    EXPECT_TRUE(page->findChild<HeroReadout*>("homeHero"));
}

TEST_F(DiskHomeFixture, ADiskShortOfSpaceOpensWithTheRescue) {
    finishScan(GB / 2);
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    auto* banner = page->findChild<DiskRescueBanner*>();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->accessibleName().startsWith("This disk is out of space. 500 MB available. "));
    EXPECT_FALSE(test::findText(page.get(), "What you can get back"));
    auto* rescue = page->findChild<DiskHomeRescue*>();
    ASSERT_TRUE(rescue);
    ASSERT_EQ(rescue->recommendations().size(), 1u);
    EXPECT_TRUE(test::findText(page.get(), "Removing all 1 would leave 6.5 GB available"));
    test::click(rescue->reviewButton());
    EXPECT_EQ(calls.back(), "disk.reviewCategories downloads");
}

// A nearly full disk's banner names what the updates waiting here need, as
// the page is given it, and names no update when no size is known.
TEST_F(DiskHomeFixture, ANearlyFullDisksBannerNamesWhatTheUpdatesWaitingNeed) {
    finishScan(20 * GB);
    struct Case {
        std::optional<std::int64_t> waiting;
        QString says;
    };
    for (const Case& c : {Case{30 * GB, "The updates waiting here need about 30 GB to download, more than is left. Apps "
                                        "also have little room to work in."},
                          Case{8 * GB, "The updates waiting here need about 8 GB to download. Apps also have little "
                                       "room to work in."},
                          Case{std::nullopt, "Apps have little room to work in, and new files may not fit."}}) {
        SCOPED_TRACE(c.says.toStdString());
        auto page = std::make_unique<DiskSectionView>(scan, nullptr, [c] { return c.waiting; });
        show(page);
        auto* banner = page->findChild<DiskRescueBanner*>();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->accessibleName(), "This disk is nearly full. 20 GB available. " + c.says);
        EXPECT_TRUE(test::findText(page.get(), c.says));
    }
}

TEST_F(DiskHomeFixture, TheRescuePanelOffersTheFourBiggestThatApplyToTheDisk) {
    DiskLedger full = ledger(100 * GB, GB / 2);
    full.categories = {{DiskCategoryID::photos, 9 * GB, 1 * GB, 1},    {DiskCategoryID::downloads, 9 * GB, 5 * GB, 1},
                       {DiskCategoryID::trash, 9 * GB, 5 * GB, 1},     {DiskCategoryID::archives, 9 * GB, 3 * GB, 1},
                       {DiskCategoryID::documents, 9 * GB, 2 * GB, 1}, {DiskCategoryID::movies, 9 * GB, 0, 1}};
    scan.setLedger(full);
    // The startup disk: the four biggest, equal ones in ledger order.
    DiskHomeRescue startup(scan, full, {}, {});
    std::vector<DiskCategoryID> ids;
    for (const auto& totals : startup.recommendations()) ids.push_back(totals.id);
    EXPECT_EQ(ids, (std::vector{DiskCategoryID::downloads, DiskCategoryID::trash, DiskCategoryID::archives,
                                DiskCategoryID::documents}));
    // Another disk whose only recoverable bytes are photos: nothing to offer.
    scan.setSelectedVolumeID("x");
    DiskLedger photos = full;
    photos.categories = {{DiskCategoryID::photos, 9 * GB, 9 * GB, 1}};
    DiskHomeRescue other(scan, photos, {}, {});
    EXPECT_TRUE(other.recommendations().empty());
    EXPECT_TRUE(holdsText(&other, "Nothing here can be removed without losing something"));
}

TEST(DiskHomeWords, ThePileSentenceCountsPilesOnlyWhenThereAreSeveral) {
    test::ensureApp();
    EXPECT_EQ(pileSentence(1, 1), "1 file, all in one pile.");
    EXPECT_EQ(pileSentence(12, 1), "12 files, all in one pile.");
    // The files and the decisions they replace are one figure, written alike whatever the process's locale.
    EXPECT_EQ(pileSentence(1200, 3, "en_US").toStdString(), "1,200 files, sorted into 3 piles. 3 decisions instead of 1,200.");
    EXPECT_EQ(pileSentence(1200, 3, "de_DE").toStdString(), "1.200 files, sorted into 3 piles. 3 decisions instead of 1.200.");
}

TEST(DiskHomeWords, BrowseLooksThroughTheMeasuredSpaceLessTheApps) {
    DiskLedger made = ledger(500 * GB, 200 * GB);  // 300 used, 100 listed, 10 of them apps
    EXPECT_EQ(DiskHomeView::browseFigures(made), (std::pair<std::int64_t, std::int64_t>{90 * GB, 1212}));
    made.categories.pop_back();  // no apps: nothing taken off
    EXPECT_EQ(DiskHomeView::browseFigures(made), (std::pair<std::int64_t, std::int64_t>{90 * GB, 1212}));
    made.categories[0].totalBytes = 900 * GB;  // more listed than used
    EXPECT_EQ(DiskHomeView::browseFigures(made).first, 300 * GB);
    EXPECT_EQ(DiskHomeView::browseFigures(std::nullopt), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

// A measured place's row is read out with the figures it shows: its share
// when the row shows one, and no dangling phrase when the share is too small
// to show.
TEST(DiskHomeTiles, AMeasuredPlaceIsReadOutWithTheFiguresItShows) {
    test::ensureApp();
    for (const auto& [share, spoken] : std::vector<std::pair<double, QString>>{
             {0.25, QStringLiteral("25% of what Vantry measured")}, {0.004, QString()}}) {
        MeasuredPlace place;
        place.id = DiskCategoryID::documents;
        place.bytes = 4'400'000;
        place.share = share;
        std::unique_ptr<QWidget> row(measuredPlaceRow(place, {}));
        const QString name = row->accessibleName();
        EXPECT_TRUE(name.startsWith(QStringLiteral("Documents, "))) << name.toStdString();
        EXPECT_EQ(name.contains(QStringLiteral(" of what Vantry measured")), !spoken.isEmpty()) << name.toStdString();
        if (!spoken.isEmpty()) {
            EXPECT_TRUE(name.endsWith(QStringLiteral(", ") + spoken)) << name.toStdString();
        }
        EXPECT_FALSE(name.contains(QStringLiteral(",  "))) << name.toStdString();
    }
}

}  // namespace
}  // namespace diskHomeTest
}  // namespace vantry
