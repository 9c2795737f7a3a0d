#include "ui/views/GenieFlightLayer.h"

#include "support/TestEnvironment.h"
#include "ui/views/AccessibilityHidden.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace genieFlightTest {
namespace {

GenieFlight flight(QRectF stage, QPointF target, qreal neck, std::string path = "/nowhere.png") {
    return GenieFlight{QUuid::createUuid(), std::move(path), stage, target, neck};
}

TEST(GenieFlightTest, TheBoundsReachFromTheStageDownToTheNeck) {
    // A target above the stage's bottom: exactly one point taller than the stage.
    auto near = flight(QRectF(10, 20, 300, 200), QPointF(150, 100), 20);
    EXPECT_EQ(near.bounds(), QRectF(10, 20, 300, 201));
    auto edge = flight(QRectF(10, 20, 300, 200), QPointF(150, 201), 20);  // target y + neck = bottom + 1
    EXPECT_EQ(edge.bounds().height(), 201);
    // A target 100 points below the bottom with a neck of 20: 120 taller.
    auto far = flight(QRectF(10, 20, 300, 200), QPointF(40, 320), 20);
    EXPECT_EQ(far.bounds(), QRectF(10, 20, 300, 320));
    EXPECT_EQ(far.localTarget(), QPointF(30, 300));

    auto same = far;
    same.stage = QRectF(0, 0, 5, 5);
    EXPECT_EQ(same, far);  // one flight, whatever its stage
    EXPECT_NE(flight(far.stage, far.target, far.neck), far);
}

TEST(GenieFlightTest, TheCurveStartsAtRestAndPoursIntoTheTarget) {
    const QSizeF thumbnail(100, 60);
    const QPointF target(20, 150);
    for (qreal y : {0.0, 10.5, 30.0, 59.0}) {
        auto row = genieRow(y, thumbnail, target, 10, 0);
        ASSERT_TRUE(row) << y;
        EXPECT_DOUBLE_EQ(row->sourceY, y);
        EXPECT_DOUBLE_EQ(row->left, 0);
        EXPECT_DOUBLE_EQ(row->right, 100);
    }
    EXPECT_EQ(genieRow(120, thumbnail, target, 10, 0), std::nullopt);  // below the picture at rest

    // Half way: rows narrow toward the target as they go down, and stay within the picture's width.
    qreal previousWidth = 1e9;
    int drawn = 0;
    for (qreal y = 0; y <= 160; y += 4) {
        auto row = genieRow(y, thumbnail, target, 10, 0.5);
        if (!row) continue;
        ++drawn;
        EXPECT_GE(row->left, 0);
        EXPECT_LE(row->right, 100);
        EXPECT_GE(row->sourceY, 0);
        EXPECT_LE(row->sourceY, 60);
        EXPECT_LE(row->right - row->left, previousWidth + 1e-9);
        previousWidth = row->right - row->left;
    }
    EXPECT_GT(drawn, 5);
    // Arrived: nothing left to draw.
    for (qreal y = 0; y <= 160; y += 4) EXPECT_EQ(genieRow(y, thumbnail, target, 10, 1), std::nullopt);
    EXPECT_EQ(genieRow(5, QSizeF(0, 60), target, 10, 0), std::nullopt);
}

TEST(GenieFlightTest, TheLayerFadesAsItFliesAndTakesNoClicks) {
    test::ensureApp();
    EXPECT_DOUBLE_EQ(GenieFlightLayer::opacity(0), 1);
    EXPECT_DOUBLE_EQ(GenieFlightLayer::opacity(0.5), 0.875);
    EXPECT_DOUBLE_EQ(GenieFlightLayer::opacity(1), 0);

    test::TempFolder folder;
    QImage red(300, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(folder / "shot.png")));
    // Over a blue page, as the Quick Look modal lays it over its content.
    QWidget page;
    page.resize(240, 424);
    QPalette blue;
    blue.setColor(QPalette::Window, Qt::blue);
    page.setPalette(blue);
    page.setAutoFillBackground(true);
    auto& layer = *new GenieFlightLayer(flight(QRectF(0, 0, 240, 240), QPointF(200, 400), 24, folder / "shot.png"),
                                        &page);
    EXPECT_EQ(layer.size(), QSize(240, 424));
    EXPECT_TRUE(layer.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(isHiddenFromAccessibility(&layer));

    // At rest the thumbnail covers its stage (once the store has made it).
    layer.setProgress(0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage drawn = page.grab().toImage();
        const QColor c = drawn.pixelColor(120, 120);
        return c.red() > 200 && c.green() < 60;
    }, 20'000));
    // Half way it is bent toward the target: the stage's top right is uncovered.
    layer.setProgress(0.5);
    const QImage bent = page.grab().toImage();
    EXPECT_EQ(bent.pixelColor(235, 60), QColor(Qt::blue));
    // Arrived: nothing of it shows.
    layer.setProgress(1);
    const QImage gone = page.grab().toImage();
    bool onlyPage = true;
    for (int y = 0; y < gone.height(); y += 3) {
        for (int x = 0; x < gone.width(); x += 3) onlyPage &= gone.pixelColor(x, y) == QColor(Qt::blue);
    }
    EXPECT_TRUE(onlyPage);
}

}  // namespace
}  // namespace genieFlightTest
}  // namespace vantry
