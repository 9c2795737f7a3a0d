#include "app/views/MainWindow.h"
#include "support/TestEnvironment.h"
#include "ui/views/WindowPlacement.h"

#include <QScreen>
#include <QWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace mainWindowTest {
namespace {

TEST(MainWindowTest, OpensAsTheStatusWindow) {
    test::ensureApp();
    MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantry — Status"));
    EXPECT_EQ(window.objectName(), QStringLiteral("dashboard"));
}

// The test screen (800x600) is smaller than the default size and the least:
// the window takes what the screen's free area holds, and so does a
// geometry of the default size handed in after it shows.
TEST(MainWindowTest, FitsItsScreenAsItOpensAndWhenAGeometryIsHandedIn) {
    test::ensureApp();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect room = window.screen()->availableGeometry();
    const auto words = [](const QRect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
               std::to_string(r.y());
    };
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "frame " << words(window.frameGeometry()) << " on "
                                                       << words(room);
    const QMargins frame = window.windowHandle()->frameMargins();
    EXPECT_EQ(window.size(), MainWindow::kDefaultSize.boundedTo(room.size().shrunkBy(frame)));
    window.setGeometry(QRect(QPoint(40, 30), MainWindow::kDefaultSize));
    EXPECT_TRUE(WindowPlacement::keepInside(&window));
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "frame " << words(window.frameGeometry()) << " on "
                                                       << words(room);
}

}  // namespace
}  // namespace mainWindowTest
}  // namespace vantry
