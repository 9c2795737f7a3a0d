#include "apps/views/AppIconImage.h"
#include "ui/ColorMath.h"
#include "ui/KitTesting.h"
#include "ui/Palette.h"
#include "ui/views/KitColor.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace appIconImageTest {
namespace {

// A folder's picture is the theme's one-colour drawing: on the dark ground it
// must not vanish into the card as a dark outline does.
TEST(AppIconImage, AFoldersPictureReadsInBothSchemes) {
    test::ensureApp();
    test::TempFolder folder;
    const std::string inner = folder.mkdir("com.example.Sketchpad");
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        test::ScopedAppOverrides shown({.colorScheme = scheme, .reduceMotion = true});
        QWidget ground;
        ground.setAutoFillBackground(true);
        ground.setPalette(QPalette(toQColor(paletteColor("surface-card", scheme))));
        auto* icon = new AppIconImage(inner, 22, &ground);
        ground.resize(icon->size());
        ground.show();
        QApplication::processEvents();
        const QImage image = ground.grab().toImage();
        const Rgba back = paletteColor("surface-card", scheme);
        double best = 1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                best = std::max(best, contrastRatio(toRgba(image.pixelColor(x, y)), back));
            }
        }
        EXPECT_GE(best, 3.0);
    }
}

}  // namespace
}  // namespace appIconImageTest
}  // namespace vantry
