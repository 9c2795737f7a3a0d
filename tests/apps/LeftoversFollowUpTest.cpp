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
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An announcer that holds each answer until the test gives it.
class HeldAnnouncer final : public LeftoversAnnouncing {
public:
    void announce(const LeftoversOffer& offer, std::function<void(bool)> shown) override {
        offers.push_back(offer);
        held.push_back(std::move(shown));
    }
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool)> shown) override {
        asks.push_back(offer);
        held.push_back(std::move(shown));
    }
    void withdraw(const std::set<std::string>& ids) override { withdrawn.push_back(ids); }
    void answer(bool shown) {
        ASSERT_FALSE(held.empty());
        auto next = std::move(held.front());
        held.erase(held.begin());
        next(shown);
    }
    std::vector<LeftoversOffer> offers;
    std::vector<LeftoversAccessOffer> asks;
    std::vector<std::set<std::string>> withdrawn;
    std::vector<std::function<void(bool)>> held;
};

class LeftoversFollowUpTest : public ::testing::Test {
protected:
    LeftoversFollowUpTest() {
        tag = "vantry-follow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        auto& parts = harness.parts;
        parts.announcer = &announcer;
        parts.ledger = ledger;
        parts.unreadablePlaces = [this] { return places; };
        parts.timings.accessAskWait = 50ms;
        parts.removal = AppRemovalTools::standard(harness.commands, [](const std::string&, double) { return true; });
        parts.runningCopies = [](const std::string&) { return std::vector<ProcessToken>{}; };
        parts.driveSpace = [] { return std::pair<std::int64_t, std::int64_t>{1'000'000'000, 400'000'000}; };
        parts.showMainWindow = [this](bool appsSection) { shown.push_back(appsSection); };
    }
    ~LeftoversFollowUpTest() override {
        harness.release();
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
        footprint.bundlePath = record.bundlePath;
        if (bytes > 0) {
            footprint.paths = {test::attributed("/nowhere/" + name, bytes, AttributionEvidence::bundleIDAnchored)};
        }
        auto departed = harness.apps.departed();
        departed.push_back(record);
        harness.apps.setDeparted(departed);
        harness.apps.setFootprint(record.bundlePath, footprint);
        return record;
    }
    std::string file(const std::string& name, std::int64_t bytes) {
        const std::string path = Places::current().home() + "/.local/share/" + tag + "-" + name;
        fs::create_directories(fs::path(path).parent_path());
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

TEST_F(LeftoversFollowUpTest, AnOfferCountsAsSaidOnlyWhenAnAnnouncerShowedItAndIsNeverMadeTwiceAtOnce) {
    const auto tool = departedApp("Tool", 4096);
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 1u);
    EXPECT_EQ(announcer.offers[0].bytes, 4096);
    // While the answer is out, the same departure is not offered again.
    auto again = service().offerLeftovers({}, {});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind, DepartureSilence::Kind::alreadySpoken);
    EXPECT_EQ(announcer.offers.size(), 1u);

    announcer.answer(false);  // nobody showed it: not spoken, may be offered again
    EXPECT_FALSE(service().spokenLedger().contains(tool.bundlePath));
    EXPECT_FALSE(service().offerLeftovers({}, {}));
    ASSERT_EQ(announcer.offers.size(), 2u);
    announcer.answer(true);
    EXPECT_TRUE(service().spokenLedger().contains(tool.bundlePath));
    auto stored = harness.defaults->object(AppsService::kSpokenLedgerKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(service().offerLeftovers({}, {})->kind, DepartureSilence::Kind::alreadySpoken);
}

TEST_F(LeftoversFollowUpTest, TheDocketsMutesAreReadFromTheDefaults) {
    departedApp("Tool", 4096);
    departedApp("Quiet", 2048);
    harness.defaults->set(AppsService::kDocketMutedKey,
                          PropertyValue(PropertyValue::Array{PropertyValue(std::string("leftovers:org.example.Quiet"))}));
    EXPECT_FALSE(service().followUpDepartures());
    ASSERT_EQ(announcer.offers.size(), 1u);
    ASSERT_EQ(announcer.offers[0].subjects.size(), 1u);
    EXPECT_EQ(announcer.offers[0].subjects[0].name, "Tool");
    announcer.answer(true);
    // Both were considered, so both are spoken about.
    EXPECT_EQ(service().spokenLedger().size(), 2u);
}

TEST_F(LeftoversFollowUpTest, AnAskForAccessIsCountedWhenShownAndStopsBlockingAfterItsWait) {
    const auto tool = departedApp("Tool", 4096);
    places = {"~/Library/Containers"};
    EXPECT_FALSE(service().followUpDepartures());
    ASSERT_EQ(announcer.asks.size(), 1u);
    EXPECT_TRUE(announcer.offers.empty());
    EXPECT_TRUE(service().accessAskOnTheWay());
    EXPECT_EQ(service().followUpDepartures()->kind, DepartureSilence::Kind::accessAskStanding);

    // No answer within the wait: the next departure may ask again.
    ASSERT_TRUE(harness.waitFor([&] { return !service().accessAskOnTheWay(); }));
    EXPECT_FALSE(service().followUpDepartures());
    ASSERT_EQ(announcer.asks.size(), 2u);
    announcer.answer(true);  // the first, late: it still counts once
    EXPECT_EQ(LeftoversAccessAsking::read(*harness.defaults).made, 1);
    EXPECT_TRUE(service().accessAsked().contains(tool.bundlePath));
    EXPECT_EQ(service().followUpDepartures()->kind, DepartureSilence::Kind::accessAskStanding);

    // Every place readable again: the history of asks is forgotten and the offer is made.
    places.clear();
    EXPECT_FALSE(service().followUpDepartures());
    EXPECT_EQ(LeftoversAccessAsking::read(*harness.defaults), LeftoversAccessAsking{});
    EXPECT_TRUE(service().accessAsked().empty());
    EXPECT_EQ(announcer.offers.size(), 1u);
}

TEST_F(LeftoversFollowUpTest, TheReviewOpensOverTheAppsStillGoneOnly) {
    const auto tool = departedApp("Tool", 4096);
    const auto other = departedApp("Other", 0);
    service().openLeftoversReview({tool.bundlePath, "/Applications/Back.app"});
    ASSERT_TRUE(harness.apps.reviewIDs());
    EXPECT_EQ(*harness.apps.reviewIDs(), std::set<std::string>{tool.bundlePath});
    EXPECT_EQ(harness.apps.reviewSelection().appIDs, std::set<std::string>{tool.bundlePath});
    EXPECT_EQ(shown, std::vector<bool>{true});

    harness.apps.setReviewIDs(std::nullopt);
    service().openLeftoversReview({"/Applications/Back.app"});
    EXPECT_FALSE(harness.apps.reviewIDs()) << "nothing named is still gone";

    UninstallRun run;
    run.isRunning = true;
    harness.apps.setUninstallRun(run);
    service().openLeftoversReview({other.bundlePath});
    EXPECT_FALSE(harness.apps.reviewIDs());
    EXPECT_EQ(shown, (std::vector<bool>{true, false})) << "the running removal comes forward";
}

TEST_F(LeftoversFollowUpTest, ThePanelsMoveActsOnlyOnFilesOfTheFootprintShown) {
    const std::string stayed = file("stayed", 700);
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
    commit.paths = {{record.bundlePath, {stayed, unrelated}}, {"/Applications/Other.app", {"/x"}}};
    std::vector<NotchLeftoversReceipt> receipts;
    service().moveNotchLeftovers(commit, [&](NotchLeftoversReceipt receipt) { receipts.push_back(receipt); });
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
    harness.apps.setUninstallRun(UninstallRun{});
    commit.subjectIDs = {"/Applications/Back.app"};
    service().moveNotchLeftovers(commit, [&](NotchLeftoversReceipt receipt) { receipts.push_back(receipt); });
    ASSERT_EQ(receipts.size(), 3u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(receipts[i].askedFiles, 3);
        EXPECT_EQ(receipts[i].goneFiles, 0);
    }
    EXPECT_TRUE(fs::exists(unrelated));
}

}  // namespace
}  // namespace vantry
