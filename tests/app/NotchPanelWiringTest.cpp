#include "DelegateHarness.h"

#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "disk/services/DiskState.h"
#include "leftovers/LeftoverScan.h"
#include "model/services/SettingsState.h"
#include "notch/services/NotchPanelController.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>

namespace vantry {
namespace notchPanelWiringTest {
namespace {

using ::testing::Contains;

LeftoversSubject departed() {
    LeftoversSubject subject;
    subject.id = "/home/sam/Applications/Foo.AppImage";
    subject.name = "Foo";
    return subject;
}

// One panel for the life of the delegate, its survey closure, and its
// review and move going through the delegate's service calls.
TEST(NotchPanelWiring, OnePanelLooksReviewsAndMovesThroughTheDelegate) {
    test::DelegateHarness harness;
    NotchPanelController& panel = harness.delegate->notchPanel();
    EXPECT_EQ(&panel, &harness.delegate->notchPanel());

    harness.delegate->lookingAtLeftovers(std::vector{departed()});
    ASSERT_TRUE(panel.considering());
    EXPECT_TRUE(panel.considering()->isLooking());
    harness.delegate->lookingAtLeftovers(std::nullopt);
    EXPECT_FALSE(panel.considering());

    // The offer is weighed with the real Do Not Disturb reading (unknown
    // here), which never silences: the panel takes it.
    std::optional<bool> shown;
    LeftoversOffer offer;
    offer.subjects = {departed()};
    offer.actionable = true;
    panel.announce(offer, [&shown](bool value) { shown = value; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
    EXPECT_EQ(shown, true);
    EXPECT_TRUE(harness.notchWindow->isOpen);

    // Until the apps service moves them, the receipt says nothing moved.
    panel.commit({{departed().id}, {{departed().id, {"/home/sam/.cache/foo"}}}, 10});
    ASSERT_TRUE(panel.report());
    EXPECT_EQ(panel.report()->askedFiles, 1);
    EXPECT_EQ(panel.report()->goneFiles, 0);

    panel.perform(NotchOutcome::review({departed().id}));
    EXPECT_THAT(harness.callLog, Contains("apps.openLeftoversReview(" + departed().id + ")"));
}

// The departure pipeline's announcers: whenever the panel cannot show, the
// offer goes on as the notification, and the caller learns it was shown.
TEST(NotchPanelWiring, AnOfferThePanelCannotShowIsPostedAsTheNotification) {
    struct Case {
        const char* name;
        std::function<void(test::DelegateHarness&)> set;
        bool panel;  // the panel takes it; else the notification
    };
    const std::vector<Case> cases{
        {"nothing in the way", [](test::DelegateHarness&) {}, true},
        {"no screen to hang from", [](test::DelegateHarness& h) { h.notchWindow->screen = std::nullopt; }, false},
        {"a full-screen window holds the screen", [](test::DelegateHarness& h) { h.notchWindow->claimed = true; }, false},
        {"the screen is mirrored", [](test::DelegateHarness& h) { h.notchWindow->mirrored = true; }, false},
        {"the panel is switched off",
         [](test::DelegateHarness& h) {
             SettingsValues values = h.model().settings().values();
             values.notchAnnouncement = false;
             h.model().settings().setValues(values);
         },
         false},
        {"the popover is open", [](test::DelegateHarness& h) { h.model().popoverVisible = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DelegateHarness harness;
        // The apps service, whose departures speak through the announcers, puts the panel first.
        harness.delegate->apps();
        ASSERT_EQ(harness.delegate->leftoversAnnouncers().members().front(),
                  static_cast<LeftoversAnnouncing*>(&harness.delegate->notchPanel()));
        c.set(harness);
        LeftoversOffer offer;
        offer.title = "Foo left 12 MB behind";
        offer.body = "Review what stayed.";
        offer.subjects = {departed()};
        offer.actionable = true;
        std::optional<bool> shown;
        harness.delegate->leftoversAnnouncers().announce(offer, [&shown](bool value) { shown = value; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
        EXPECT_EQ(shown, true);
        EXPECT_EQ(harness.notchWindow->isOpen, c.panel);
        if (c.panel) {
            EXPECT_TRUE(harness.notifications->posted.empty());
        } else {
            ASSERT_EQ(harness.notifications->posted.size(), 1u);
            EXPECT_EQ(harness.notifications->posted[0].identifier.toStdString(), "vantry.leftovers");
            EXPECT_EQ(harness.notifications->posted[0].title.toStdString(), offer.title);
            EXPECT_EQ(harness.delegate->leftoversSubjects(), std::vector<std::string>{departed().id});
        }
    }
}

// One departure, three surfaces: the Leftovers page keeps Demo Tool's
// support folder for now, offers its cache folder and does not list its
// autostart entry; the panel at the top of the screen, and the notification
// where no panel can show, offer the cache folder alone, in the same words.
TEST(NotchPanelWiring, ThePagePanelAndNotificationSayTheSameOfOneDeparture) {
    struct Planted {
        const char* name;
        std::size_t bytes;
        std::optional<LeftoverVerdict> page;  // none: the page does not list it
    };
    const auto now = std::chrono::system_clock::now();
    const LeftoverOwner demo{"Demo Tool", std::nullopt, "/Applications/Demo Tool.app", now - std::chrono::days(3)};
    // Whole 4 KiB blocks, so what the disk holds (the offer's measure) is the bytes written.
    const std::vector<Planted> planted{
        {"demo-tool-support", 147 * 4096,
         LeftoverVerdict{LeftoverVerdict::Kept{LeftoverVeto::gracePeriod, {}, demo, now + std::chrono::days(27)}}},
        {"demo-tool-cache", 126 * 4096, LeftoverVerdict{LeftoverVerdict::Attributed{demo, {LeftoverProof::Ledger{}}}}},
        {"demo-tool.desktop", 4096, std::nullopt},
    };
    // What the page offers, from the fixture alone: the cache folder's 516,096 bytes.
    const std::string said = "Demo Tool left 516 kB behind.";
    for (const bool panelShows : {true, false}) {
        SCOPED_TRACE(panelShows ? "the panel shows" : "no screen for the panel: the notification");
        test::DelegateHarness harness;
        if (!panelShows) harness.notchWindow->screen = std::nullopt;
        test::TempFolder home;
        // Each pass its own app: an offer made once waits for its answer across starts.
        const std::string app = std::string("/Applications/Demo Tool") + (panelShows ? "" : " 2") + ".app";
        AppLedgerRecord record;
        record.bundlePath = app;
        record.identity.displayName = "Demo Tool";
        AppFootprint footprint;
        LeftoverScan page;
        for (const Planted& leftover : planted) {
            AttributedPath path;
            path.path = home / leftover.name;
            std::ofstream(path.path) << std::string(leftover.bytes, 'x');
            path.sizeBytes = static_cast<std::int64_t>(leftover.bytes);
            path.evidence = AttributionEvidence::bundleIDAnchored;
            footprint.paths.push_back(path);
            if (!leftover.page) continue;
            LeftoverItem item;
            item.id = path.path;
            item.name = leftover.name;
            item.root = LeftoverRoot::applicationSupport;
            item.paths = {path.path};
            item.sizeBytes = path.sizeBytes;
            item.verdict = *leftover.page;
            page.items.push_back(item);
        }
        harness.model().disk().setLeftoverScan(page);
        harness.model().apps().setDeparted({record});
        harness.model().apps().setFootprint(app, footprint);
        EXPECT_FALSE(harness.delegate->apps().offerLeftovers({}, {}));
        NotchPanelController& panel = harness.delegate->notchPanel();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return panelShows ? panel.announcement().has_value() : !harness.notifications->posted.empty(); },
            5000));
        if (panelShows) {
            const auto* offered = panel.announcement()->asOffer();
            ASSERT_TRUE(offered);
            EXPECT_EQ(offered->offer.title, said);
            EXPECT_EQ(offered->offer.bytes, 126 * 4096);
            EXPECT_TRUE(harness.notifications->posted.empty());
        } else {
            ASSERT_EQ(harness.notifications->posted.size(), 1u);
            EXPECT_EQ(harness.notifications->posted[0].title.toStdString(), said);
            EXPECT_FALSE(panel.announcement());
        }
    }
}

}  // namespace
}  // namespace notchPanelWiringTest
}  // namespace vantry
