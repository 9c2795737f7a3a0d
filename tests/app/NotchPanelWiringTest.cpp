#include "DelegateHarness.h"

#include "notch/services/NotchPanelController.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantry {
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

}  // namespace
}  // namespace vantry
