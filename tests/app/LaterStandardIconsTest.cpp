#include "app/views/LaterStandardIcons.h"

#include "support/TestEnvironment.h"
#include "ui/ColorMath.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/KitColor.h"

#include <QApplication>
#include <QMenu>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace vantry {
namespace laterStandardIconsTest {
namespace {

// The icons read late are the pictures the style itself gives, at every
// size asked and for text running either way; every other icon comes from
// the style as it is.
TEST(LaterStandardIcons, LateIconsAreTheStylesOwnPictures) {
    test::ensureApp();
    LaterStandardIcons late;
    std::unique_ptr<QStyle> own(QStyleFactory::create(late.baseStyle()->name()));
    ASSERT_TRUE(own);
    const struct {
        QStyle::StandardPixmap icon;
        bool readLate;
    } cases[] = {{QStyle::SP_ToolBarHorizontalExtensionButton, true},
                 {QStyle::SP_ToolBarVerticalExtensionButton, true},
                 {QStyle::SP_LineEditClearButton, true},
                 {QStyle::SP_TrashIcon, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.icon));
        EXPECT_EQ(LaterStandardIcons::readsLate(entry.icon), entry.readLate);
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon icon = late.standardIcon(entry.icon, &option);
            const QIcon expected = own->standardIcon(entry.icon, &option);
            EXPECT_FALSE(icon.isNull());
            for (int size : {8, 16, 32}) {
                EXPECT_EQ(icon.pixmap(size, size).toImage(), expected.pixmap(size, size).toImage()) << size;
            }
            EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        }
    }
}

// The lightest of a menu row's inked pixels (3:1 or more against the row's
// most common colour) above the middle one: a text drawn once has its ink
// at the top, a copy etched under it in the palette's light colour stands
// well above it on a dark menu.
int etchedAbove(QStyle& style, ColorScheme scheme) {
    ViewEnvironment environment;
    environment.colorScheme = scheme;
    QMenu menu;
    menu.setStyle(&style);
    menu.setPalette(qtPalette(environment));
    QAction* back = menu.addAction(QStringLiteral("Back to where you were"));
    back->setEnabled(false);
    menu.addAction(QStringLiteral("Forward"));
    menu.adjustSize();
    const QImage shot = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect row = menu.actionGeometry(back).intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) ++counts[shot.pixel(x, y)];
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    const auto rgba = [](QRgb c) { return Rgba{qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0, 1}; };
    std::vector<int> inked;
    for (const auto& [colour, count] : counts)
        if (contrastRatio(rgba(colour), rgba(ground)) >= 3)
            for (int n = 0; n < count; ++n) inked.push_back(QColor(colour).lightness());
    if (inked.size() < 10) return -1;
    std::sort(inked.begin(), inked.end());
    return inked.back() - inked[inked.size() / 2];
}

// A disabled menu entry (the Go menu's Back in a fresh window) is drawn once
// in the disabled ink, in both schemes; the desktop's own style draws a copy
// beneath it in the light colour, which shows on the dark menu.
TEST(LaterStandardIcons, ADisabledMenuEntryIsDrawnOnce) {
    test::ensureApp();
    LaterStandardIcons late;
    std::unique_ptr<QStyle> own(QStyleFactory::create(late.baseStyle()->name()));
    ASSERT_TRUE(own);
    EXPECT_EQ(late.styleHint(QStyle::SH_EtchDisabledText), 0);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const int above = etchedAbove(late, scheme);
        EXPECT_GE(above, 0) << "the disabled entry shows no text";
        EXPECT_LE(above, 40) << (scheme == ColorScheme::dark ? "dark" : "light");
    }
    EXPECT_GT(etchedAbove(*own, ColorScheme::dark), 40) << "the measure sees the etched copy";
}

}  // namespace
}  // namespace laterStandardIconsTest
}  // namespace vantry
