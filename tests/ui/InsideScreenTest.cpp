// Sheets and panels open inside the part of their screen windows may use.
#include "support/GenProperty.h"
#include "support/GenWindowSizes.h"
#include "support/TestEnvironment.h"
#include "ui/views/InsideScreen.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace insideScreenTest {
namespace {

TEST(InsideScreen, MovesTheLeastWayAndShrinksOnlyWhatIsTooLarge) {
    const QRect screen(0, 32, 1024, 736);  // 1024 x 768 under a 32 px top bar
    const struct {
        const char* name;
        QRect wanted;
        QRect placed;
    } cases[] = {
        {"inside: stays", {100, 100, 600, 400}, {100, 100, 600, 400}},
        {"past the right edge: moves left", {700, 100, 600, 400}, {424, 100, 600, 400}},
        {"under the top bar: moves down", {100, 0, 600, 400}, {100, 32, 600, 400}},
        {"past the foot: moves up", {100, 500, 600, 400}, {100, 368, 600, 400}},
        {"taller than the screen: as tall, at its top", {100, 200, 600, 900}, {100, 32, 600, 736}},
        {"larger both ways: the whole screen", {-50, -50, 1400, 900}, {0, 32, 1024, 736}},
    };
    for (const auto& c : cases) EXPECT_EQ(insideScreen(c.wanted, screen), c.placed) << c.name;
    EXPECT_EQ(insideScreen({5, 5, 10, 10}, QRect()), QRect(5, 5, 10, 10)) << "no screen: left as it is";
}

// Over the screens people have, anywhere on a desktop of two side by side:
// the placed window lies inside, keeps its size where it fits, and moves
// only when it must.
TEST(InsideScreen, EveryPlacedWindowLiesInsideItsScreen) {
    const auto run = test::runProperty("InsideScreen.Inside", [] {
        const test::ScreenSize size = *test::genScreen();
        const int left = *rc::gen::element(0, 1920, -1280);
        const QRect screen(left, 0, size.width, size.height);
        const int width = *rc::gen::inRange(1, 4000);
        const int height = *rc::gen::inRange(1, 3000);
        const QRect wanted(*rc::gen::inRange(-3000, 6000), *rc::gen::inRange(-2000, 4000), width, height);
        const QRect placed = insideScreen(wanted, screen);
        RC_ASSERT(screen.contains(placed));
        RC_ASSERT(placed.width() == std::min(width, screen.width()));
        RC_ASSERT(placed.height() == std::min(height, screen.height()));
        if (screen.contains(wanted)) RC_ASSERT(placed == wanted);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

// A dialog larger than its screen, placed partly off it, opens inside.
TEST(InsideScreen, ADialogIsBroughtInsideItsScreen) {
    test::ensureApp();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    QDialog dialog;
    dialog.resize(available.width() + 200, available.height() / 2);
    dialog.move(available.right() - 100, available.top() + 40);
    keepInsideScreen(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    keepInsideScreen(&dialog);
    EXPECT_TRUE(available.contains(dialog.frameGeometry())) << "at " << dialog.frameGeometry().x();
}

}  // namespace
}  // namespace insideScreenTest
}  // namespace vantry
