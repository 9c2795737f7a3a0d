#include "KitTesting.h"

#include "platform/Log.h"
#include "ui/SymbolTable.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/OwnSymbols.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>

namespace vantry {
namespace paintingTest {
namespace {

TEST(ContinuousShape, FillsItsRectangleWithEasedCorners) {
    const QRectF rect(10, 20, 200, 100);
    const QPainterPath path = ContinuousShape::roundedRect(rect, 20);
    EXPECT_NEAR(path.boundingRect().left(), rect.left(), 1e-6);
    EXPECT_NEAR(path.boundingRect().right(), rect.right(), 1e-6);
    EXPECT_NEAR(path.boundingRect().top(), rect.top(), 1e-6);
    EXPECT_NEAR(path.boundingRect().bottom(), rect.bottom(), 1e-6);
    EXPECT_TRUE(path.contains(rect.center()));
    EXPECT_FALSE(path.contains(rect.topLeft() + QPointF(2, 2)));  // the corner is cut
    EXPECT_TRUE(
        path.contains(QPointF(rect.left() + 35, rect.top() + 0.5)));  // past the corner's reach, the edge is straight

    // All four corners are the same curve, mirrored.
    for (qreal dx = 0.25; dx < 40; dx += 1.5) {
        for (qreal dy = 0.25; dy < 40; dy += 1.5) {
            const bool topLeft = path.contains(QPointF(rect.left() + dx, rect.top() + dy));
            EXPECT_EQ(path.contains(QPointF(rect.right() - dx, rect.top() + dy)), topLeft) << dx << "," << dy;
            EXPECT_EQ(path.contains(QPointF(rect.left() + dx, rect.bottom() - dy)), topLeft) << dx << "," << dy;
            EXPECT_EQ(path.contains(QPointF(rect.right() - dx, rect.bottom() - dy)), topLeft) << dx << "," << dy;
            EXPECT_EQ(path.contains(QPointF(rect.left() + dy, rect.top() + dx)), topLeft) << dx << "," << dy;
        }
    }
}

TEST(ContinuousShape, RadiiBeyondTheShapeAndCapsules) {
    const QRectF rect(0, 0, 120, 30);
    EXPECT_EQ(ContinuousShape::roundedRect(rect, 0).boundingRect(), rect);
    EXPECT_TRUE(ContinuousShape::roundedRect(rect, 0).contains(QPointF(0.5, 0.5)));
    const QPainterPath capsule = ContinuousShape::capsule(rect);
    EXPECT_EQ(ContinuousShape::roundedRect(rect, 999).boundingRect(), capsule.boundingRect());
    EXPECT_TRUE(capsule.contains(QPointF(15, 15)));
    EXPECT_FALSE(capsule.contains(QPointF(2, 2)));
    EXPECT_TRUE(capsule.contains(QPointF(60, 1)));
    EXPECT_TRUE(ContinuousShape::roundedRect(QRectF(), 10).isEmpty());
    EXPECT_EQ(ContinuousShape::insetRoundedRect(rect, 15, 2).boundingRect(), rect.adjusted(1, 1, -1, -1));
}

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

QImage canvas() {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(ShadowPainter, BlursBeneathTheShapeWithinItsReach) {
    test::ensureApp();
    const QRectF shape(60, 60, 80, 60);
    const Shadow shadow{QColor(0, 0, 0, 128), 12, QPointF(0, 8)};
    QImage image = canvas();
    {
        QPainter painter(&image);
        ShadowPainter::paint(painter, shape, 14, shadow);
    }
    const int reach = static_cast<int>(ShadowPainter::reach(shadow));
    EXPECT_GT(alphaAt(image, 100, 98), 100);                     // under the middle: nearly the full colour
    EXPECT_GT(alphaAt(image, 100, 60 + 60 + 8 + 3), 0);          // soft past the edge
    EXPECT_EQ(alphaAt(image, 100, 60 + 60 + 8 + reach + 2), 0);  // nothing beyond the reach
    EXPECT_GT(alphaAt(image, 100, 60 + 60 + 6), alphaAt(image, 100, 60 - 2));  // pushed down by y
    EXPECT_EQ(alphaAt(image, 5, 5), 0);

    // A second layer adds to the first; a repeat draws the same from the cache.
    QImage twice = canvas();
    {
        QPainter painter(&twice);
        ShadowPainter::paint(painter, shape, 14, {shadow, Shadow{QColor(0, 0, 0, 60), 3, QPointF(0, 1)}});
    }
    EXPECT_GT(alphaAt(twice, 100, 60 + 60 + 2), alphaAt(image, 100, 60 + 60 + 2));
    QImage again = canvas();
    {
        QPainter painter(&again);
        ShadowPainter::paint(painter, shape, 14, shadow);
    }
    EXPECT_EQ(again, image);

    const Shadow token = Shadow::of(tokens::floatShadow, ViewEnvironment{});
    EXPECT_EQ(token.radius, 24);
    EXPECT_EQ(token.offset, QPointF(0, 12));
    EXPECT_NEAR(token.color.alphaF(), 0.32, 0.01);
}

TEST(SymbolImage, EveryTableSymbolHasAOneColourDrawing) {
    test::ensureApp();
    for (const SymbolEntry& entry : symbolEntries()) {
        const SymbolImage::Source source = SymbolImage::source(entry.symbol);
        EXPECT_TRUE(source == SymbolImage::Source::theme || source == SymbolImage::Source::own) << entry.symbol;
        if (entry.iconNames.empty()) {
            EXPECT_FALSE(OwnSymbols::svg(entry.symbol).isEmpty()) << entry.symbol;
        }
    }
    EXPECT_EQ(SymbolImage::source("chevron.right"), SymbolImage::Source::theme);  // from breeze
    EXPECT_EQ(SymbolImage::source("checkmark.circle.fill"), SymbolImage::Source::own);
    // The "why" mark beside a finding: breeze's one-colour help icon is a
    // life ring, so the question mark is our own drawing.
    EXPECT_EQ(SymbolImage::source("questionmark.circle"), SymbolImage::Source::own);
    EXPECT_TRUE(QSvgRenderer(OwnSymbols::fallbackSvg()).isValid());
    for (const SymbolEntry& entry : symbolEntries()) {
        const QByteArray svg = OwnSymbols::svg(entry.symbol);
        if (!svg.isEmpty()) {
            EXPECT_TRUE(QSvgRenderer(svg).isValid()) << entry.symbol;
        }
    }
}

// Drawn pixels, and whether every one is in the tint.
struct Ink {
    int opaque = 0;
    bool allTint = true;
};

Ink inkOf(const QPixmap& pixmap, const QColor& tint) {
    Ink ink;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 64) continue;
            ++ink.opaque;
            ink.allTint = ink.allTint && std::abs(qRed(pixel) - tint.red()) <= 2 &&
                          std::abs(qGreen(pixel) - tint.green()) <= 2 && std::abs(qBlue(pixel) - tint.blue()) <= 2;
        }
    }
    return ink;
}

TEST(SymbolImage, DrawsInTheTintAndNeverNothing) {
    test::ensureApp();
    const QColor tint(200, 30, 40);
    for (const char* symbol : {"chevron.right", "exclamationmark.triangle.fill", "computer", "no.such.symbol"}) {
        const QPixmap pixmap = SymbolImage::pixmap(symbol, 24, tint);
        EXPECT_EQ(pixmap.size(), QSize(24, 24)) << symbol;
        const Ink ink = inkOf(pixmap, tint);
        EXPECT_GT(ink.opaque, 5) << symbol;
        EXPECT_TRUE(ink.allTint) << symbol;
    }
    EXPECT_EQ(SymbolImage::pixmap("chevron.right", 16, tint, 2).size(), QSize(32, 32));
}

TEST(SymbolImage, AnUnknownNameIsLoggedOnce) {
    test::ensureApp();
    Log::clearRecent();
    // A name the process never drew: what it logged once stays logged for the process.
    static int run = 0;
    const std::string name = "made.up.symbol" + std::to_string(++run);
    EXPECT_EQ(SymbolImage::source(name), SymbolImage::Source::fallback);
    SymbolImage::pixmap(name, 18, Qt::black);
    SymbolImage::pixmap(name, 30, Qt::black);
    int lines = 0;
    for (const LogRecord& record : Log::recent()) {
        if (record.message.find(name) != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace paintingTest
}  // namespace vantry
