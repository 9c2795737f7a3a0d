// The Clean page's sheets open inside their screen.
#include "CleanFindings.h"
#include "support/FakeCleanService.h"
#include "support/TestEnvironment.h"

#include "clean/views/CleanSectionView.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace cleanSheetPlacementTest {
namespace {

using test::finding;

// Content that asks for more than the screen's width.
class Wide : public QWidget {
public:
    explicit Wide(QSize wanted) : wanted_(wanted) { setWindowTitle("Preview"); }
    QSize sizeHint() const override { return wanted_; }

private:
    QSize wanted_;
};

// A preview that asks for more room than the screen has, over a page that
// stands near the screen's edge, opens inside the screen (it once opened
// partly off it).
TEST(CleanSheetPlacement, ASheetOpensInsideItsScreen) {
    test::ensureApp();
    test::FakeCleanService fake;
    AppServices services;
    services.clean = &fake;
    CleanScanSnapshot snapshot;
    snapshot.findings = {finding(CleanTarget::appLogs, "/h/logs/one", 1'000)};
    fake.setSnapshot(snapshot);
    CleanSectionView view;
    KitEnvironment::setOverrides(&view, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QScreen* screen = view.screen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    view.move(available.right() - 300, available.bottom() - 200);
    view.setSheetMaker(CleanSheet::Kind::preview, [available](const CleanSheet&, std::function<void()>) -> QWidget* {
        return new Wide(QSize(available.width() + 300, available.height() / 2));
    });
    fake.review().setPreviewing(finding(CleanTarget::appLogs, "/h/logs/one", 1'000));
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    CleanSheetDialog* dialog = view.sheetDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    const QRect placed = dialog->frameGeometry();
    EXPECT_TRUE(available.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                            << placed.height() << " on a screen " << available.width() << " wide";
    view.setSheet(std::nullopt);
}

}  // namespace
}  // namespace cleanSheetPlacementTest
}  // namespace vantry
