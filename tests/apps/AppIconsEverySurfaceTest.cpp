// An app's Icon= is read one way, and every surface that shows the app draws
// that picture as it is. Entries whose Icon= is a theme name once drew grey
// slabs on Installed (a picture in greys was taken for a one-colour drawing
// and filled with the ink) while Updates showed them, and the Developer page
// drew "?" boxes for runtimes whose symbols the table lacked.
#include "AppsPagesFixture.h"

#include "apps/RuntimeInventory.h"
#include "apps/views/AppIconImage.h"
#include "apps/views/RememberedAppIcon.h"
#include "support/IconThemeFixture.h"
#include "ui/views/AppIcons.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/SymbolImage.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vantry {
namespace appIconsEverySurfaceTest {
namespace {

using namespace appspagestest;
using test::showsHalves;

QImage grabbed(QWidget* widget) {
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

class AppIconsEverySurface : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    // The app the inventory makes of a desktop entry with this Icon=.
    InstalledApp entry(const std::string& name, const std::string& icon) {
        const std::string path = theme.entry(name, icon);
        InstalledApp app(path, name, path, test::fixtureName(name), "1.0", 1000, 0, {}, std::nullopt, std::nullopt,
                         false, false, "", false, std::nullopt);
        app.iconName = icon;
        return app;
    }

    test::IconThemeFixture theme;
};

TEST_F(AppIconsEverySurface, TheLookupReadsThemeNamesPathsAndPixmapsAndElseTheGenericIcon) {
    for (const auto& c : theme.icons()) {
        SCOPED_TRACE(c.what);
        const auto icon = AppIcons::iconForIconValue(c.value);
        ASSERT_TRUE(icon);
        const QImage image = icon->pixmap(48, 48).toImage();
        EXPECT_TRUE(showsHalves(image, image.rect(), c.halves));
    }
    // Not in the desktop's theme: breeze, the fallback theme, has it.
    const auto calculator = AppIcons::iconForIconValue("accessories-calculator");
    ASSERT_TRUE(calculator);
    const QImage generic = AppIcons::appIconFor("").pixmap(32, 32).toImage();
    EXPECT_NE(calculator->pixmap(32, 32).toImage(), generic);
    // Nothing holds these: no icon, and the app shows the generic one.
    for (const std::string& nothing : {std::string("vantry-fixture-no-such-icon"), std::string("../pixmaps/ImageMagick"),
                                       theme.folder() / "own/missing.png", std::string()}) {
        EXPECT_FALSE(AppIcons::iconForIconValue(nothing)) << nothing;
        EXPECT_EQ(AppIcons::appIconFor(nothing).pixmap(32, 32).toImage(), generic) << nothing;
    }
}

TEST_F(AppIconsEverySurface, InstalledUpdatesAndTheLeftoversDrawThePicture) {
    const auto icons = theme.icons();
    for (std::size_t index = 0; index < icons.size(); ++index) {
        const auto& c = icons[index];
        SCOPED_TRACE(c.what);
        const InstalledApp app = entry("editor-" + std::to_string(index), c.value);

        // Installed, as a list row and as a grid tile.
        AppListRow row(app, false, false, std::nullopt);
        row.resize(600, 60);
        grabbed(&row);
        auto* listed = row.findChild<AppIconImage*>();
        ASSERT_TRUE(listed);
        EXPECT_TRUE(showsHalves(listed->grab().toImage(), listed->rect(), c.halves)) << "Installed list";
        std::unique_ptr<CollectionTile> tile(AppGridCell::make(app, false, false, std::nullopt));
        tile->resize(tile->sizeHint());
        EXPECT_TRUE(showsHalves(grabbed(tile.get()), tile->iconRect(), c.halves)) << "Installed grid";

        // The leftovers of an app still here show its own icon.
        RememberedAppIcon owner(app.bundlePath, 32, "app.dashed");
        grabbed(&owner);
        auto* ownerIcon = owner.findChild<AppIconImage*>();
        ASSERT_TRUE(ownerIcon);
        EXPECT_TRUE(showsHalves(ownerIcon->grab().toImage(), ownerIcon->rect(), c.halves)) << "Leftovers";

        // Updates, for the installed app an update names.
        Harness h;
        InstalledApp named = app;
        named.name = test::fixtureName("updated-" + std::to_string(index));
        h.apps.setInstalled({named});
        h.apps.setUpdates({pending(named.name, true)});
        auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
        const QString id = QString::fromStdString("apt:" + named.name);
        QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(id), 5000);
        QLabel* picture = nullptr;
        for (auto* label : page->browser()->itemFrame(id)->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) picture = label;
        }
        ASSERT_TRUE(picture);
        const QImage shown = picture->pixmap().toImage();
        EXPECT_TRUE(showsHalves(shown, shown.rect(), c.halves)) << "Updates";
    }
}

// The Developer page's runtimes are drawn from the symbol table, never as
// the fallback "?" box.
TEST_F(AppIconsEverySurface, EveryRuntimeHasItsSymbol) {
    for (const auto& probe : AppsScanner::runtimeTable) {
        EXPECT_NE(SymbolImage::source(probe.symbol), SymbolImage::Source::fallback) << probe.name;
    }
}

}  // namespace
}  // namespace appIconsEverySurfaceTest
}  // namespace vantry
