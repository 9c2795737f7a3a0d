#include "app/services/LaunchPhases.h"
#include "app/services/VantryModel.h"
#include "apps/views/UninstallReviewOverlay.h"
#include "disk/views/DiskQuickLookOverlay.h"
#include "feedback/views/FeedbackOverlay.h"
#include "model/AppDefaults.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/FirstClearOverlay.h"
#include "app/views/OverviewBoardSources.h"
#include "app/views/SheetHost.h"
#include "support/TestEnvironment.h"
#include "running/views/AppAccentSampling.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace dashboardOverlaysTest {
namespace {

// Whether this process still waits for its first frame (a run of every
// test in one process may have shown one already).
bool firstFrameAwaited() {
    LaunchPhases::shared().printAtFirstFrame();
    auto ranAtOnce = std::make_shared<bool>(false);
    LaunchPhases::shared().afterFirstFrame([ranAtOnce] { *ranAtOnce = true; });
    return !*ranAtOnce;
}

template <class Overlay>
Overlay* made(const DesktopDashboardView& view) {
    return view.findChild<Overlay*>(QString(), Qt::FindDirectChildrenOnly);
}

// Before the window's first frame the dashboard makes only the overlays the
// model raises: onboarding's sheet when it is made, feedback when it is
// asked for before the frame (and it shows); the rest come after the frame.
TEST(DashboardOverlays, OnlyWhatTheModelRaisesIsMadeBeforeTheFirstFrame) {
    test::ensureApp();
    if (!firstFrameAwaited()) GTEST_SKIP() << "this process has shown its first frame already";
    AppDefaults::store().remove(DesktopDashboardView::kSidebarCollapsedKey);

    VantryModel onboarding;  // a first run: onboarding is needed
    DesktopDashboardView first(onboarding);
    ASSERT_TRUE(made<SheetHost>(first));
    EXPECT_EQ(made<SheetHost>(first)->current(), SheetHost::Sheet::onboarding);
    EXPECT_FALSE(made<FeedbackOverlay>(first));
    EXPECT_FALSE(first.overlaysMade());

    VantryModel model;
    model.setNeedsOnboarding(false);
    auto view = std::make_unique<DesktopDashboardView>(model);
    for (QObject* overlay : std::initializer_list<QObject*>{made<SheetHost>(*view), made<FeedbackOverlay>(*view),
                                                            made<FirstClearOverlay>(*view),
                                                            made<UninstallReviewOverlay>(*view),
                                                            made<DiskQuickLookOverlay>(*view)}) {
        EXPECT_FALSE(overlay);
    }
    model.setShowFeedback(true);
    ASSERT_TRUE(made<FeedbackOverlay>(*view));
    EXPECT_FALSE(made<SheetHost>(*view));

    view->resize(1080, 760);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->overlaysMade(); }, 2000));
    EXPECT_TRUE(made<FeedbackOverlay>(*view)->isVisible());
    EXPECT_EQ(made<FeedbackOverlay>(*view)->geometry(), view->rect());
    EXPECT_TRUE(first.overlaysMade());
    ASSERT_TRUE(made<SheetHost>(*view));
    EXPECT_FALSE(made<SheetHost>(*view)->current());
}

// A board on screen before the launch's first frame asks for no refresh:
// its live cards fill right after the frame (the grid refreshes then), and
// from then on a board that shows asks as usual.
TEST(DashboardFirstFrame, TheBoardAsksForNoRefreshBeforeTheFirstFrame) {
    test::ensureApp();
    if (!firstFrameAwaited()) GTEST_SKIP() << "this process has shown its first frame already";
    VantryModel model;
    QWidget view;
    view.resize(300, 200);
    const OverviewSources sources = overviewBoardSources(model, &view);
    ASSERT_TRUE(sources.shown);
    view.show();
    ASSERT_TRUE(view.isVisible());
    EXPECT_FALSE(sources.shown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(QTest::qWaitFor([] { return LaunchPhases::shared().firstFramePassed(); }, 2000));
    EXPECT_TRUE(sources.shown());
    view.hide();
    EXPECT_FALSE(sources.shown());
}

// Both boards' day strips ask for an app's accent by its path, measured from its icon.
TEST(DashboardOverlays, TheBoardsTintAnAppWithItsIconsAccent) {
    test::ensureApp();
    AppAccentSampling::forgetAll();
    AppAccentSampling::setIconSource([](const std::string& path) {
        QPixmap picture(32, 32);
        picture.fill(path == "/Apps/Blue.app" ? QColor(0, 0, 255) : QColor(90, 90, 90));
        return QIcon(picture);
    });
    VantryModel model;
    QWidget view;
    const OverviewSources sources = overviewBoardSources(model, &view);
    ASSERT_TRUE(sources.tileLookups.accents);
    const auto blue = sources.tileLookups.accents("/Apps/Blue.app");
    ASSERT_TRUE(blue);
    EXPECT_NEAR(blue->hue, 2.0 / 3, 1e-9);
    EXPECT_FALSE(sources.tileLookups.accents("/Apps/Grey.app"));
    AppAccentSampling::setIconSource({});
    AppAccentSampling::forgetAll();
}

// Asking the dashboard for an overlay makes it, before any frame too.
TEST(DashboardOverlays, AnOverlayAskedForIsMade) {
    test::ensureApp();
    VantryModel model;
    model.setNeedsOnboarding(false);
    DesktopDashboardView view(model);
    EXPECT_TRUE(view.uninstallReview());
    EXPECT_TRUE(view.sheets());
    EXPECT_TRUE(view.feedbackOverlay());
    EXPECT_TRUE(view.firstClear());
    EXPECT_TRUE(view.quickLook());
    EXPECT_TRUE(view.overlaysMade());
}

}  // namespace
}  // namespace dashboardOverlaysTest
}  // namespace vantry
