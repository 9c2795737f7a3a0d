// A second app leaving while the panel offers what the first one left: the
// real folder watch sees both go, the panel swaps in place to one offer over
// both, and the reader's one answer settles both, as the stored ledger shows.
#include "notch/LeftoversJourneyFixture.h"
#include "notch/NotchLeftoversRows.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace leftoversSecondDepartureTest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the panel shows of its offer, each part read its own way: the
// headline, the apps its list has rows for, and the hold button's words
// over the rows the view ticks at first.
struct PanelReading {
    std::string headline;
    std::vector<std::string> listed;
    std::int64_t rowBytes = 0;
    std::string hold;
};

PanelReading readPanel(const NotchAnnouncement::Offer& shown) {
    PanelReading reading;
    reading.headline = shown.offer.title;
    const auto plan = shown.offer.reviewPlan(shown.disposal);
    for (const auto& group : NotchLeftoversGroup::groups(plan.apps, plan.items)) {
        reading.listed.push_back(group.appName);
        reading.rowBytes += group.total();
    }
    std::ranges::sort(reading.listed);
    UninstallSelection selection;
    selection.selectAll(plan);
    reading.hold = NotchLeftovers::summary(plan, selection).holdLabel();
    return reading;
}

// The checks both roads share once the second app is gone: one panel over
// both, agreeing with itself, then one wave of the hand settles both on disk.
void checkOnePanelThenOneAnswer(test::LeftoversJourney& journey, const std::vector<std::string>& keys,
                                const std::vector<std::string>& names, test::SandboxChecks& check) {
    check(journey.panelNames(keys), "the panel names both apps");
    const auto* shown = journey.panelOffer();
    check(shown != nullptr, "an offer is up");
    if (!shown) return;
    const PanelReading reading = readPanel(*shown);
    const std::string size = formatByteCount(reading.rowBytes);
    check(reading.headline == "Two apps left " + size + " behind.", "the headline reads " + reading.headline);
    check(reading.listed == names, "the list has rows for both apps");
    check(reading.hold == "Hold to move " + size + " to the Trash", "the hold reads " + reading.hold);
    check(journey.window->opened == 1, "one panel, swapped in place");

    journey.window->root->act(NotchOutcome::skip());
    const auto stored = journey.answersOnDisk();
    check(stored.has_value(), "the answers are stored");
    for (const auto& key : keys) {
        const LeftoversAnswer* answer = stored ? stored->find(key) : nullptr;
        check(answer && answer->kind == LeftoversAnswerKind::wavedAway, key + " is answered on disk");
    }
    journey.panelDown();
    const auto silence = journey.service().followUpDepartures();
    check(silence && silence->kind == DepartureSilence::Kind::alreadySpoken, "nothing answered is offered again");
    check(!(journey.window->root && journey.window->root->announcement.asOffer()), "no panel comes back");
}

class LeftoversSecondDepartureTest : public ::testing::Test, public test::LeftoversJourney {};

TEST_F(LeftoversSecondDepartureTest, TwoAppImagesGoingApartAreOnePanelAndOneAnswer) {
    const std::string alpha = appImage("Alpha");
    const std::string beta = appImage("Beta");
    service().startWatching();
    ASSERT_TRUE(settled());

    // Deleted 0.4 s apart, by the wall clock and by the watch's.
    removeAppImage(alpha, "Alpha");
    ASSERT_TRUE(isPending(alpha));
    QTest::qWait(400);
    advance(400ms);
    removeAppImage(beta, "Beta");
    ASSERT_TRUE(isPending(beta));
    ASSERT_TRUE(settled());

    // Alpha's wait runs out first: its panel goes up alone.
    advance(19'700ms);
    ASSERT_TRUE(harness.waitFor([&] { return isDeparted(alpha); }));
    ASSERT_FALSE(isDeparted(beta)) << "Beta still waits out its window";
    ASSERT_TRUE(settled());
    ASSERT_TRUE(panelNames({alpha}));

    // Beta's runs out while Alpha's panel is up.
    advance(400ms);
    ASSERT_TRUE(harness.waitFor([&] { return isDeparted(beta); }));
    ASSERT_TRUE(settled());
    test::SandboxChecks check;
    checkOnePanelThenOneAnswer(*this, {alpha, beta}, {"Alpha", "Beta"}, check);
    EXPECT_EQ(check.failures(), "");
}

TEST(LeftoversSecondDepartureSandboxTest, APackageRemovedWhileThePanelIsUpJoinsItsOffer) {
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    ASSERT_TRUE(test::endPoolThreadsBeforeTheFork()) << "work of an earlier test still runs";
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const test::SandboxPackage fixture = test::installSandboxPackage(scratch, "second", "Gamma");
        const std::string& package = fixture.name;
        const std::string& share = fixture.share;

        test::SandboxChecks check;
        test::LeftoversJourney journey(share);
        const std::string alpha = journey.appImage("Alpha");
        const std::string& entry = fixture.entry;
        test::LeftoversJourney::writeFile(journey.home + "/.config/" + package + "/state", std::string(12'288, 'g'));
        journey.service().startWatching();
        check(journey.settled(), "the first look settles");

        journey.removeAppImage(alpha, "Alpha");
        check(journey.goneForGood(alpha), "Alpha is gone for good");
        check(journey.panelNames({alpha}), "Alpha's panel is up");

        // Removed outside the app while the panel shows Alpha.
        const ShellResult removed = runCommand("/usr/bin/dpkg", {"-r", package}, 120.0);
        check(removed.succeeded(), "dpkg -r: " + removed.err);
        check(!fs::exists(entry), "the package's entry went with it");
        check(journey.goneForGood(entry), "the package is gone for good");
        checkOnePanelThenOneAnswer(journey, {alpha, entry}, {"Alpha", "Gamma"}, check);
        return check.failures();
    });
}

}  // namespace leftoversSecondDepartureTest
}  // namespace vantry
