// The apps service noticing apps that leave, over fakes of the folder
// watcher, the monotonic clock, the installed apps and the running set; the
// footprints of departed apps are hunted for real in the sandbox's home.
#include "apps/DepartureWatchFixture.h"
#include "model/StoredValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace departureWatchTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DepartureWatchTest : public ::testing::Test, public test::DepartureWatchSandbox {};

TEST_F(DepartureWatchTest, StartingReconcilesFirstThenWatchesAndStoppingDropsWhatWaits) {
    const std::string path = temp / "Applications/Tool.app";
    setInstalled({app(path, "org.example." + tag, "Toolmaker")});
    start();
    EXPECT_EQ(watcher->starts, 1);
    EXPECT_EQ(watcher->folders, (std::vector<std::string>{temp / "Applications", trash}));
    // The reconcile wrote the unknown app down before it can go.
    auto records = ledger->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].bundlePath, path);
    EXPECT_EQ(log.containing("Toolmaker is new here").size(), 1u);
    EXPECT_TRUE(harness.apps.ledgerRead());

    setInstalled({});
    deliver({path});
    EXPECT_TRUE(service().pendingDepartures().contains(path));
    ASSERT_TRUE(service().departureRecheckDelay());
    EXPECT_EQ(*service().departureRecheckDelay(), 20250ms);

    service().stopWatching();
    EXPECT_EQ(watcher->stops, 1);
    EXPECT_TRUE(service().pendingDepartures().empty());
    EXPECT_FALSE(service().departureRecheckDelay());
    // A delivery after the stop is not weighed.
    service().departuresChanged({path});
    EXPECT_FALSE(service().weighingDepartures());
}

TEST_F(DepartureWatchTest, AStopDuringASurveyDropsItsResultAndTheNextStartWeighsAgain) {
    const std::string path = temp / "Applications/Tool.app";
    setInstalled({app(path, "org.example." + tag, "Toolmaker")});
    start();
    setInstalled({});
    holdListing = true;
    watcher->deliver({path});
    ASSERT_TRUE(service().weighingDepartures());
    service().stopWatching();
    holdListing = false;
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
    EXPECT_TRUE(service().pendingDepartures().empty()) << "the stale survey weighed nothing";

    setInstalled({app(path, "org.example." + tag, "Toolmaker")});
    start();
    setInstalled({});
    deliver({path});  // weighed: the stale survey holds nothing back
    EXPECT_TRUE(service().pendingDepartures().contains(path));
}

// Each case starts from one app known and installed, then changes what is
// installed or running and delivers its path.
TEST_F(DepartureWatchTest, ADeliveryIsWeighedAppByApp) {
    struct Case {
        const char* name;
        std::function<void(DepartureWatchTest&, const std::string& path, const std::string& id)> change;
        bool pending;
        bool departed;
        const char* line;
        std::size_t exitsWatched = 0;
    };
    // Moved to the Trash under `name` by another program.
    auto trashedAs = [](std::string name) {
        return [name](DepartureWatchTest& t, const std::string&, const std::string&) {
            t.setInstalled({});
            t.watcher->deliver({t.trash + "/" + name});
            ASSERT_TRUE(t.settled());
        };
    };
    const std::vector<Case> cases{
        {"back at its path",
         [](DepartureWatchTest& t, const std::string& path, const std::string& id) {
             t.setInstalled({});
             t.deliver({path});
             t.setInstalled({t.app(path, id, "Toolmaker")});
         },
         false, false, "Toolmaker is back where it was"},
        {"moved, same identifier",
         [](DepartureWatchTest& t, const std::string&, const std::string& id) {
             t.setInstalled({t.app(t.temp / "Applications/Renamed.app", id, "Renamed")});
         },
         false, false, "Toolmaker moved to "},
        {"gone outside the Trash waits out the window",
         [](DepartureWatchTest& t, const std::string&, const std::string&) { t.setInstalled({}); }, true, false,
         "Toolmaker is gone \u2014 waiting for the window"},
        {"still running waits for it to stop",
         [](DepartureWatchTest& t, const std::string&, const std::string& id) {
             t.setInstalled({});
             std::lock_guard lock(t.mutex);
             // This process: its end is watched through a pidfd that never fires here.
             t.running[id] = {*currentProcessToken(::getpid())};
         },
         true, false, "Toolmaker is gone \u2014 waiting for it to stop running", 1},
        {"in the Trash is gone at once", trashedAs("Tool.app"), false, true, "Toolmaker is gone for good"},
        {"a copy's name in the Trash is gone at once", trashedAs("Tool copy 2.app"), false, true,
         "Toolmaker is gone for good"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DepartureWatchTest& t = *this;
        const std::string path = temp / ("Applications/" + std::to_string(++serial) + "/Tool.app");
        const std::string id = "org.example." + tag + std::to_string(serial);
        service().stopWatching();
        harness.apps.setDeparted({});
        {
            std::lock_guard lock(mutex);
            running.clear();
        }
        // An app that left nothing is forgotten once surveyed; these leave something.
        leaveBehind(id);
        setInstalled({app(path, id, "Toolmaker")});
        start();
        const auto before = log.containing(c.line).size();
        c.change(t, path, id);
        deliver({path});
        EXPECT_EQ(service().pendingDepartures().contains(path), c.pending);
        EXPECT_EQ(std::ranges::count(departedKeys(), path), c.departed ? 1 : 0);
        EXPECT_EQ(log.containing(c.line).size(), before + 1);
        EXPECT_EQ(service().watchedExits(), c.exitsWatched);
        // Only a departure that waits out its window has a timed recheck.
        EXPECT_EQ(service().departureRecheckDelay().has_value(), c.pending && c.exitsWatched == 0);
    }
}

TEST_F(DepartureWatchTest, AnAppBackAtItsPathIsHuntedAfreshNotFromWhileItWasAway) {
    const std::string path = temp / "Applications/Tool.app";
    const std::string id = "org.example." + tag;
    ASSERT_NO_FATAL_FAILURE(leaveOutsideTheTrash(path, id));
    ASSERT_TRUE(service().pendingDepartures().contains(path));
    // Hunted while it waits out its window.
    ASSERT_TRUE(harness.apps.footprints().contains(path));

    setInstalled({app(path, id, "Toolmaker")});
    deliver({path});
    EXPECT_FALSE(service().pendingDepartures().contains(path));
    EXPECT_FALSE(harness.apps.footprints().contains(path));
    EXPECT_FALSE(harness.apps.footprintScanning().contains(path));
}

TEST_F(DepartureWatchTest, AnAppGoneOutsideTheTrashIsOfferedOnceAfterItsWindow) {
    const std::string path = temp / "Applications/Tool.app";
    const std::string id = "org.example." + tag;
    ASSERT_NO_FATAL_FAILURE(leaveOutsideTheTrash(path, id));
    ASSERT_TRUE(service().pendingDepartures().contains(path));
    EXPECT_TRUE(announcer.offers.empty());

    // A quiet delivery inside the window changes nothing.
    advance(19s);
    deliver({});
    EXPECT_TRUE(service().pendingDepartures().contains(path));
    EXPECT_EQ(*service().departureRecheckDelay(), 1250ms);

    advance(2s);
    service().recheckPendingDepartures();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(service().pendingDepartures().empty());
    EXPECT_EQ(departedKeys(), std::vector<std::string>{path});
    ASSERT_EQ(announcer.offers.size(), 1u);
    const auto& offer = announcer.offers[0];
    ASSERT_EQ(offer.subjects.size(), 1u);
    EXPECT_EQ(offer.subjects[0].id, path);
    EXPECT_GE(offer.bytes, 5000);
    EXPECT_EQ(offer.title.rfind("Toolmaker left ", 0), 0u) << offer.title;
    // Offered, not answered: only an answer settles it.
    EXPECT_FALSE(service().spokenLedger().contains(path));
    ASSERT_NE(service().leftoversAnswers().find(path), nullptr);
    EXPECT_EQ(service().leftoversAnswers().find(path)->kind, LeftoversAnswerKind::offered);

    // Weighed again, it is already departed and already spoken about.
    deliver({});
    EXPECT_EQ(announcer.offers.size(), 1u);

    // It comes back: what was said is taken back.
    setInstalled({app(path, id, "Toolmaker")});
    deliver({path});
    EXPECT_TRUE(harness.apps.departed().empty());
    ASSERT_EQ(announcer.withdrawn.size(), 1u);
    EXPECT_EQ(announcer.withdrawn[0], std::set<std::string>{path});
    EXPECT_FALSE(service().spokenLedger().contains(path));
}

TEST_F(DepartureWatchTest, AppsFoundGoneAtLaunchAreRecordedQuietlyAndNeverAnnounced) {
    const std::string path = temp / "Applications/Gone.app";
    const std::string id = "org.example." + tag;
    leaveBehind(id);
    AppLedgerRecord record;
    record.bundlePath = path;
    record.identity.bundleID = id;
    record.identity.displayName = "Gonething";
    record.firstSeen = record.lastSeen = std::chrono::system_clock::now();
    ledger->upsert({record});

    start();
    EXPECT_EQ(departedKeys(), std::vector<std::string>{path});
    EXPECT_TRUE(harness.apps.footprints().contains(path)) << "surveyed all the same";
    EXPECT_TRUE(service().spokenLedger().contains(path));
    EXPECT_TRUE(announcer.offers.empty());
    EXPECT_FALSE(log.containing("saying nothing about Gonething \u2014 Vantry has already spoken").empty());

    // The scan upkeep finds it gone just as quietly.
    service().setSpokenLedger({});
    harness.apps.setDeparted({});
    service().refresh();
    ASSERT_TRUE(harness.waitFor([&] { return !harness.apps.scanning() && !harness.apps.departed().empty(); }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(service().spokenLedger().contains(path));
    EXPECT_TRUE(announcer.offers.empty());
}

TEST_F(DepartureWatchTest, AReconcileWaitsOutAnUninstallAndNoDeliveryIsWeighedBeforeIt) {
    const std::string path = temp / "Applications/Tool.app";
    setInstalled({app(path, "org.example." + tag, "Toolmaker")});
    UninstallRun run;
    run.isRunning = true;
    harness.apps.setUninstallRun(run);
    service().startWatching();
    watcher->deliver({path});
    QTest::qWait(50);
    EXPECT_TRUE(service().launchReconcileRunning());
    EXPECT_FALSE(service().weighingDepartures());
    EXPECT_TRUE(ledger->records().empty());
    EXPECT_EQ(log.containing("the launch reconcile has not run yet \u2014 an uninstall the reader started is still "
                             "running")
                  .size(),
              1u);

    harness.apps.setUninstallRun(UninstallRun{});
    ASSERT_TRUE(settled());
    EXPECT_EQ(log.containing("reconciled at launch").size(), 1u);
    ASSERT_EQ(ledger->records().size(), 1u);
    // The delivery held back during the reconcile was weighed after it: the app is there.
    EXPECT_TRUE(service().pendingDepartures().empty());
    EXPECT_TRUE(harness.apps.departed().empty());
}

// Two copies of one app (two AppImages, both named Foo) keep one folder,
// ~/.config/Foo, and a third app its own. What the copies left is one
// leftover, offered once when the last copy goes, and one answer settles it
// for both, this run and the next.
class SharedFolderTest : public DepartureWatchTest {
protected:
    SharedFolderTest() {
        made.push_back(Places::current().home() + "/.config/Foo");
        fs::create_directories(made.back());
        std::ofstream(made.back() + "/settings.ini") << std::string(37'000, 'f');
        leaveBehind(barID);
    }
    // The apps installed, as the scan lists them and the state holds them.
    void listed(std::vector<InstalledApp> apps) {
        setInstalled(apps);
        harness.apps.setInstalled(std::move(apps));
    }
    // Each copy moved to the Trash, seen going: gone at once.
    void trashed(const std::string& path, std::vector<InstalledApp> left) {
        setInstalled(std::move(left));
        deliver({trash + "/" + fs::path(path).filename().string()});
    }
    std::int64_t offeredBytes(std::size_t index) const { return announcer.offers.at(index).bytes; }

    std::string one = temp / "home/Applications/Foo-1.AppImage";
    std::string two = temp / "home/Applications/Foo-2.AppImage";
    std::string bar = temp / "home/Applications/Bar.AppImage";
    std::string barID = "org.example.bar" + tag;
    InstalledApp fooOne = app(one, "foo-1" + tag, "Foo");
    InstalledApp fooTwo = app(two, "foo-2" + tag, "Foo");
    InstalledApp barApp = app(bar, barID, "Bar");
};

TEST_F(SharedFolderTest, TheLastCopyOffersTheFolderOnceAndOneAnswerSettlesBoth) {
    listed({fooOne, fooTwo, barApp});
    start();
    trashed(one, {fooTwo, barApp});
    EXPECT_TRUE(announcer.offers.empty()) << "the other copy still keeps the folder";

    trashed(two, {barApp});
    ASSERT_EQ(announcer.offers.size(), 1u);
    EXPECT_EQ(announcer.offers[0].title.rfind("Foo left ", 0), 0u) << announcer.offers[0].title;
    EXPECT_GE(offeredBytes(0), 37'000);
    EXPECT_LT(offeredBytes(0), 2 * 37'000) << "one folder, counted once";

    // Waved away: both copies are settled.
    std::vector<std::string> subjects;
    for (const auto& subject : announcer.offers[0].subjects) subjects.push_back(subject.id);
    service().answerLeftovers(subjects, LeftoversAnswerKind::wavedAway);
    EXPECT_TRUE(service().spokenLedger().contains(one));
    EXPECT_TRUE(service().spokenLedger().contains(two));
    deliver({});
    EXPECT_EQ(announcer.offers.size(), 1u);

    // The next departure speaks of its own leftovers only.
    trashed(bar, {});
    ASSERT_EQ(announcer.offers.size(), 2u);
    EXPECT_EQ(announcer.offers[1].title.rfind("Bar left ", 0), 0u) << announcer.offers[1].title;
    ASSERT_EQ(announcer.offers[1].subjects.size(), 1u);
    EXPECT_LT(offeredBytes(1), 37'000);
    service().answerLeftovers({bar}, LeftoversAnswerKind::wavedAway);

    // The next start offers nothing.
    quit();
    start();
    EXPECT_EQ(announcer.offers.size(), 2u);
    EXPECT_EQ(departedKeys().size(), 3u);
}

// Shown, and left unanswered when Vantry quit: a start alone says nothing
// new, and the next departure carries it into its offer.
TEST_F(SharedFolderTest, AnOfferLeftUnansweredIsNotMadeAgainAtTheNextStart) {
    listed({fooOne, fooTwo, barApp});
    start();
    trashed(one, {fooTwo, barApp});
    trashed(two, {barApp});
    ASSERT_EQ(announcer.offers.size(), 1u);
    const std::string foo = announcer.offers[0].subjects.at(0).id;

    quit();
    start();
    EXPECT_EQ(departedKeys().size(), 2u);
    EXPECT_EQ(announcer.offers.size(), 1u) << "the start announces nothing";
    EXPECT_FALSE(log.containing("they were offered before this start and still wait for an answer").empty());
    EXPECT_EQ(service().leftoversAnswers().find(foo)->kind, LeftoversAnswerKind::offered);

    trashed(bar, {});
    ASSERT_EQ(announcer.offers.size(), 2u);
    std::set<std::string> named;
    for (const auto& subject : announcer.offers[1].subjects) named.insert(subject.id);
    EXPECT_EQ(named, (std::set<std::string>{foo, bar}));
    EXPECT_GE(offeredBytes(1), 37'000);
    EXPECT_LT(offeredBytes(1), 2 * 37'000) << "one folder, counted once";
}

// Whichever copy goes first, the folder is offered once the last one has
// gone, and not before.
TEST_F(SharedFolderTest, EitherOrderOffersTheFolderOnce) {
    listed({fooOne, fooTwo, barApp});
    start();
    trashed(two, {fooOne, barApp});
    EXPECT_TRUE(announcer.offers.empty());
    trashed(one, {barApp});
    ASSERT_EQ(announcer.offers.size(), 1u);
    EXPECT_GE(offeredBytes(0), 37'000);
    EXPECT_LT(offeredBytes(0), 2 * 37'000);
}

// A copy removed while Vantry was closed is found gone at the next start:
// written down as such, never as answered, read back so, and never
// announced; it settles nothing, so the folder is offered when the other
// copy is seen going.
TEST_F(SharedFolderTest, ADepartureWhileClosedIsFoundGone) {
    listed({fooOne, fooTwo, barApp});
    start();
    quit();
    listed({fooTwo, barApp});
    start();
    EXPECT_EQ(departedKeys(), std::vector<std::string>{one});
    EXPECT_TRUE(announcer.offers.empty());
    const LeftoversAnswer* answer = service().leftoversAnswers().find(one);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->kind, LeftoversAnswerKind::foundGone);
    EXPECT_TRUE(service().spokenLedger().contains(one)) << "no offer names it";
    const auto stored = storedString(*harness.defaults, AppsService::kLeftoversAnswersKey);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"answer\":\"foundGone\""), std::string::npos) << *stored;
    EXPECT_EQ(stored->find("\"answer\":\"answered\""), std::string::npos) << *stored;

    quit();
    start();
    ASSERT_NE(service().leftoversAnswers().find(one), nullptr);
    EXPECT_EQ(service().leftoversAnswers().find(one)->kind, LeftoversAnswerKind::foundGone);
    EXPECT_TRUE(announcer.offers.empty());

    trashed(two, {barApp});
    ASSERT_EQ(announcer.offers.size(), 1u);
    ASSERT_EQ(announcer.offers[0].subjects.size(), 1u);
    EXPECT_EQ(announcer.offers[0].subjects[0].id, two);
    EXPECT_GE(offeredBytes(0), 37'000);
    EXPECT_LT(offeredBytes(0), 2 * 37'000);
}

}  // namespace
}  // namespace departureWatchTest
}  // namespace vantry
