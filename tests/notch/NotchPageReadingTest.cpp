// The panel at the top of the screen offers only what the Leftovers page
// offers at that moment (decision 34): an offer waits for the page's look
// (LeftoversPageOffers, which every announcer is reached through), then
// lists as rows only the folders that look attributes to a removed app;
// what the page leaves alone for now, or does not list, is held back, and an
// offer of nothing the page offers reaches no one.
#include "NotchFixtures.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "support/FakeNotchWindow.h"

#include "leftovers/services/LeftoversState.h"
#include "model/services/SettingsState.h"
#include "notch/NotchLeftoversRows.h"
#include "notch/services/LeftoversPageOffers.h"
#include "notch/services/NotchPanelController.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace notchPageReadingTest {
namespace {

using namespace std::chrono;
using test::notchItem;
using test::notchOffer;
using test::notchSubject;

LeftoverItem pageItem(const std::string& path, LeftoverVerdict verdict) {
    LeftoverItem item;
    item.id = path;
    item.name = path.substr(path.rfind('/') + 1);
    item.root = LeftoverRoot::applicationSupport;
    item.verdict = std::move(verdict);
    item.paths = {path};
    item.sizeBytes = 600'000;
    return item;
}

LeftoverScan pageReading(std::vector<LeftoverItem> items) {
    LeftoverScan scan;
    scan.items = std::move(items);
    scan.readRoots = {LeftoverRoot::applicationSupport};
    scan.identitySetsUsable = true;
    return scan;
}

class NotchPageReadingTest : public ::testing::Test {
public:
    void SetUp() override {
        NotchPanelParts parts;
        parts.settings = &settings;
        parts.popoverVisible = [] { return false; };
        parts.window = std::make_shared<test::FakeNotchWindow>();
        parts.timers = timers;
        parts.readFocus = [](std::function<void(std::optional<bool>)> done) { done(false); };
        controller = std::make_unique<NotchPanelController>(std::move(parts));
        LeftoversPageOffersParts gateParts;
        gateParts.page = &page;
        gateParts.lookForLeftovers = [this] {
            ++looks;
            page.setLeftoverScanning(true);
        };
        gateParts.next = controller.get();
        gateParts.timers = timers;
        gate = std::make_unique<LeftoversPageOffers>(std::move(gateParts));
    }

    // The page's look comes back with `reading`, as the disk service
    // publishes it: the look ends, then its reading is set.
    void lookEnds(const LeftoverScan& reading) {
        page.setLeftoverScanning(false);
        page.setLeftoverScan(reading);
        page.setLeftoverScanned(true);
        timers->advance(0);
    }

    // The paths the panel lists as rows.
    std::vector<std::string> rows() const {
        const auto* announced = controller->announcement() ? controller->announcement()->asOffer() : nullptr;
        if (!announced) return {};
        const auto plan = announced->offer.reviewPlan(announced->disposal);
        std::vector<std::string> paths;
        for (const auto& group : NotchLeftoversGroup::groups(plan.apps, plan.items)) {
            for (auto& path : group.paths()) paths.push_back(path);
        }
        return paths;
    }

    SettingsState settings;
    LeftoversState page;
    std::shared_ptr<test::FakeSchedulerTimers> timers = std::make_shared<test::FakeSchedulerTimers>();
    int looks = 0;
    std::unique_ptr<NotchPanelController> controller;
    std::unique_ptr<LeftoversPageOffers> gate;
};

const std::string kDemoSupport = "/h/.local/share/demo-tool";
const std::string kDemoCache = "/h/.cache/demo-tool";
const std::string kDemoAutostart = "/h/.config/autostart/demo-tool.desktop";

LeftoversOffer demoOffer() {
    return notchOffer({notchSubject("/apps/demo", "Demo Tool",
                                    {notchItem("/apps/demo", kDemoSupport, 600'000, "Application Support"),
                                     notchItem("/apps/demo", kDemoCache, 500'000, "Cache"),
                                     notchItem("/apps/demo", kDemoAutostart, 4'000, "Launch Agent")})});
}

TEST_F(NotchPageReadingTest, WhatThePageLeavesAloneForNowIsNoRowAndNoPartOfTheHold) {
    std::optional<bool> shown;
    gate->announce(demoOffer(), [&](bool value) { shown = value; });
    EXPECT_EQ(looks, 1) << "the offer did not ask the page to look";
    EXPECT_FALSE(controller->announcement()) << "the panel spoke before the page's look";
    EXPECT_FALSE(shown.has_value());

    // The page keeps the support folder for now, offers the cache folder and
    // does not list the autostart entry.
    const LeftoverOwner demo{"Demo Tool", std::nullopt, "/apps/demo", system_clock::now() - days(3)};
    lookEnds(pageReading({
        pageItem(kDemoSupport, {LeftoverVerdict::Kept{LeftoverVeto::gracePeriod, {}, demo, system_clock::now() + days(27)}}),
        pageItem(kDemoCache, {LeftoverVerdict::Attributed{demo, {LeftoverProof::Ledger{}}}}),
    }));
    ASSERT_TRUE(controller->announcement() && controller->announcement()->asOffer());
    EXPECT_EQ(shown, std::optional<bool>(true));
    EXPECT_EQ(rows(), std::vector<std::string>{kDemoCache});
    EXPECT_EQ(controller->announcement()->asOffer()->offer.bytes, 500'000) << "the hold moves what the page keeps";
}

TEST_F(NotchPageReadingTest, WhatThePageOffersThePanelOffersToo) {
    gate->announce(demoOffer(), [](bool) {});
    const LeftoverOwner demo{"Demo Tool", std::nullopt, "/apps/demo", system_clock::now() - days(90)};
    lookEnds(pageReading({
        pageItem(kDemoSupport, {LeftoverVerdict::Attributed{demo, {LeftoverProof::Ledger{}}}}),
        pageItem(kDemoCache, {LeftoverVerdict::Attributed{demo, {LeftoverProof::Ledger{}}}}),
    }));
    ASSERT_TRUE(controller->announcement() && controller->announcement()->asOffer());
    auto listed = rows();
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<std::string>{kDemoCache, kDemoSupport}));
    EXPECT_EQ(controller->announcement()->asOffer()->offer.bytes, 1'100'000);
}

TEST_F(NotchPageReadingTest, AnAppBackBeforeThePagesLookEndsIsNeverOffered) {
    std::optional<bool> shown;
    gate->announce(demoOffer(), [&](bool value) { shown = value; });
    gate->withdraw({"/apps/demo"});
    EXPECT_EQ(shown, std::optional<bool>(false));
    lookEnds(pageReading({}));
    EXPECT_FALSE(controller->announcement());
}

TEST_F(NotchPageReadingTest, AnOfferOfNothingThePageOffersReachesNoOne) {
    std::optional<bool> shown;
    gate->announce(demoOffer(), [&](bool value) { shown = value; });
    const LeftoverOwner demo{"Demo Tool", std::nullopt, "/apps/demo", system_clock::now() - days(3)};
    lookEnds(pageReading({
        pageItem(kDemoSupport, {LeftoverVerdict::Kept{LeftoverVeto::gracePeriod, {}, demo, system_clock::now() + days(27)}}),
    }));
    EXPECT_EQ(shown, std::optional<bool>(false)) << "the page offers none of it";
    EXPECT_FALSE(controller->announcement());
    EXPECT_FALSE(gate->waiting());
}

}  // namespace
}  // namespace notchPageReadingTest
}  // namespace vantry
