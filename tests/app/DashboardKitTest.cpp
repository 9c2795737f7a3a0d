#include "DelegateHarness.h"

#include "app/views/AppWindows.h"
#include "ui/services/HoldInterruptions.h"
#include "ui/views/ToastHost.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace dashboardKitTest {
namespace {

using test::DelegateHarness;

TEST(DashboardKit, TheDashboardShowsTheModelsCurrentToast) {
    test::ensureApp();
    DelegateHarness harness;
    AppWindows windows;
    windows.attach(*harness.delegate);
    windows.openWindow(MainWindow::kSceneIdentifier);
    ASSERT_TRUE(windows.dashboard());
    auto* host = windows.dashboard()->findChild<ToastHost*>();
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->current());

    harness.model().showToast("Nothing to pause", ToastStyle::info);
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->message(), *harness.model().toast());
    // A newer toast replaces it; the model clearing its toast takes the pill away.
    harness.model().showToast("Cleaned 2.4 GB", ToastStyle::success);
    EXPECT_EQ(host->current()->message().text, "Cleaned 2.4 GB");
    harness.model().toastLifetime = std::chrono::milliseconds(1);
    harness.model().showToast("Done", ToastStyle::success);
    EXPECT_TRUE(QTest::qWaitFor([host] { return host->current() == nullptr; }, 5000));
}

TEST(DashboardKit, GoingToSleepInterruptsHolds) {
    test::ensureApp();
    DelegateHarness harness;
    QSignalSpy interrupted(&HoldInterruptions::shared(), &HoldInterruptions::interrupted);
    harness.delegate->systemWillSleep();
    ASSERT_EQ(interrupted.size(), 1);
    EXPECT_EQ(interrupted.front().front().value<HoldInterruptions::Reason>(),
              HoldInterruptions::Reason::systemSleeping);
}

}  // namespace
}  // namespace dashboardKitTest
}  // namespace vantry
