#include "KitTesting.h"

#include "ui/MascotLook.h"
#include "ui/views/KitColor.h"
#include "ui/views/MarkParts.h"
#include "ui/views/StatusGlyph.h"
#include "ui/views/VantryMark.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace brandMarkTest {
namespace {

void expectExtent(const QPainterPath& path, double left, double right, double top, double bottom, double tolerance,
                  const char* name) {
    const QRectF box = path.boundingRect();
    EXPECT_NEAR(box.left(), left, tolerance) << name;
    EXPECT_NEAR(box.right(), right, tolerance) << name;
    EXPECT_NEAR(box.top(), top, tolerance) << name;
    EXPECT_NEAR(box.bottom(), bottom, tolerance) << name;
}

TEST(BrandMark, OutlinesLieWhereTheGridPutsThem) {
    const auto calm = markParts(VantryExpression::calm);
    const auto working = markParts(VantryExpression::working);
    const auto pleased = markParts(VantryExpression::pleased);
    const auto concerned = markParts(VantryExpression::concerned);
    const auto looking = markParts(VantryExpression::looking);
    const auto plunging = stateParts(MenuState::plunging);
    const auto paused = stateParts(MenuState::paused);
    const struct {
        const char* name;
        QPainterPath path;
        double left, right, top, bottom, tolerance;
    } cases[] = {
        {"tall right eye", calm[0].path, 39.4265, 44.4265, 17.0874, 25.3178, 1e-6},
        {"tall left eye", calm[1].path, 22.1361, 27.1361, 17.0874, 25.3178, 1e-6},
        {"squint right eye", working[0].path, 37.43, 46.43, 18.7, 23.7, 1e-6},
        {"squint left eye", working[1].path, 20.14, 29.14, 18.7, 23.7, 1e-6},
        {"happy right eye", pleased[0].path, 35.4, 48.5, 16.4, 26.4, 0.15},
        {"happy left eye", pleased[1].path, 18.1, 31.2, 16.4, 26.4, 0.15},
        {"smile", calm[2].path, 19.403, 47.1598, 30.5489, 40.3672, 1e-3},
        {"frown", concerned[2].path, 19.403, 47.1598, 30.5489, 40.3672, 1e-3},
        {"flat mouth", looking[2].path, 22.8066, 43.7562, 32.95805, 37.95805, 1e-6},
        {"round mouth", plunging[2].path, 26.7814, 39.7814, 30.95805, 39.95805, 1e-6},
        {"pause mouth", paused[2].path, 25.7814, 40.7814, 30.5489, 40.3672, 1e-6},
        {"shell", calm[3].path, 0, 66.5625, 0, 66.5625, 1e-6},
    };
    for (const auto& c : cases) expectExtent(c.path, c.left, c.right, c.top, c.bottom, c.tolerance, c.name);

    // The shell leaves its window open and its chin solid; the frown is the
    // smile turned over in the same band.
    const QPainterPath& shell = calm[3].path;
    EXPECT_FALSE(shell.contains(QPointF(33, 20)));
    EXPECT_FALSE(shell.contains(QPointF(7, 30)));
    EXPECT_TRUE(shell.contains(QPointF(7, 40)));  // beside the narrowed window
    EXPECT_TRUE(shell.contains(QPointF(33, 58)));
    EXPECT_TRUE(shell.contains(QPointF(33, 2)));
    EXPECT_TRUE(calm[2].path.contains(QPointF(33.28, 38)));  // the smile dips in the middle
    EXPECT_FALSE(calm[2].path.contains(QPointF(33.28, 32.5)));
    EXPECT_TRUE(concerned[2].path.contains(QPointF(33.28, 32.5)));
    EXPECT_FALSE(paused[2].path.contains(QPointF(33.28, 35.4)));
}

TEST(BrandMark, ExpressionsAndStatesPickTheirParts) {
    auto same = [](const MarkPart& a, const MarkPart& b) { return a.path == b.path && a.eoFill == b.eoFill; };
    const auto calm = markParts(VantryExpression::calm);
    const auto concerned = markParts(VantryExpression::concerned);
    EXPECT_TRUE(same(calm[0], concerned[0]) && same(calm[1], concerned[1]) && same(calm[3], concerned[3]));
    EXPECT_FALSE(same(calm[2], concerned[2]));
    EXPECT_TRUE(same(markParts(VantryExpression::working)[2], markParts(VantryExpression::looking)[2]));
    EXPECT_FALSE(same(markParts(VantryExpression::working)[0], calm[0]));
    EXPECT_TRUE(same(markParts(VantryExpression::pleased)[2], calm[2]));

    const struct {
        MenuState state;
        VantryExpression sameMouthAs;
    } states[] = {{MenuState::flowing, VantryExpression::calm},
                  {MenuState::backingUp, VantryExpression::looking},
                  {MenuState::clogged, VantryExpression::concerned}};
    for (const auto& c : states) {
        const auto parts = stateParts(c.state);
        EXPECT_TRUE(same(parts[0], calm[0]) && same(parts[1], calm[1]) && same(parts[3], calm[3]));
        EXPECT_TRUE(same(parts[2], markParts(c.sameMouthAs)[2]));
    }
    for (const auto& part : stateParts(MenuState::plunging)) EXPECT_FALSE(part.eoFill);
}

TEST(BrandMark, ScalesUniformlyIntoTheCentreOfItsFrame) {
    const QTransform wide = markTransform({134, 67});
    EXPECT_EQ(wide.map(QPointF(0, 0)), QPointF(33.5, 0));
    EXPECT_EQ(wide.map(QPointF(67, 67)), QPointF(100.5, 67));
    const QTransform tall = markTransform({20, 40});
    EXPECT_NEAR(tall.map(QPointF(67, 67)).x(), 20, 1e-9);
    EXPECT_NEAR(tall.map(QPointF(0, 0)).y(), 10, 1e-9);
    EXPECT_EQ(markTransform({0, 0}).map(QPointF(67, 67)), QPointF(0, 0));
}

class MarkView : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};

TEST_F(MarkView, DrawsTheMarkCentredAndHidesItFromAssistiveTechnology) {
    VantryMark mark(Color(Rgba::hex(0x2B8A3E)), VantryExpression::calm);
    mark.resize(134, 67);
    const QImage image = test::snapshot(&mark, "vantry-mark");
    const qreal ratio = image.devicePixelRatio();
    auto at = [&](double x, double y) { return QColor(image.pixel(QPoint(int(x * ratio), int(y * ratio)))); };
    const QColor ground = at(1, 1);
    EXPECT_NE(ground.rgb(), QColor(0x2B8A3E).rgb());
    EXPECT_EQ(at(20, 33), ground);  // left of the centred square
    EXPECT_EQ(at(33.5 + 33, 2).rgb(), QColor(0x2B8A3E).rgb());   // the shell's top band
    EXPECT_EQ(at(33.5 + 33, 12), ground);  // the window
    EXPECT_EQ(at(33.5 + 42, 21).rgb(), QColor(0x2B8A3E).rgb());  // an eye

    mark.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mark));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&mark);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().invisible);
    EXPECT_EQ(accessible->childCount(), 0);
}

TEST_F(MarkView, AColourMovesOnlyWithAChangeOfExpression) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    VantryMark mark(Color(Rgba::hex(0xFF0000)), VantryExpression::calm);
    mark.setColor(Color(Rgba::hex(0x00FF00)));
    EXPECT_FALSE(mark.isAnimating());
    EXPECT_EQ(mark.drawnColor(), QColor(0x00FF00));

    mark.setLook(Color(Rgba::hex(0x0000FF)), VantryExpression::pleased);
    EXPECT_EQ(mark.expression(), VantryExpression::pleased);  // the outlines swap at once
    EXPECT_TRUE(mark.isAnimating());
    EXPECT_EQ(mark.drawnColor(), QColor(0x00FF00));
    QTRY_VERIFY(!mark.isAnimating());
    EXPECT_EQ(mark.drawnColor(), QColor(0x0000FF));

    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    mark.setLook(Color(Rgba::hex(0xFF0000)), VantryExpression::working);
    EXPECT_FALSE(mark.isAnimating());
    EXPECT_EQ(mark.drawnColor(), QColor(0xFF0000));
}

TEST(StatusGlyph, DescribesTheStateAndTheOrphans) {
    test::ensureApp();
    const struct {
        MenuState state;
        int orphans;
        const char* want;
    } cases[] = {
        {MenuState::clogged, 0, "Vantry: clogged — swapping to disk"},
        {MenuState::clogged, 3, "Vantry: clogged — swapping to disk · 3 agent orphans"},
        {MenuState::flowing, 1, "Vantry: flowing freely · 1 agent orphan"},
        {MenuState::paused, -2, "Vantry: paused — Autopilot snoozed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MascotLook::glyphDescription(c.state, c.orphans), c.want);
        EXPECT_EQ(statusGlyphImage(c.state, c.orphans, 18, GlyphInk::dark).text("Description").toStdString(), c.want);
    }
}

TEST(StatusGlyph, IsUprightInTheInkAskedFor) {
    test::ensureApp();
    const double side = 67 * 2;  // two pixels per design unit
    auto pixel = [&](const QImage& image, double x, double y) {
        return QColor::fromRgba(image.pixel(int(x * 2), int(y * 2)));
    };
    const QImage dark = statusGlyphImage(MenuState::flowing, 0, side, GlyphInk::dark);
    ASSERT_EQ(dark.size(), QSize(134, 134));
    // The eyes are in the upper half; flipped, they would land in the window below.
    EXPECT_EQ(pixel(dark, 41.9, 21), QColor(Qt::black));
    EXPECT_EQ(pixel(dark, 41.9, 46).alpha(), 0);
    EXPECT_EQ(pixel(dark, 33.28, 2), QColor(Qt::black));

    const QImage light = statusGlyphImage(MenuState::flowing, 0, side, GlyphInk::light);
    EXPECT_EQ(pixel(light, 41.9, 21), QColor(Qt::white));

    // Paused shows the pause bars, plunging the round mouth.
    const QImage paused = statusGlyphImage(MenuState::paused, 0, side, GlyphInk::dark);
    const QImage plunging = statusGlyphImage(MenuState::plunging, 0, side, GlyphInk::dark);
    EXPECT_EQ(pixel(paused, 28.28, 35.4), QColor(Qt::black));
    EXPECT_EQ(pixel(paused, 33.28, 35.4).alpha(), 0);
    EXPECT_EQ(pixel(plunging, 33.28, 35.4), QColor(Qt::black));

    const QIcon icon = statusGlyphIcon(MenuState::clogged, 0, GlyphInk::light);
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}}));
    EXPECT_TRUE(statusGlyphImage(MenuState::flowing, 0, std::nan(""), GlyphInk::dark).isNull());
}

}  // namespace
}  // namespace brandMarkTest
}  // namespace vantry
