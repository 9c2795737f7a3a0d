// The Running grid on a real X display, with the real pointer resting on a
// tile while other apps end: what the user aims at must not move away.
#include "running/views/RunningAppsGrid.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace runningGridOnDisplayTest {
namespace {

AppTile tile(const std::string& name) {
    AppTile t;
    t.app.name = name;
    t.app.bundlePath = "/Applications/" + name + ".app";
    t.size = AppTileSize::half;
    return t;
}

std::vector<AppTile> tiles(const std::vector<std::string>& names) {
    std::vector<AppTile> out;
    for (const auto& name : names) out.push_back(tile(name));
    return out;
}

TEST(RunningGridOnDisplay, DISABLED_TheTileUnderThePointerStaysWhileOtherAppsEnd) {
    test::ensureApp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    KitEnvironment::setOverrides(&window, {.reduceMotion = true});
    auto* grid = new RunningAppsGrid({}, &window);
    const std::vector<std::string> names{"Atlas", "Birch", "Cedar", "Dune", "Elm", "Fern", "Grove", "Heath"};
    grid->show(tiles(names), std::nullopt, {}, 884);
    window.resize(900, grid->heightForWidth(884) + 40);
    grid->setGeometry(0, 0, 884, grid->heightForWidth(884));
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->show(tiles(names), std::nullopt, {}, 884);
    QApplication::processEvents();

    const std::string aimed = "/Applications/Fern.app";
    AppTileCard* card = grid->card(aimed);
    ASSERT_NE(card, nullptr);
    const QRect before = card->geometry();
    // The real pointer moves onto the tile, as a hand would aim at it.
    QCursor::setPos(card->mapToGlobal(card->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(grid->underMouse(), 2000);

    // Two apps packed before it end.
    grid->show(tiles({"Atlas", "Cedar", "Elm", "Fern", "Grove", "Heath"}), std::nullopt, {}, 884);
    QApplication::processEvents();
    EXPECT_EQ(grid->card(aimed), card);
    EXPECT_EQ(card->geometry(), before) << "the tile under the pointer moved";
    EXPECT_FALSE(grid->card("/Applications/Birch.app")->isVisible());
    EXPECT_TRUE(grid->isHoldingPlaces());

    // Once the pointer leaves, the grid packs the apps that are left.
    QCursor::setPos(window.mapToGlobal(QPoint(10, window.height() + 200)));
    QTRY_VERIFY_WITH_TIMEOUT(!grid->isHoldingPlaces(), 2000);
    EXPECT_EQ(grid->card("/Applications/Birch.app"), nullptr);
    EXPECT_NE(grid->restingFrame(aimed), before) << "the grid never re-packed";
}

// A suite name of its own: ctest lists a test by its name without "DISABLED_".
TEST(RunningGridOnDisplayRun, TheTileUnderThePointerStaysWhileOtherAppsEnd) {
    test::runOnRealDisplay("RunningGridOnDisplay.DISABLED_TheTileUnderThePointerStaysWhileOtherAppsEnd");
}

}  // namespace
}  // namespace runningGridOnDisplayTest
}  // namespace vantry
