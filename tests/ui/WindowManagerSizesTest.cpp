// The app places only what it sizes: a window it gives a size past the
// screen's edge is moved inside, while a maximised window's size is the
// window manager's and left as it was made. (A resize the window
// manager makes is read back from a real X server in the live check.)
#include "support/TestEnvironment.h"
#include "ui/views/WindowPlacement.h"

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace vantry {
namespace windowManagerSizesTest {
namespace {

std::string words(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

TEST(WindowManagerSizes, TheAppPlacesWhatItSizesAndLeavesWhatTheWindowManagerMade) {
    test::ensureApp();
    WindowPlacement::keepEveryWindowInside();
    // The tests after this one size their windows past the test screen.
    struct Stop {
        ~Stop() { WindowPlacement::stopKeepingEveryWindowInside(); }
    } stop;
    // Past the test screen's right edge.
    const QRect offScreen(500, 300, 600, 400);
    enum class Maker { app, maximised };
    struct Case {
        const char* name;
        Maker maker;
    };
    const Case cases[] = {
        {"the app sets the geometry", Maker::app},
        {"the window is maximised", Maker::maximised},
    };
    for (const Case& c : cases) {
        // Frameless: framed as it shows, so what follows is a size made after the show.
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.name;
        const QRect room = window.screen()->availableGeometry();
        ASSERT_FALSE(room.contains(offScreen)) << c.name;
        if (c.maker == Maker::app) {
            window.setGeometry(offScreen);
            for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
            EXPECT_TRUE(room.contains(window.frameGeometry()))
                << c.name << ": frame " << words(window.frameGeometry()) << " on " << words(room);
            continue;
        }
        window.setWindowState(Qt::WindowMaximized);
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        // A least size past the screen, given while the window manager holds
        // the size: the window runs past the edge, where the app's own placing
        // would shrink it.
        window.setMinimumSize(room.size() + QSize(100, 100));
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        const QRect made = window.geometry();
        ASSERT_FALSE(room.contains(window.frameGeometry())) << c.name << ": " << words(made);
        EXPECT_TRUE(WindowPlacement::madeByTheWindowManager(&window)) << c.name;
        EXPECT_FALSE(WindowPlacement::keepInside(&window)) << c.name;
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        EXPECT_EQ(window.geometry(), made) << c.name << ": " << words(window.geometry());
        EXPECT_TRUE(window.isMaximized()) << c.name;
    }
}

}  // namespace
}  // namespace windowManagerSizesTest
}  // namespace vantry
