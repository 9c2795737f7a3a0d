// The Clean page's sheets open inside their screen.
#include "CleanFindings.h"
#include "support/FakeCleanService.h"
#include "support/TestEnvironment.h"

#include "clean/views/CleanSectionView.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowPlacement.h"

#include <QAbstractButton>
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

// Each sheet of the page opens centred over the page's window (it once
// opened in the screen's corner: the app's keep-inside watch moved it before
// it was placed), and still inside the screen.
TEST(CleanSheetPlacement, EverySheetOpensOverItsWindow) {
    test::ensureApp();
    // As the app has it: every window is kept inside its screen as it shows.
    WindowPlacement::keepEveryWindowInside();
    struct Stop {
        ~Stop() { WindowPlacement::stopKeepingEveryWindowInside(); }
    } stop;
    test::FakeCleanService fake;
    AppServices services;
    services.clean = &fake;
    CleanScanSnapshot snapshot;
    snapshot.findings = {finding(CleanTarget::appLogs, "/h/logs/one", 1'000)};
    fake.setSnapshot(snapshot);
    CleanSectionView view;
    KitEnvironment::setOverrides(&view, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    view.resize(1000, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect available = view.screen()->availableGeometry();
    view.move(available.left() + 200, available.top() + 120);
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    const QRect window = view.frameGeometry();
    for (const char* which : {"about", "preview", "record"}) {
        if (std::string_view(which) == "about") {
            QAbstractButton* info = nullptr;
            for (auto* button : view.findChildren<QAbstractButton*>())
                if (button->text() == "About this" && button->isVisible()) info = button;
            ASSERT_TRUE(info);
            QTest::mouseClick(info, Qt::LeftButton);
        } else if (std::string_view(which) == "preview") {
            fake.review().setPreviewing(finding(CleanTarget::appLogs, "/h/logs/one", 1'000));
        } else {
            view.showRecord();
        }
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        CleanSheetDialog* dialog = view.sheetDialog();
        ASSERT_TRUE(dialog) << which;
        ASSERT_TRUE(dialog->isVisible()) << which;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog)) << which;
        // A window manager places it as it maps it: its place is read once it has one.
        const auto centred = [&] {
            return std::abs(dialog->frameGeometry().center().x() - window.center().x()) <= 40;
        };
        const bool settled = QTest::qWaitFor(centred, 2000);
        const QRect placed = dialog->frameGeometry();
        EXPECT_TRUE(available.contains(placed)) << which;
        EXPECT_TRUE(settled && centred()) << which << " at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                               << placed.height() << " over a window at " << window.x() << "," << window.y() << " "
                               << window.width() << "x" << window.height();
        view.setSheet(std::nullopt);
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
    }
}

}  // namespace
}  // namespace cleanSheetPlacementTest
}  // namespace vantry
