// What the apps service does with departed apps once their footprints are
// known: the offer or the ask through the announcers and what their
// answers record, and the user's answers (the review, the panel's move).
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/UninstallFixtures.h"
#include "platform/Places.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace leftoversFollowUpTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An announcer that holds each answer until the test gives it.
class HeldAnnouncer final : public LeftoversAnnouncing {
public:
    void announce(const LeftoversOffer& offer, std::function<void(bool)> shown) override {
        offers.push_back(offer);
        // Offers and asks share this one queue, so answers are given in the order the calls came,
        // whichever kind they were.
        held.push_back(std::move(shown));
    }
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool)> shown) override {
        asks.push_back(offer);
        held.push_back(std::move(shown));
    }
    void withdraw(const std::set<std::string>& ids) override { withdrawn.push_back(ids); }
    void answer(bool shown) {
        // A failed assertion here returns from this helper only; the test that called it goes on.
        ASSERT_FALSE(held.empty());
        // The callback is moved out and its slot erased before it runs. Were it called in place,
        // an announcement made from inside it would append to the same vector and could move the
        // function being run.
        auto next = std::move(held.front());
        held.erase(held.begin());
        next(shown);
    }
    std::vector<LeftoversOffer> offers;
    std::vector<LeftoversAccessOffer> asks;
    std::vector<std::set<std::string>> withdrawn;
    std::vector<std::function<void(bool)>> held;
};

// The service gets a plain pointer to the announcer and callbacks that capture the fixture, while
// the announcer is declared after the harness and so is destroyed before it. That is why the
// harness has to be released in the destructor body, while every member is still alive.
class LeftoversFollowUpTest : public ::testing::Test {
protected:
    LeftoversFollowUpTest() {
        // Files are made under the home folder, so names carry the process ID and a running
        // number: parallel processes and successive tests in one process do not meet.
        tag = "vantry-follow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        auto& parts = harness.parts;
        parts.announcer = &announcer;
        parts.ledger = ledger;
        // The list is read on each call, so a test can change it midway and the next follow-up
        // sees the new state.
        parts.unreadablePlaces = [this] { return places; };
        // Kept short because one test waits for it to run out.
        parts.timings.accessAskWait = 50ms;
        parts.removal = AppRemovalTools::standard(harness.commands, [](const std::string&, double) { return true; });
        // No app counts as running, so a removal is not held up by a live copy.
        parts.runningCopies = [](const std::string&) { return std::vector<ProcessToken>{}; };
        parts.driveSpace = [] { return std::pair<std::int64_t, std::int64_t>{1'000'000'000, 400'000'000}; };
        parts.showMainWindow = [this](bool appsSection) { shown.push_back(appsSection); };
    }
    ~LeftoversFollowUpTest() override {
        harness.release();
        // Pooled work is waited for before the files it may still be using are removed.
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& path : made) fs::remove_all(path);
    }
    // A departed app with a surveyed footprint of `bytes` firm bytes.
    AppLedgerRecord departedApp(const std::string& name, std::int64_t bytes) {
        AppLedgerRecord record;
        record.bundlePath = "/Applications/" + tag + name + ".app";
        record.identity.displayName = name;
        record.identity.bundleID = "org.example." + name;
        AppFootprint footprint;
        // With 0 bytes the footprint is still published, only without paths: the app counts as
        // surveyed with nothing found.
        footprint.bundlePath = record.bundlePath;
        // A real file: an offer measures what is still on disk.
        if (bytes > 0) footprint.paths = {test::attributed(file(name, bytes), bytes, AttributionEvidence::bundleIDAnchored)};
        // Publishing replaces the whole list, so the new record is appended to what is there.
        // Otherwise a second call in one test would push the first app out.
        auto departed = harness.apps.departed();
        departed.push_back(record);
        harness.apps.setDeparted(departed);
        harness.apps.setFootprint(record.bundlePath, footprint);
        return record;
    }
    // Makes a file of exactly the given size and notes its path for the destructor to remove. The
    // file has to exist before the footprint that names it is offered, since missing paths are not
    // priced.
    std::string file(const std::string& name, std::int64_t bytes) {
        const std::string path = Places::current().home() + "/.local/share/" + tag + "-" + name;
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the whole content is
        // written by the time the path is returned.
        std::ofstream(path) << std::string(static_cast<std::size_t>(bytes), 'x');
        made.push_back(path);
        return path;
    }
    AppsService& service() { return harness.service(); }

    static inline int counter = 0;
    std::string tag;
    std::vector<std::string> made;
    std::vector<std::string> places;
    std::vector<bool> shown;
    test::TempFolder temp;
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    HeldAnnouncer announcer;
};

TEST_F(LeftoversFollowUpTest, AnOfferIsNeverMadeTwiceAtOnceAndOnlyTheReadersAnswerSettlesIt) {
    const auto tool = departedApp("Tool", 4096);
    // An empty result means something was announced; otherwise the result carries the reason for
    // staying silent. The other tests here read it the same way.
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 1u);
    EXPECT_EQ(announcer.offers[0].bytes, 4096);
    // While the answer is out, the same departure is not offered again.
    auto again = service().offerLeftovers({}, {});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind, DepartureSilence::Kind::offerStanding);
    EXPECT_EQ(announcer.offers.size(), 1u);

    announcer.answer(false);  // nobody showed it: may be offered again
    EXPECT_FALSE(service().spokenLedger().contains(tool.bundlePath));
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 2u);
    announcer.answer(true);
    // Shown is not answered: it is written down as offered, and the offer up is not made again.
    EXPECT_FALSE(service().spokenLedger().contains(tool.bundlePath));
    ASSERT_TRUE(harness.defaults->object(AppsService::kLeftoversAnswersKey));
    EXPECT_EQ(service().leftoversAnswers().find(tool.bundlePath)->kind, LeftoversAnswerKind::offered);
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::offerStanding);
    service().answerLeftovers({tool.bundlePath}, LeftoversAnswerKind::wavedAway);
    EXPECT_TRUE(service().spokenLedger().contains(tool.bundlePath));
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::alreadySpoken);
}

TEST_F(LeftoversFollowUpTest, TheDocketsMutesAreReadFromTheDefaults) {
    departedApp("Tool", 4096);
    departedApp("Quiet", 2048);
    // The mute is the word leftovers, a colon and the bundle ID that departedApp builds from the
    // name. Quiet has 2048 bytes on disk, so without the mute it would be a second subject of the
    // offer.
    harness.defaults->set(AppsService::kDocketMutedKey,
                          PropertyValue(PropertyValue::Array{PropertyValue(std::string("leftovers:org.example.Quiet"))}));
    EXPECT_FALSE(service().followUpDepartures());
    ASSERT_EQ(announcer.offers.size(), 1u);
    ASSERT_EQ(announcer.offers[0].subjects.size(), 1u);
    EXPECT_EQ(announcer.offers[0].subjects[0].name, "Tool");
    announcer.answer(true);
    // Both were considered, so both are written down as offered; neither is answered yet.
    for (const auto& [key, answer] : service().leftoversAnswers().all()) EXPECT_EQ(answer.kind, LeftoversAnswerKind::offered) << key;
    EXPECT_EQ(service().leftoversAnswers().all().size(), 2u);
    EXPECT_TRUE(service().spokenLedger().empty());
}

TEST_F(LeftoversFollowUpTest, AnAskForAccessIsCountedWhenShownAndStopsBlockingAfterItsWait) {
    const auto tool = departedApp("Tool", 4096);
    // A single unreadable place turns the follow-up from an offer into an ask for access, even
    // though the footprint already holds firm bytes.
    places = {"~/Library/Containers"};
    EXPECT_FALSE(service().followUpDepartures());
    ASSERT_EQ(announcer.asks.size(), 1u);
    EXPECT_TRUE(announcer.offers.empty());
    EXPECT_TRUE(service().accessAskOnTheWay());
    // While the first ask waits for its answer, a second follow-up stays silent and says why, so
    // the announcer still has one ask.
    EXPECT_EQ(service().followUpDepartures()->kind, DepartureSilence::Kind::accessAskStanding);

    // No answer within the wait: the next departure may ask again.
    ASSERT_TRUE(harness.waitFor([&] { return !service().accessAskOnTheWay(); }));
    EXPECT_FALSE(service().followUpDepartures());
    // Both answers are now held, and the older one is given next.
    ASSERT_EQ(announcer.asks.size(), 2u);
    announcer.answer(true);  // the first, late: it still counts once
    // Two asks went out but only one was reported as shown, so the count is 1. It moves with the
    // answer, not with the asking.
    EXPECT_EQ(LeftoversAccessAsking::read(*harness.defaults).made, 1);
    EXPECT_TRUE(service().accessAsked().contains(tool.bundlePath));
    EXPECT_EQ(service().followUpDepartures()->kind, DepartureSilence::Kind::accessAskStanding);

    // Every place readable again: the history of asks is forgotten and the offer is made.
    places.clear();
    EXPECT_FALSE(service().followUpDepartures());
    // Forgotten means equal to a default-made history, so the count starts again from 0 if a place
    // becomes unreadable later.
    EXPECT_EQ(LeftoversAccessAsking::read(*harness.defaults), LeftoversAccessAsking{});
    EXPECT_TRUE(service().accessAsked().empty());
    EXPECT_EQ(announcer.offers.size(), 1u);
}

TEST_F(LeftoversFollowUpTest, TheReviewOpensOverTheAppsStillGoneOnly) {
    const auto tool = departedApp("Tool", 4096);
    const auto other = departedApp("Other", 0);
    // The second path is not on the departed list, so it is left out of both the review and its
    // selection.
    service().openLeftoversReview({tool.bundlePath, "/Applications/Back.app"});
    ASSERT_TRUE(harness.apps.reviewIDs());
    EXPECT_EQ(*harness.apps.reviewIDs(), std::set<std::string>{tool.bundlePath});
    EXPECT_EQ(harness.apps.reviewSelection().appIDs, std::set<std::string>{tool.bundlePath});
    EXPECT_EQ(shown, std::vector<bool>{true});

    // The review is closed first; otherwise the next check could not tell a review left open from
    // one newly opened.
    harness.apps.setReviewIDs(std::nullopt);
    service().openLeftoversReview({"/Applications/Back.app"});
    EXPECT_FALSE(harness.apps.reviewIDs()) << "nothing named is still gone";

    UninstallRun run;
    run.isRunning = true;
    harness.apps.setUninstallRun(run);
    // Other is still gone, so the running removal is the one thing that keeps the review shut
    // here.
    service().openLeftoversReview({other.bundlePath});
    EXPECT_FALSE(harness.apps.reviewIDs());
    // Two entries for three calls: the one that named no departed app did not bring the window
    // forward either.
    EXPECT_EQ(shown, (std::vector<bool>{true, false})) << "the running removal comes forward";
}

TEST_F(LeftoversFollowUpTest, ThePanelsMoveActsOnlyOnFilesOfTheFootprintShown) {
    const std::string stayed = file("stayed", 700);
    // On disk but in no footprint, so it shows whether a path is acted on merely because the
    // commit names it.
    const std::string unrelated = file("unrelated", 300);
    AppLedgerRecord record;
    record.bundlePath = Places::current().home() + "/Applications/" + tag + "-Gone.app";
    record.identity.displayName = "Gone";
    record.identity.bundleID = "org.example." + tag;
    harness.apps.setDeparted({record});
    AppFootprint footprint;
    footprint.bundlePath = record.bundlePath;
    footprint.paths = {test::attributed(stayed, 700, AttributionEvidence::bundleIDAnchored)};
    harness.apps.setFootprint(record.bundlePath, footprint);

    NotchLeftoversCommit commit;
    commit.subjectIDs = {record.bundlePath};
    // Three paths are asked for: two under the departed app and one under an app that is not among
    // the subjects. Just the first is both in the footprint and on disk, so the receipt reads 3
    // asked and 1 gone.
    commit.paths = {{record.bundlePath, {stayed, unrelated}}, {"/Applications/Other.app", {"/x"}}};
    std::vector<NotchLeftoversReceipt> receipts;
    service().moveNotchLeftovers(commit, [&](NotchLeftoversReceipt receipt) { receipts.push_back(receipt); });
    // The move finishes later, so its receipt has to be waited for.
    ASSERT_TRUE(harness.waitFor([&] { return !receipts.empty(); }));
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0].askedFiles, 3);
    EXPECT_EQ(receipts[0].goneFiles, 1);
    EXPECT_EQ(receipts[0].disposal, DisposalPreference::trash);
    EXPECT_FALSE(fs::exists(stayed));
    EXPECT_TRUE(fs::exists(unrelated)) << "not a file the panel showed";

    // Refused at once while a removal runs, and for apps no longer gone.
    UninstallRun run;
    run.isRunning = true;
    harness.apps.setUninstallRun(run);
    service().moveNotchLeftovers(commit, [&](NotchLeftoversReceipt receipt) { receipts.push_back(receipt); });
    // Back to idle, so that the next refusal can come only from the subject no longer being gone.
    harness.apps.setUninstallRun(UninstallRun{});
    // The paths still name the departed app's files, but that app is no longer among the subjects,
    // and it is the subjects that decide.
    commit.subjectIDs = {"/Applications/Back.app"};
    service().moveNotchLeftovers(commit, [&](NotchLeftoversReceipt receipt) { receipts.push_back(receipt); });
    // No waiting before this check: a refused move gives its receipt within the call. The receipt
    // still reports the 3 files asked for, with 0 gone, so a caller gets one receipt for each
    // commit either way.
    ASSERT_EQ(receipts.size(), 3u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(receipts[i].askedFiles, 3);
        EXPECT_EQ(receipts[i].goneFiles, 0);
    }
    EXPECT_TRUE(fs::exists(unrelated));
}

}  // namespace
}  // namespace leftoversFollowUpTest
}  // namespace vantry

namespace vantry {
namespace leftoversFollowUpTest {
namespace {

// The answers the reader gives, as the service records and keeps them.
class LeftoversAnswersServiceTest : public LeftoversFollowUpTest {
protected:
    // The departed list as a later event publishes it, with what is installed now.
    void publish(std::vector<AppLedgerRecord> departed, std::vector<BundleOnDisk> present = {}) {
        // What is present decides whether an answer is dropped. Left at its default it says that
        // nothing is installed, so a departed list on its own takes no answer back.
        service().publishDepartures(std::move(departed), /*quietly=*/false, &present);
    }
    // Path and bundle ID are both those of the record, so it matches an earlier answer by either.
    static BundleOnDisk installedAt(const AppLedgerRecord& record) {
        return {record.bundlePath, record.identity.bundleID, std::nullopt, record.identity.displayName};
    }
    const LeftoversAnswer* answerOf(const AppLedgerRecord& record) {
        // Null when there is no answer for the app. The pointer leads into the service's own
        // ledger, so tests fetch it anew after each step instead of keeping it across a change or
        // a restart.
        return service().leftoversAnswers().find(record.bundlePath);
    }
};

TEST_F(LeftoversAnswersServiceTest, AnOfferIsPricedFromWhatIsStillOnDiskAtThatMoment) {
    const auto tool = departedApp("Tool", 8192);
    const std::string second = file("Tool-cache", 4096);
    // This is a copy; the added path counts only once the footprint is set again below.
    AppFootprint footprint = harness.apps.footprints().at(tool.bundlePath);
    footprint.paths.push_back(test::attributed(second, 4096, AttributionEvidence::bundleIDAnchored));
    harness.apps.setFootprint(tool.bundlePath, footprint);
    // One of its folders went to the Trash before the offer was made.
    fs::remove(second);
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 1u);
    // The footprint said 8192 + 4096 = 12288, and the offer leaves out the 4096 that is no longer
    // on disk.
    EXPECT_EQ(announcer.offers[0].bytes, 8192);
    ASSERT_EQ(announcer.offers[0].subjects.size(), 1u);
    EXPECT_EQ(announcer.offers[0].subjects[0].items.size(), 1u);
    // The missing path is dropped from the published footprint as well, not just from this offer,
    // so later readers of it agree with the price.
    EXPECT_EQ(harness.apps.footprints().at(tool.bundlePath).paths.size(), 1u);
}

TEST_F(LeftoversAnswersServiceTest, AnAnswerHoldsUntilTheAppIsInstalledAgain) {
    const auto tool = departedApp("Tool", 4096);
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    announcer.answer(true);
    ASSERT_NE(answerOf(tool), nullptr);
    EXPECT_EQ(answerOf(tool)->kind, LeftoversAnswerKind::offered);
    EXPECT_EQ(answerOf(tool)->bytesOffered, 4096);
    // The offer was recorded with 4096 bytes, and waving it away turns that same entry final.
    service().answerLeftovers({tool.bundlePath}, LeftoversAnswerKind::wavedAway);
    EXPECT_EQ(answerOf(tool)->kind, LeftoversAnswerKind::wavedAway);

    // A later list leaves it out, a re-survey forgets it, then it is back on the list: still answered.
    publish({});
    EXPECT_TRUE(announcer.withdrawn.empty()) << "not installed again: nothing is taken back";
    publish({tool});
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::alreadySpoken);
    // Across a restart too.
    harness.release();
    EXPECT_EQ(service().leftoversAnswers().find(tool.bundlePath)->kind, LeftoversAnswerKind::wavedAway);
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::alreadySpoken);
    EXPECT_EQ(announcer.offers.size(), 1u);

    // Installed again under the same identity, at another path: the answer goes.
    AppLedgerRecord elsewhere = tool;
    // The path differs and the bundle ID does not, so it is the ID that ties this app to the old
    // answer.
    elsewhere.bundlePath = tool.bundlePath + ".moved";
    publish({}, {installedAt(elsewhere)});
    EXPECT_EQ(answerOf(tool), nullptr);
    // Taking the answer back also withdraws what the announcer may still be showing, once.
    ASSERT_EQ(announcer.withdrawn.size(), 1u);
    // Removed again: offered once more.
    publish({tool});
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    EXPECT_EQ(announcer.offers.size(), 2u);
}

TEST_F(LeftoversAnswersServiceTest, TheOldListIsReadOnceAsAnsweredAndAnUnreadableLedgerOffersNothingAgain) {
    const auto tool = departedApp("Tool", 4096);
    const auto other = departedApp("Other", 4096);
    harness.defaults->set(AppsService::kSpokenLedgerKey,
                          PropertyValue(PropertyValue::Array{PropertyValue(tool.bundlePath)}));
    // Asking for an answer is enough to have the old list taken over: its key is gone afterwards
    // and the new one is there.
    EXPECT_EQ(answerOf(tool)->kind, LeftoversAnswerKind::answered);
    EXPECT_FALSE(harness.defaults->object(AppsService::kSpokenLedgerKey)) << "read once";
    EXPECT_TRUE(harness.defaults->object(AppsService::kLeftoversAnswersKey));
    // Tool was on the old list and counts as answered, so the offer is for Other alone.
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 1u);
    ASSERT_EQ(announcer.offers[0].subjects.size(), 1u);
    EXPECT_EQ(announcer.offers[0].subjects[0].name, "Other");
    announcer.answer(true);

    // The stored answers turn unreadable: after the restart nothing gone is offered again.
    harness.defaults->set(AppsService::kLeftoversAnswersKey, PropertyValue(std::string("[{\"key\":")));
    harness.release();
    publish({tool, other});
    // Which of the two had been answered can no longer be known, so every app now gone counts as
    // answered. Silence costs one missed offer; the other choice would repeat offers already
    // turned down.
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::alreadySpoken);
    EXPECT_EQ(announcer.offers.size(), 1u);
    // The text that could not be read is kept under a key of its own, so the answers written from
    // now on do not destroy it.
    EXPECT_TRUE(harness.defaults->object(std::string(AppsService::kLeftoversAnswersKey) + ".unreadable"));
}

TEST_F(LeftoversAnswersServiceTest, AMoveCountsWhatLeftTheDiskAndAFilePutBackIsNotOfferedAgain) {
    const auto tool = departedApp("Tool", 4096);
    const std::string kept = file("Tool-kept", 4096);
    AppFootprint footprint = harness.apps.footprints().at(tool.bundlePath);
    // The path is copied before the vector grows, since growing may move its elements.
    const std::string moved = footprint.paths[0].path;
    footprint.paths.push_back(test::attributed(kept, 4096, AttributionEvidence::bundleIDAnchored));
    harness.apps.setFootprint(tool.bundlePath, footprint);
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    announcer.answer(true);

    // Acted on in part: one of the two ticked.
    NotchLeftoversCommit commit{{tool.bundlePath}, {{tool.bundlePath, {moved}}}, 4096};
    bool received = false;
    service().moveNotchLeftovers(commit, [&](NotchLeftoversReceipt) { received = true; });
    ASSERT_TRUE(harness.waitFor([&] { return received; }));
    ASSERT_NE(answerOf(tool), nullptr);
    EXPECT_EQ(answerOf(tool)->kind, LeftoversAnswerKind::actedOn);
    // What counts is the 4096 that left the disk, not the 8192 offered.
    EXPECT_EQ(answerOf(tool)->bytesMoved, 4096);
    EXPECT_TRUE(fs::exists(kept));

    // Put back from the Trash: it is there again, and still answered.
    std::ofstream(moved) << std::string(4096, 'x');
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::alreadySpoken);
    EXPECT_EQ(announcer.offers.size(), 1u);
    // The moved bytes are a record of what was done and do not shrink when the file returns.
    EXPECT_EQ(answerOf(tool)->bytesMoved, 4096);
}

TEST_F(LeftoversAnswersServiceTest, TwoDeparturesInOneSecondAreOneOfferAndBothAnswered) {
    const auto tool = departedApp("Tool", 4096);
    const auto other = departedApp("Other", 8192);
    // Both apps are on the departed list before this one call, so they are gathered into a single
    // offer of 4096 + 8192 = 12288 bytes.
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 1u);
    EXPECT_EQ(announcer.offers[0].subjects.size(), 2u);
    EXPECT_EQ(announcer.offers[0].bytes, 4096 + 8192);
    announcer.answer(true);
    service().answerLeftovers({tool.bundlePath, other.bundlePath}, LeftoversAnswerKind::wavedAway);
    EXPECT_EQ(answerOf(tool)->kind, LeftoversAnswerKind::wavedAway);
    EXPECT_EQ(answerOf(other)->kind, LeftoversAnswerKind::wavedAway);
    // Each app is written down with its own share, 8192 here, not with the offer's total.
    EXPECT_EQ(answerOf(other)->bytesOffered, 8192);
}

// An older build wrote "offered" as if it were an answer: the app the reader
// never answered joins the next offer, which is made once and then waits for
// the answer that settles both.
TEST_F(LeftoversAnswersServiceTest, AnAppOfferedButNeverAnsweredJoinsTheNextOfferUntilOneAnswerSettlesIt) {
    const auto tool = departedApp("Tool", 4096);
    // The row is stored directly, without going through the service, so the next service finds it
    // as something written by an earlier launch.
    harness.defaults->set(AppsService::kLeftoversAnswersKey,
                          PropertyValue("[{\"key\":\"" + tool.bundlePath +
                                        "\",\"bytesOffered\":4096,\"answer\":\"offered\",\"bytesMoved\":0,"
                                        "\"when\":1000000000.0}]"));
    // A new service has to start after the row is stored, because the answers are read from the
    // defaults and then kept.
    harness.release();
    const auto other = departedApp("Other", 8192);
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 1u);
    ASSERT_EQ(announcer.offers[0].subjects.size(), 2u) << "the unanswered app comes with the new one";
    EXPECT_EQ(announcer.offers[0].bytes, 4096 + 8192);
    announcer.answer(true);
    EXPECT_FALSE(service().spokenLedger().contains(tool.bundlePath)) << "shown, not answered";

    // Asked again while that offer is up: nothing new to say.
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::offerStanding);
    EXPECT_EQ(announcer.offers.size(), 1u);

    // One answer names both apps, and from then on both count as spoken about.
    service().answerLeftovers({tool.bundlePath, other.bundlePath}, LeftoversAnswerKind::wavedAway);
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::alreadySpoken);
    EXPECT_EQ(service().spokenLedger(), (std::set<std::string>{tool.bundlePath, other.bundlePath}));
}

TEST_F(LeftoversAnswersServiceTest, TheInstalledAndUpdatesListsDropAnAppWhenItsDepartureIsPublished) {
    // The departed record and the installed app share the path and the ID, which ties the
    // published departure to the entries in the two lists.
    AppLedgerRecord gone;
    gone.bundlePath = "/usr/share/applications/" + tag + ".desktop";
    gone.identity.displayName = "Gone";
    gone.identity.bundleID = tag;
    InstalledApp goneApp(gone.bundlePath, "Gone", gone.bundlePath, tag, "1", 100, 0, {}, std::nullopt, std::nullopt,
                         false, false, "", false, std::nullopt);
    goneApp.owner = AppOwner::dpkg;
    // The package name carries an architecture suffix that the update's ID lacks, so the two have
    // to be matched without it.
    goneApp.package = tag + "-pkg:amd64";
    InstalledApp stays("/usr/share/applications/stays.desktop", "Stays", "/usr/share/applications/stays.desktop",
                       "stays", "1", 100, 0, {}, std::nullopt, std::nullopt, false, false, "", false, std::nullopt);
    harness.apps.setInstalled({goneApp, stays});
    auto update = [](std::string id) {
        AppUpdate made;
        made.id = std::move(id);
        made.name = made.id;
        return made;
    };
    // Two of these belong to the app that leaves: the first by its package name, the second by its
    // ID after the flatpak prefix. The third belongs to the app that stays and must survive.
    harness.apps.setUpdates({update("dpkg:" + tag + "-pkg"), update("flatpak:user:" + tag), update("dpkg:stays")});
    // Publishing the departure is enough to drop the app from both lists; no new scan runs in
    // between.
    publish({gone});
    ASSERT_EQ(harness.apps.installed().size(), 1u);
    EXPECT_EQ(harness.apps.installed()[0].name, "Stays");
    ASSERT_EQ(harness.apps.updates().size(), 1u);
    EXPECT_EQ(harness.apps.updates()[0].id, "dpkg:stays");
    // Its answer carries who installed it, as the list had it.
    service().answerLeftovers({gone.bundlePath}, LeftoversAnswerKind::kept);
    ASSERT_NE(answerOf(gone), nullptr);
    EXPECT_EQ(answerOf(gone)->desktopID, tag);
    // The app had already left the installed list when the answer was given, so its owner and
    // package must have been noted while the departure was being published.
    EXPECT_EQ(answerOf(gone)->owner, "dpkg");
    // The package is kept in full, with the suffix that was left aside when matching updates.
    EXPECT_EQ(answerOf(gone)->package, tag + "-pkg:amd64");
}

}  // namespace
}  // namespace leftoversFollowUpTest
}  // namespace vantry
