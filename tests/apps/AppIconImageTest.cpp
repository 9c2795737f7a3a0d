#include "apps/views/AppIconImage.h"
#include "apps/views/AppIconStack.h"
#include "ui/DesignTokens.h"
#include "ui/ColorMath.h"
#include "ui/KitTesting.h"
#include "ui/Palette.h"
#include "ui/views/KitColor.h"

#include <QApplication>
#include <QPainter>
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

QIcon solid(Qt::GlobalColor color) {
    QPixmap square(40, 40);
    square.fill(color);
    return QIcon(square);
}

// Neighbours overlap by the given share of an icon, and the first lies over
// the ones after it; with no overlap they sit edge to edge.
TEST(AppIconStack, NeighboursOverlapByTheirShareWithTheFirstInFront) {
    test::ensureApp();
    test::ScopedAppOverrides shown({.colorScheme = ColorScheme::light, .reduceMotion = true});
    struct Case {
        double overlap;
        double step;  // from one icon's left edge to the next one's
    };
    for (const Case c : {Case{0, 20}, Case{0.25, 15}}) {
        SCOPED_TRACE(c.overlap);
        AppIconStack stack({solid(Qt::red), solid(Qt::blue), solid(Qt::green)}, 20, c.overlap, tokens::clear);
        for (int index = 0; index < 3; ++index) {
            EXPECT_DOUBLE_EQ(stack.iconRect(index).width(), 20);
            EXPECT_DOUBLE_EQ(stack.iconRect(index).x() - stack.iconRect(0).x(), index * c.step);
        }
        stack.resize(stack.sizeHint());
        EXPECT_GE(stack.width(), static_cast<int>(stack.iconRect(2).right()));
        QImage image(stack.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        stack.render(&image);
        const int y = static_cast<int>(stack.iconRect(0).center().y());
        const auto colourAt = [&](double x) { return image.pixelColor(static_cast<int>(x), y); };
        const QRectF first = stack.iconRect(0);
        const QRectF second = stack.iconRect(1);
        // The first icon's right edge is its own colour even where the second lies under it.
        EXPECT_EQ(colourAt(first.right() - 1), QColor(Qt::red));
        EXPECT_EQ(colourAt(second.left() + 1), c.overlap > 0 ? QColor(Qt::red) : QColor(Qt::blue));
        EXPECT_EQ(colourAt(first.right() + 1), QColor(Qt::blue));
        EXPECT_EQ(colourAt(stack.iconRect(2).right() - 1), QColor(Qt::green));
    }
}

}  // namespace
}  // namespace appIconImageTest
}  // namespace vantry
