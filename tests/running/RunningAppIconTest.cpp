// A running app's tile draws the picture its desktop entry's Icon= names as
// it is: a picture in greys (a text editor's page, a terminal) once came out
// as a grey slab of the ink.
#include "running/views/AppTileCard.h"

#include "apps/views/AppIconImage.h"
#include "support/IconThemeFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace vantry {
namespace runningAppIconTest {
namespace {

TEST(RunningAppIcon, ATileDrawsTheEntrysPicture) {
    test::ensureApp();
    test::IconThemeFixture theme;
    const auto icons = theme.icons();
    for (std::size_t index = 0; index < icons.size(); ++index) {
        const auto& c = icons[index];
        SCOPED_TRACE(c.what);
        AppTile tile;
        tile.app.bundlePath = theme.entry("terminal-" + std::to_string(index), c.value);
        tile.app.name = "Terminal";
        AppTileCard card(tile, false, false, false, {});
        card.resize(320, 160);
        card.show();
        QApplication::processEvents();
        auto* icon = card.findChild<AppIconImage*>();
        ASSERT_TRUE(icon);
        EXPECT_TRUE(test::showsHalves(icon->grab().toImage(), icon->rect(), c.halves));
    }
}

}  // namespace
}  // namespace runningAppIconTest
}  // namespace vantry
