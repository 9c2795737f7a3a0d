// A file's type icon keeps its shape in any box: drawn as large as the
// box's shorter side and centred, never stretched to the box (a theme's
// scalable icon once filled a tall preview pane and read as a tall smear).
#include "support/TestEnvironment.h"
#include "ui/DesignTokens.h"
#include "ui/views/FileThumbnail.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/SymbolImage.h"

#include <QImage>
#include <QPainter>

#include <set>

#include <gtest/gtest.h>

namespace vantry {
namespace fileIconShapeTest {
namespace {

// The bounds of what differs from the ground colour.
QRect drawnBounds(const QImage& image, QRgb ground) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(FileIconShape, ATypeIconIsDrawnSquareInAnyBox) {
    test::ensureApp();
    const QIcon icon = FileTypeIcon::image("report.pdf", false);
    ASSERT_FALSE(icon.isNull());
    const struct {
        const char* name;
        QSize box;
    } cases[] = {{"a tall pane", {90, 360}}, {"a wide strip", {360, 90}}, {"a square", {120, 120}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.box, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            SymbolImage::paintIcon(painter, QRectF(QPointF(0, 0), QSizeF(c.box)), icon, Qt::black);
        }
        const QRect drawn = drawnBounds(image, qRgb(255, 255, 255));
        ASSERT_FALSE(drawn.isEmpty()) << "nothing was drawn";
        const int side = std::min(c.box.width(), c.box.height());
        EXPECT_LE(drawn.width(), side);
        EXPECT_LE(drawn.height(), side);
        // Centred in the box.
        EXPECT_NEAR(drawn.center().x(), c.box.width() / 2, side / 4);
        EXPECT_NEAR(drawn.center().y(), c.box.height() / 2, side / 4);
    }
}

// The preview pane's picture while it shows the type icon: a tall pane
// draws the icon within its width.
TEST(FileIconShape, AThumbnailShowingTheTypeIconKeepsItsShape) {
    test::ensureApp();
    FileThumbnail thumbnail("/nowhere/report.pdf", 256, FileThumbnail::ContentMode::fit, tokens::surfaceWell);
    thumbnail.resize(120, 420);
    ASSERT_TRUE(thumbnail.shown() && thumbnail.shown()->isIcon);
    const QImage image = thumbnail.grab().toImage();
    const QRect drawn = drawnBounds(image, image.pixel(1, 1));
    ASSERT_FALSE(drawn.isEmpty()) << "nothing was drawn";
    // The 8 px margin each side leaves 104 of the width.
    EXPECT_LE(drawn.height(), 104 + 1) << "the icon was stretched to the pane's height";
}

// An icon drawn in one grey at its small size and in full colour at its
// large one (as breeze draws a file of unknown type) keeps its colours where
// it is drawn large, and takes the ink where it is drawn small. (Previews
// and info panels once showed a page-sized slab of the ink.)
TEST(FileIconShape, AnIconIsTintedOnlyWhereItsDrawingIsOneColour) {
    test::ensureApp();
    // A page in one grey at 24 px; at 64 px a white page with a grey picture.
    QImage small(24, 24, QImage::Format_ARGB32);
    small.fill(Qt::transparent);
    QPainter(&small).fillRect(QRect(4, 2, 14, 18), QColor(0x6c, 0x7a, 0x89));
    QImage large(64, 64, QImage::Format_ARGB32);
    large.fill(Qt::transparent);
    {
        QPainter painter(&large);
        painter.fillRect(QRect(10, 4, 44, 56), Qt::white);
        painter.fillRect(QRect(18, 24, 28, 24), QColor(0x5e, 0x6b, 0x78));
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(small));
    icon.addPixmap(QPixmap::fromImage(large));
    const QColor ink(200, 0, 0);
    const auto inks = [&](int side) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            SymbolImage::paintIcon(painter, QRectF(0, 0, side, side), icon, ink);
        }
        std::set<QRgb> colours;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (qAlpha(image.pixel(x, y)) == 255) colours.insert(image.pixel(x, y) & 0xffffff);
        return colours;
    };
    EXPECT_EQ(inks(24), std::set<QRgb>{ink.rgb() & 0xffffff}) << "the one-grey drawing was not tinted";
    const std::set<QRgb> large120 = inks(120);
    EXPECT_TRUE(large120.contains(0xffffff)) << "the page of the coloured drawing was tinted";
    EXPECT_FALSE(large120.contains(ink.rgb() & 0xffffff)) << "the coloured drawing took the ink";
}

// A folder without a picture shows the folder icon whatever its name says:
// a folder named like a PDF draws what any folder draws, and not what the
// PDF does. (A folder in the column preview was once a large document.)
TEST(FileIconShape, AFolderShowsTheFolderIconWhateverItsName) {
    test::ensureApp();
    const auto drawn = [](const char* path, bool folder) {
        FileThumbnail thumbnail(path, 256, FileThumbnail::ContentMode::fit, tokens::surfaceWell);
        thumbnail.setFolder(folder);
        thumbnail.resize(160, 160);
        return thumbnail.grab().toImage();
    };
    const QImage pdfFolder = drawn("/nowhere/report.pdf", true);
    EXPECT_EQ(pdfFolder, drawn("/nowhere/huggingface", true));
    EXPECT_NE(pdfFolder, drawn("/nowhere/report.pdf", false));
    EXPECT_NE(drawn("/nowhere/huggingface", false), pdfFolder) << "a name without an extension drew a folder";
}

}  // namespace
}  // namespace fileIconShapeTest
}  // namespace vantry
