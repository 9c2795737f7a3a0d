#include "DelegateHarness.h"

#include "model/services/SettingsState.h"
#include "notch/services/NotchPanelController.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace notchPanelWiringTest
}  // namespace vantry
