/*
 * Checks the fills, rims, geometry and entry motion of cards, floating panels, bars and grounds.
 * The thread through most cases is the environment: a surface picks its fill from the ground it
 * lies on and hands its own fill down as the ground of its content. Changing the overrides on an
 * outer widget must therefore reach every surface below it. Exact colours come from the
 * environment of the widget under test or its window, and painting is checked on single pixels
 * chosen away from corners and content.
 */
#include "KitTesting.h"

#include "ui/CardFill.h"
#include "ui/ColorMath.h"
#include "ui/views/AlphaOutline.h"
#include "ui/views/BackPanel.h"
#include "ui/views/CardGround.h"
#include "ui/views/CardSurface.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/FloatingPanelSurface.h"
#include "ui/views/GlassBarSurface.h"
#include "ui/views/GlassFloatSurface.h"
#include "ui/views/GlassGroup.h"
#include "ui/views/GlassPillSurface.h"
#include "ui/MotionTransaction.h"
#include "ui/views/KitColor.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PopoverBackground.h"
#include "ui/views/PopoverGlass.h"
#include "ui/views/WindowGround.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace surfacesTest {
namespace {

double ratioOf(const Rgba& a, const Rgba& b) {
    return contrastRatio(a, b);
}

// Holds one window with a column for the surfaces. The window owns the layout and whatever is
// added to it, so the tests never delete their widgets.
class Surfaces : public ::testing::Test {
protected:
    // The application has to exist before the first `QWidget` is constructed, so the order of
    // these lines matters.
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        column = new QVBoxLayout(window.get());
    }
    // Gives the window a fixed size and waits until it is on screen, so that geometry read
    // afterwards is final. It returns void because `ASSERT_TRUE` needs that.
    void show() {
        window->resize(400, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Built anew on each call, so it shows the overrides set up to that moment. A colour stored
    // earlier in a test does not follow a later change.
    ViewEnvironment environment() const { return KitEnvironment::of(window.get()); }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
};

TEST_F(Surfaces, ACardStandsOffWhatItLiesOnAndIsTheGroundOfItsContent) {
    auto* outer = new CardSurface(18);
    auto* inner = new CardSurface(12);
    auto* content = new QLabel("x");
    // Adding to a layout also sets the parent, and the environment follows that chain: content,
    // inner card, outer card, window.
    outer->contentLayout()->addWidget(inner);
    inner->contentLayout()->addWidget(content);
    column->addWidget(outer);
    show();
    const Rgba card = environment().color(tokens::surfaceCard);
    // No ground set: the card lies on "surface-card" itself, so it steps away from it.
    EXPECT_NE(outer->fill(), card);
    EXPECT_NEAR(ratioOf(outer->fill(), card), 1.0652, 0.002);
    // The inner card measures against the outer fill: "surface-card" stands off it again.
    EXPECT_EQ(inner->fill(), CardFill::fill(outer->fill(), card));
    // Fills alternate with depth: on "surface-card" the outer card steps away, and on that stepped
    // fill the inner one can use "surface-card" again.
    EXPECT_EQ(inner->fill(), card);
    EXPECT_EQ(KitEnvironment::of(content).ground(), inner->fill());
    // Asked about itself, a card reports its own fill and not what lies beneath it. To get the
    // ground under a card, ask its parent.
    EXPECT_EQ(KitEnvironment::of(inner).ground(), inner->fill());

    // A darker screen ground: the card colour stands off it and is used as it is.
    KitEnvironment::setOverrides(window.get(), {.cardGround = environment().color(tokens::surfaceWell)});
    EXPECT_EQ(outer->fill(), card);
    // In dark the fill follows the scheme.
    KitEnvironment::setOverrides(window.get(), {.colorScheme = ColorScheme::dark});
    EXPECT_EQ(KitEnvironment::of(content).colorScheme, ColorScheme::dark);
    // The step is back at 1.0652, so this set of overrides replaced the earlier one, and the
    // darker ground went with it. Had that ground stayed, the card colour would have been used as
    // it is and the ratio would be 1.
    EXPECT_NEAR(ratioOf(outer->fill(), paletteColor("surface-card", ColorScheme::dark)), 1.0652, 0.002);
}

TEST_F(Surfaces, ATintedCardFillsWithItsTintAndHandsItDown) {
    auto* card = new CardSurface(12, Color(tokens::brand2));
    auto* content = new QLabel("x");
    card->contentLayout()->addWidget(content);
    column->addWidget(card);
    show();
    EXPECT_EQ(card->fill(), environment().color(tokens::brand2));
    EXPECT_EQ(KitEnvironment::of(content).ground(), environment().color(tokens::brand2));
    // A see-through tint hands down what it looks like over the ground.
    card->setTint(Color(tokens::brand2.at(0.5)));
    // `environment()` belongs to the window, so its ground is what lies under the card. The blend
    // gives content an opaque colour to measure against, here halfway between the ground and the
    // tint.
    EXPECT_EQ(KitEnvironment::of(content).ground(),
              environment().color(tokens::brand2.at(0.5)).over(environment().ground()));
}

TEST_F(Surfaces, IncreasedContrastAddsARimToTheFlatCardOnly) {
    auto* card = new CardSurface(12);
    card->setFixedHeight(40);
    column->addWidget(card);
    show();
    EXPECT_EQ(card->look(), GlassLooks::Look::solid);
    // The rim appears only with increased contrast; a flat card alone does not bring it.
    EXPECT_FALSE(card->drawsContrastBorder());
    KitEnvironment::setOverrides(window.get(), {.increaseContrast = true, .cardStyle = CardStyle::liquid});
    // Liquid asks for glass, but there is none here: the flat card with its rim.
    EXPECT_EQ(card->look(), GlassLooks::Look::solid);
    EXPECT_TRUE(card->drawsContrastBorder());
    const QImage image = test::snapshot(card, "card-contrast-rim");
    const QColor rim = toQColor(environment().color(tokens::inkSecondary));
    // Halfway along the top row the rim is straight, clear of the rounded corners. The limit of 40
    // covers the red and green differences together and leaves room for a rim blended with the
    // fill.
    const QColor edge(image.pixel(image.width() / 2, 0));
    EXPECT_LT(std::abs(edge.red() - rim.red()) + std::abs(edge.green() - rim.green()), 40);
}

TEST_F(Surfaces, AScreenGroundIsPaintedAndHandedDown) {
    auto* ground = new CardGround(tokens::surfaceWell);
    auto* card = new CardSurface(12);
    card->setFixedHeight(30);
    // The margin of 20 keeps the card away from (2, 2), so the pixel sampled there shows the
    // ground alone.
    ground->contentLayout()->setContentsMargins(20, 20, 20, 20);
    ground->contentLayout()->addWidget(card);
    column->addWidget(ground);
    show();
    EXPECT_EQ(KitEnvironment::of(card).colorScheme, environment().colorScheme);
    const Rgba well = environment().color(tokens::surfaceWell);
    // The parent is asked because the card itself would answer with its own fill.
    EXPECT_EQ(KitEnvironment::of(card->parentWidget()).ground(), well);
    const QImage image = test::snapshot(ground, "card-ground");
    EXPECT_EQ(QColor(image.pixel(2, 2)), toQColor(well));
}

TEST_F(Surfaces, FloatingSurfacesAreSolidPanelsAndHandTheirPanelDown) {
    auto* surface = new GlassFloatSurface(18, Material::ultraThin);
    auto* content = new QLabel("x");
    surface->contentLayout()->addWidget(content);
    column->addWidget(surface);
    show();
    EXPECT_EQ(surface->look(), GlassLooks::Look::material);
    EXPECT_EQ(KitEnvironment::of(content).ground(), environment().color(tokens::surfacePanel));
    KitEnvironment::setOverrides(window.get(), {.reduceTransparency = true});
    // Reduced transparency changes the look from material to solid, but content keeps the same
    // ground in both, so its colours do not shift with the setting.
    EXPECT_EQ(surface->look(), GlassLooks::Look::solid);
    EXPECT_EQ(KitEnvironment::of(content).ground(), environment().color(tokens::surfacePanel));
}

TEST_F(Surfaces, AFloatingPanelKeepsItsShadowsOutsideTheClip) {
    auto* stage = new QWidget;
    stage->setFixedSize(300, 200);
    column->addWidget(stage);
    // The panel is a child of the stage outside any layout, so its place is set by hand. It is
    // created before `show()`, since Qt does not show a child added to a parent that is already
    // visible.
    auto* panel = new FloatingPanelSurface(20, stage);
    panel->setPanelGeometry(QRect(60, 40, 160, 80));
    show();
    const QMargins room = FloatingPanelSurface::outset();
    EXPECT_GT(room.bottom(), room.top());  // the wide shadow falls 10 down
    // A widget cannot paint beyond its own rectangle, so it is made larger than the panel by the
    // room its shadows need. The body keeps the requested 160 by 80 and carries the clip, which
    // leaves the shadows uncut.
    EXPECT_EQ(panel->geometry(), QRect(60, 40, 160, 80).marginsAdded(room));
    EXPECT_EQ(panel->panelRect().size(), QSize(160, 80));
    EXPECT_EQ(panel->body()->geometry(), panel->panelRect());
    // A widget without a mask returns an empty region, and that contains no point. This check must
    // come first, or the one for the cut corner would pass with no clip at all.
    EXPECT_FALSE(panel->body()->mask().isEmpty());
    EXPECT_FALSE(panel->body()->mask().contains(QPoint(0, 0)));  // the corner is cut
    const QImage image = test::snapshot(stage, "floating-panel");
    // Below the panel the shadow darkens the stage.
    const QColor under(image.pixel(140, 40 + 80 + 8));
    const QColor far(image.pixel(140, 195));
    EXPECT_LT(under.lightness(), far.lightness());
}

TEST_F(Surfaces, TheActionBarsShareTheirFrameAndDifferInPlateAndGround) {
    auto* bar = new FloatingActionBar(FloatingBarEmphasis::neutral);
    auto* label = new QLabel("3 items");
    bar->contentLayout()->addWidget(label);
    column->addWidget(bar);
    show();
    const QRect plate = bar->plate()->geometry();
    EXPECT_EQ(plate.left(), FloatingActionBar::kOuterX);
    // `QRect::bottom()` is the last row inside the rectangle, hence the extra 1: in a bar 100
    // high, a plate ending at row 89 leaves 100 − 89 − 1 = 10.
    EXPECT_EQ(bar->height() - plate.bottom() - 1, FloatingActionBar::kOuterBottom);
    EXPECT_EQ(label->x(), FloatingActionBar::kInnerX);
    EXPECT_EQ(KitEnvironment::of(label).ground(), environment().color(tokens::surfacePanel));
    EXPECT_FALSE(bar->drawsSheen());

    bar->setEmphasis(FloatingBarEmphasis::commit);
    // Switching the emphasis on a visible bar must change its colours only, so the plate may not
    // move.
    EXPECT_EQ(bar->plate()->geometry(), plate);
    EXPECT_EQ(KitEnvironment::of(label).ground(), environment().color(tokens::commitBarShade));
    EXPECT_TRUE(bar->drawsSheen());
    KitEnvironment::setOverrides(window.get(), {.reduceTransparency = true});
    // The sheen needs both the commit emphasis and permitted transparency. The emphasis is still
    // commit here, so the override alone removes it.
    EXPECT_FALSE(bar->drawsSheen());
}

TEST_F(Surfaces, TheActionBarRisesFromTheBottomOrOnlyFades) {
    auto* bar = new FloatingActionBar;
    bar->contentLayout()->addWidget(new QLabel("x"));
    column->addWidget(bar);
    show();
    {
        // The scope has closed before the look is read, so the animation must take its timing from
        // the transaction at the moment `appear()` runs.
        const MotionTransaction::Scope animated(tokens::standardEase);
        bar->appear();
    }
    // No events are processed between the call and this line, so the look is still close to the
    // start of the motion. Positive y points down, which means the bar begins below its place.
    EXPECT_GT(MotionEffect::on(bar)->look().offset.y(), 0);
    KitEnvironment::setOverrides(window.get(), {.reduceMotion = true});
    {
        const MotionTransaction::Scope animated(tokens::standardEase);
        bar->appear();
    }
    EXPECT_EQ(MotionEffect::on(bar)->look().offset, QPointF());
    // An opacity under 1 proves that an animation is running, so the zero offset is not just the
    // look of a bar at rest.
    EXPECT_LT(MotionEffect::on(bar)->look().opacity, 1);
}

TEST(Capsules, PillAndBarLooks) {
    // These cases have no fixture, so each one makes sure of the application itself.
    test::ensureApp();
    ViewEnvironment environment;
    EXPECT_EQ(GlassPillSurface::fill(true, tokens::brand2, environment), environment.color(tokens::brand2));
    // With the first argument false the tint is ignored and the neutral fill is used.
    EXPECT_EQ(GlassPillSurface::fill(false, tokens::brand2, environment), environment.color(tokens::surfaceFill));
    EXPECT_EQ(GlassPillSurface::look(environment), GlassLooks::Look::solid);
    EXPECT_EQ(GlassBarSurface::rimWidth(environment), 0.5);
    environment.increaseContrast = true;
    EXPECT_EQ(GlassBarSurface::rimWidth(environment), 1.0);

    QImage image(100, 30, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent so that pixels the bar leaves alone can be recognised by their
    // alpha.
    image.fill(Qt::transparent);
    {
        // The painter must be finished before the pixels are read, and the end of this block
        // destroys it.
        QPainter painter(&image);
        GlassBarSurface::paint(painter, QRectF(0, 0, 100, 30), environment);
    }
    EXPECT_EQ(QColor(image.pixel(50, 15)), toQColor(environment.color(tokens::surfacePanel2)));
    // Increased contrast is still on, so the rim is 1 wide and fills the top row. At 0.5 it would
    // cover only half of that row and blend with the plate.
    EXPECT_EQ(QColor(image.pixel(50, 0)), toQColor(environment.color(tokens::hairline)));  // the rim, inside the edge
    // Alpha is read from the raw pixel because `QColor` built from a `QRgb` drops it and reports
    // the colour as opaque.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);                                               // a capsule
}

// Puts the same card once directly into a window and once through a group. Both windows have the
// same size and both cards the same height, so a difference in place or size could come only from
// the group.
TEST(Capsules, AGlassGroupOfFlatCardsAddsNothing) {
    test::ensureApp();
    QWidget plain;
    auto* plainColumn = new QVBoxLayout(&plain);
    QWidget grouped;
    auto* groupedColumn = new QVBoxLayout(&grouped);
    auto* group = new GlassGroup(40);
    groupedColumn->addWidget(group);
    auto makeCard = [] {
        auto* card = new CardSurface(12);
        card->setFixedHeight(30);
        return card;
    };
    auto* direct = makeCard();
    plainColumn->addWidget(direct);
    auto* inGroup = makeCard();
    group->contentLayout()->addWidget(inGroup);
    plain.resize(300, 100);
    grouped.resize(300, 100);
    plain.show();
    grouped.show();
    EXPECT_EQ(group->look(), GlassLooks::Look::solid);
    // Each position is mapped to its own window, since the cards have different parents and their
    // plain `pos()` values could not be compared.
    EXPECT_EQ(inGroup->mapTo(&grouped, QPoint()), direct->mapTo(&plain, QPoint()));
    EXPECT_EQ(inGroup->size(), direct->size());
}

TEST(Grounds, WindowGroundAndPopoverGrounds) {
    test::ensureApp();
    WindowGround window(tokens::surfaceWell);
    window.resize(100, 200);
    const ViewEnvironment environment = KitEnvironment::of(&window);
    const QImage image = test::snapshot(&window, "window-ground");
    const QColor top(image.pixel(50, 1));
    // With a height of 200 the glow ends at row 90, so the last row shows the plain ground, while
    // row 1 lies in the strongest part tested.
    const QColor bottom(image.pixel(50, 199));
    EXPECT_EQ(bottom, toQColor(environment.color(tokens::surfaceWell)));  // the glow is gone by 45 %
    EXPECT_NE(top, bottom);                                               // a brand wash at the top
    // Blue less red measures the tint apart from brightness, so a top that was merely lighter
    // would not pass.
    EXPECT_GT(top.blue() - top.red(), bottom.blue() - bottom.red());

    PopoverBackground popover;
    popover.resize(50, 50);
    // Asking for a material does not change what is painted here: the centre is the plain floor
    // colour even while `usesMaterial()` is true.
    EXPECT_TRUE(popover.usesMaterial());
    EXPECT_EQ(QColor(test::snapshot(&popover, "popover-background").pixel(25, 25)),
              toQColor(environment.color(tokens::surfaceFloor)));
    KitEnvironment::setOverrides(&popover, {.reduceTransparency = true});
    EXPECT_FALSE(popover.usesMaterial());

    PopoverGlass glass;
    glass.resize(50, 50);
    EXPECT_TRUE(glass.isClear());
    KitEnvironment::setOverrides(&glass, {.reduceTransparency = true});
    // Once it is no longer clear, the glass fills with the same floor colour as the popover
    // background.
    EXPECT_FALSE(glass.isClear());
    EXPECT_EQ(QColor(test::snapshot(&glass, "popover-glass").pixel(25, 25)),
              toQColor(environment.color(tokens::surfaceFloor)));
}

TEST(AlphaOutline, ARingAroundTheShapeNotItsFrame) {
    test::ensureApp();
    QImage disc(40, 40, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::blue);
        painter.setPen(Qt::NoPen);
        // The disc keeps 4 pixels free on all sides, so its frame and its shape have different
        // edges, and a ring drawn around the frame would show up in the corners.
        painter.drawEllipse(QRectF(4, 4, 32, 32));
    }
    const QImage ring = AlphaOutline::outlined(disc, Qt::red, 1.5);
    ASSERT_EQ(ring.size(), QSize(44, 44));  // grown by ceil(1.5) on each side
    // Content unchanged at the centre; red just outside the disc's edge.
    EXPECT_EQ(QColor(ring.pixel(22, 22)), QColor(Qt::blue));
    // The result is shifted by 2, so the top of the disc moves from 4 to row 6. Row 5 lies just
    // above it and within the ring, which reaches 1.5 outwards to 4.5.
    const QColor outside(ring.pixel(22, 2 + 4 - 1));
    EXPECT_GT(outside.red(), 150);
    EXPECT_LT(outside.blue(), 100);
    // The transparent corners of the square frame stay transparent.
    EXPECT_EQ(qAlpha(ring.pixel(4, 4)), 0);
    EXPECT_EQ(qAlpha(ring.pixel(0, 0)), 0);

    // A width of 0 must return an equal image, without the margin a real ring adds.
    EXPECT_EQ(AlphaOutline::outlined(disc, Qt::red, 0), disc);  // nothing added
    QImage clear(20, 20, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    // The ring follows the alpha of the content, so an image with nothing in it gets none,
    // whatever the width.
    const QImage nothing = AlphaOutline::outlined(clear, Qt::red, 2);
    for (int y = 0; y < nothing.height(); ++y)
        for (int x = 0; x < nothing.width(); ++x) ASSERT_EQ(qAlpha(nothing.pixel(x, y)), 0);
}

TEST(BackPanel, FillsTheCardWithContentAtTheTopLeftAndClosesOnEscape) {
    test::ensureApp();
    QWidget card;
    card.resize(300, 200);
    int dismissed = 0;
    auto* panel = new BackPanel(
        18, [&dismissed] { ++dismissed; }, &card);
    auto* content = new QLabel("Short");
    panel->setContent(content);
    // The panel has no layout to size it, so it is given the rectangle of the card it has to
    // cover.
    panel->setPanelGeometry(card.rect());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(panel->panelRect().size(), card.size());
    // Content shorter than the panel stays at the top left and is not centred.
    EXPECT_EQ(content->mapTo(panel, QPoint()), panel->panelRect().topLeft());
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    // It grows from 96 % while fading in, or only fades under Reduce Motion.
    panel->appear();
    EXPECT_EQ(MotionEffect::on(panel)->look(), MotionEffect::Look{});  // no transaction: at once
    {
        const MotionTransaction::Scope animated(tokens::standardEase);
        panel->appear();
    }
    EXPECT_LT(MotionEffect::on(panel)->look().scale, 1);
    // Read straight after the start, so the scale is still below 1, and 0.96 is the lowest it may
    // be at any point of the entry.
    EXPECT_GE(MotionEffect::on(panel)->look().scale, 0.96);
}

}  // namespace
}  // namespace surfacesTest
}  // namespace vantry
