#include "DelegateHarness.h"
#include "app/services/LiveServiceCalls.h"
#include "base/services/BackgroundLane.h"
#include "apps/services/AppsState.h"
#include "model/DesktopSection.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace vantry {
namespace leftoversReviewCallTest {
namespace {

// "See what stayed" opens the uninstall review over the departed apps it
// names; naming none leads to the Leftovers page instead.
TEST(LeftoversReviewCall, OpensTheReviewOverTheNamedAppsOrElseTheLeftoversPage) {
    test::DelegateHarness harness;
    harness.launch();
    LiveServiceCalls live(*harness.delegate);
    AppsState& apps = harness.model().apps();

    live.openLeftoversReview({});
    EXPECT_FALSE(apps.reviewIDs());
    EXPECT_EQ(harness.model().desktopSection(), DesktopSection::leftovers);

    // Only the named apps that are still gone are reviewed, on the apps section.
    AppLedgerRecord record;
    record.bundlePath = "/Applications/Gone.app";
    apps.setDeparted({record});
    live.openLeftoversReview({"/Applications/Gone.app", "/Applications/Left.app"});
    EXPECT_EQ(apps.reviewIDs(), (std::set<std::string>{"/Applications/Gone.app"}));
    EXPECT_TRUE(apps.reviewExpanded().empty());
    EXPECT_EQ(harness.model().desktopSection(), DesktopSection::apps);
    EXPECT_EQ(live.departedAppIDs(), (std::vector<std::string>{"/Applications/Gone.app"}));
    // The review started the departed app's survey: it ends before the harness goes.
    QThreadPool::globalInstance()->waitForDone();
    BackgroundLane::shared().userInitiatedPool().waitForDone();
    BackgroundLane::shared().utilityPool().waitForDone();
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace leftoversReviewCallTest
}  // namespace vantry
