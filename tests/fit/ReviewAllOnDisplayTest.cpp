// "Review all" on the Overview, on a real X display without a compositor,
// under a board of the gallery computer's readings and a digest of several tasks:
// the sheet slides in whole (what the server shows of its panel is what the
// panel paints, never fragments of it), and Escape pressed at once after the
// click closes it.
#include "docket/DocketReadings.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketBand.h"
#include "docket/views/DocketDecisions.h"
#include "docket/views/DocketPageHeader.h"
#include "gallery/GalleryMachine.h"
#include "gallery/OverviewScreens.h"
#include "overview/services/OverviewRefresh.h"
#include "app/services/VantryModel.h"
#include "app/views/OverviewGrid.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace vantry::fit {
namespace reviewAllOnDisplayTest {
namespace {

Docket severalTasks() {
    DocketInputs inputs;
    inputs.diskTotalGB = 271;
    inputs.diskFreeGB = 4.2;
    inputs.micMuted = true;
    inputs.temporaryBytes = 6'000'000'000;
    inputs.hasOverviewReadings = true;
    Docket docket;
    docket.looked = true;
    docket.tasks = DocketReadings::buildTasks(inputs, std::chrono::system_clock::now());
    return docket;
}

// The share of the area's pixels that differ between two pictures of it.
double differing(const QImage& a, const QImage& b, const QRect& area) {
    const QRect inside = area.intersected(a.rect()).intersected(b.rect());
    if (inside.isEmpty()) return 1;
    int off = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 48) ++off;
        }
    }
    return static_cast<double>(off) / (inside.width() * inside.height());
}

struct Overview {
    QWidget window;
    VantryModel* model = nullptr;
    OverviewGrid* grid = nullptr;

    Overview() {
        model = liveOverviewModel(&window);
        const GalleryMachine& machine = GalleryMachine::shared();
        grid = new OverviewGrid(*model, &window, {machine.appLookup(), machine.givenName(), machine.volumeName()});
        grid->refresher().refreshNow();
        window.resize(1240, 780);
        grid->resize(window.size());
        window.show();
    }
    DocketPage* page() const { return grid->page(); }
    DocketTextButton* reviewButton() const { return page()->band()->header()->reviewButton(); }
};

TEST(ReviewAllOnDisplay, DISABLED_TheSheetArrivesWholeAndEscapeClosesItAtOnce) {
    test::ensureApp();
    test::failOnPaintWarnings();
    // The springs run as a person sees them.
    KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.reduceMotion = false});
    Overview overview;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview.window));
    overview.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&overview.window));
    overview.model->docket().setDocket(severalTasks());
    ASSERT_GE(overview.model->docket().docket().tasks.size(), 2u);
    QTest::qWait(800);
    ASSERT_TRUE(overview.reviewButton() && overview.reviewButton()->isVisible()) << "no \"Review all\"";
    DetailSheetPresenter* sheets = overview.page()->sheets();

    // Opened: once the spring is done the server shows the panel as it paints.
    QTest::mouseClick(overview.reviewButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheets->panel() && sheets->panel()->isVisible(); }, 2000));
    QTest::qWait(900);
    QApplication::processEvents();
    DetailSheetPanel* panel = sheets->panel();
    const QRect area(panel->mapTo(&overview.window, QPoint()), panel->size());
    const QImage painted = panel->grab().toImage();
    const QImage screen = overview.window.screen()->grabWindow(overview.window.winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    const QImage shown = screen.copy(area).scaled(painted.size());
    if (const char* keep = std::getenv("VANTRY_KEEP_SHOTS")) {
        painted.save(QString::fromLocal8Bit(keep) + "/review-painted.png");
        shown.save(QString::fromLocal8Bit(keep) + "/review-shown.png");
    }
    // The card within its shadow; its rounded corners show what is behind them.
    const QRect card = sheets->panelFrame().translated(-panel->pos());
    const QRect body = card.adjusted(18, 18, -18, -18);
    EXPECT_LT(differing(painted, shown, body), 0.01)
        << "what the display shows of the review sheet is not what it paints (fragments, or the page over it)";
    // Nothing of the page is stacked over the open sheet.
    const QObjectList& siblings = overview.page()->children();
    for (qsizetype at = siblings.indexOf(panel) + 1; at < siblings.size(); ++at) {
        const auto* over = qobject_cast<QWidget*>(siblings[at]);
        if (over && over->isVisible() && over->geometry().intersects(panel->geometry()))
            ADD_FAILURE() << over->metaObject()->className() << " lies over the review sheet";
    }

    // Escape closes it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &overview.window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheets->shownItem(); }, 600)) << "Escape left the review open";
    QTest::qWait(700);

    // Escape at once after the click, before the sheet's spring has run.
    QTest::mouseClick(overview.reviewButton(), Qt::LeftButton);
    QTest::qWait(30);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &overview.window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheets->shownItem(); }, 600))
        << "Escape pressed at once left the review open";
    QTest::qWait(800);
    EXPECT_TRUE(!sheets->panel() || !sheets->panel()->isVisible()) << "the panel stayed on screen";
    KitEnvironment::shared().setAppOverrides({});
}

TEST(ReviewAllOnDisplay, TheSheetArrivesWholeAndEscapeClosesItAtOnce) {
    test::runOnRealDisplay("ReviewAllOnDisplay.DISABLED_TheSheetArrivesWholeAndEscapeClosesItAtOnce");
}

}  // namespace
}  // namespace reviewAllOnDisplayTest
}  // namespace vantry::fit
