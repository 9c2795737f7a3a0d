/*
 * Drives the kit's widgets in real windows and reads back what can be observed: geometry, grabbed
 * pixels, accessibility and whether an animation runs. The fixture supplies a window with a bare
 * column layout; a test adds its widgets, calls show(), which waits for the window to be exposed,
 * and then measures. Rules such as font sizes, pill metrics and fade lengths are run from tables
 * instead. Environment settings reach widgets through KitEnvironment, either from one widget with
 * setOverrides or app-wide with ScopedAppOverrides, whose end puts the earlier settings back.
 */
#include "KitTesting.h"

#include "ui/MotionTransaction.h"
#include "ui/TextStyle.h"
#include "ui/services/PressCaptureCounter.h"
#include "ui/views/CapturesPress.h"
#include "ui/views/FadedEdges.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/InsetPanel.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MonoTile.h"
#include "ui/views/PillButton.h"
#include "ui/views/PrimaryPillStyle.h"
#include "ui/views/PrimaryPillSurface.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/Shimmer.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/OrbitingFilesArtwork.h"
#include "ui/views/ProgressPlate.h"
#include "ui/views/SmoothSparkline.h"
#include "ui/views/Spinner.h"
#include "ui/views/StatCard.h"
#include "ui/views/VantryMascot.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include "ui/views/KitAnimation.h"

#include <QAccessible>
#include <QPainter>
#include <QFontInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace vantry {
namespace kitWidgetsTest {
namespace {

// Each test gets a fresh window. Widgets added to the layout become the window's children and are
// deleted with it, which is why the tests create them with plain new. Zero margins and spacing let
// a widget fill the width given to show().
class KitWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    // Call it after the widgets are added, because the height comes from the size hint of what the
    // layout holds at that moment. A failed ASSERT leaves this helper only, not the calling test.
    void show(int width = 400) {
        window->resize(width, window->sizeHint().height());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The point is in image pixels, which match widget coordinates at a device pixel ratio of 1.
    QColor pixel(QWidget* widget, QPoint at) { return QColor(widget->grab().toImage().pixel(at)); }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
};

TEST(TextStyle, FixedSizesFollowTheStyleOfTheirBand) {
    const struct {
        double size;
        TextStyle style;
    } cases[] = {{10, TextStyle::footnote},      {10.4, TextStyle::footnote},
                 {10.5, TextStyle::subheadline}, {11.7, TextStyle::subheadline},
                 {11.75, TextStyle::callout},    {12, TextStyle::callout},
                 {12.75, TextStyle::body},       {13, TextStyle::body},
                 {14, TextStyle::title3},        {15.9, TextStyle::title3},
                 {16, TextStyle::title2},        {19, TextStyle::title},
                 {23.9, TextStyle::title},       {24, TextStyle::largeTitle},
                 {80, TextStyle::largeTitle},    {std::numeric_limits<double>::quiet_NaN(), TextStyle::largeTitle}};
    for (const auto& c : cases) EXPECT_EQ(scaledTextStyle(c.size), c.style) << c.size;
    EXPECT_EQ(scaledPixelSize(12, 1), 12);
    EXPECT_EQ(scaledPixelSize(12, 1.5), 18);
}

// Pixel sizes are checked at the default text scale first. Headline and body share 13 pixels and
// differ by weight alone.
TEST(KitFonts, PixelSizesWeightsAndFamilies) {
    test::ensureApp();
    ViewEnvironment environment;
    const struct {
        TextStyle style;
        int pixels;
        QFont::Weight weight;
    } cases[] = {{TextStyle::largeTitle, 26, QFont::Normal}, {TextStyle::title, 22, QFont::Normal},
                 {TextStyle::title2, 17, QFont::Normal},     {TextStyle::title3, 15, QFont::Normal},
                 {TextStyle::headline, 13, QFont::DemiBold}, {TextStyle::body, 13, QFont::Normal},
                 {TextStyle::callout, 12, QFont::Normal},    {TextStyle::subheadline, 11, QFont::Normal},
                 {TextStyle::footnote, 10, QFont::Normal},   {TextStyle::caption, 10, QFont::Normal}};
    for (const auto& c : cases) {
        const QFont font = kitFont(c.style, environment);
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.weight(), c.weight);
    }
    EXPECT_TRUE(QFontInfo(kitFont(tokens::mono11)).fixedPitch());
    EXPECT_EQ(kitFont(FontSpec{17, FontWeight::bold}.monospacedDigits()).family(), "DejaVu Sans");
    // The scale multiplies the base size: 13 * 2 = 26 for body and 12 * 2 = 24 for the font given
    // by size.
    environment.textScale = 2;
    EXPECT_EQ(kitFont(TextStyle::body, environment).pixelSize(), 26);
    EXPECT_EQ(scaledFont(12, FontWeight::medium, FontDesign::monospaced, environment).pixelSize(), 24);
}

TEST_F(KitWidgets, HairlineAndTiles) {
    auto* hairline = new Hairline(Color(Rgba{1, 0, 0}));
    layout->addWidget(new QLabel("above"));
    layout->addWidget(hairline);
    layout->addWidget(new QLabel("below"));
    auto* mono = new MonoTile(28);
    auto* icon = new IconTile("gearshape", tokens::brand2, Color(Rgba{0, 0, 1}), 40);
    layout->addWidget(mono);
    layout->addWidget(icon);
    show(300);
    EXPECT_EQ(hairline->height(), 1);
    EXPECT_EQ(hairline->width(), 300);
    EXPECT_EQ(pixel(hairline, {150, 0}), QColor(255, 0, 0));

    EXPECT_EQ(mono->size(), QSize(28, 28));
    // 28 * 0.43 = 12.04: the prompt's size is a fraction of the tile's side and is not rounded.
    EXPECT_NEAR(MonoTile::promptSize(28), 12.04, 1e-9);
    const ViewEnvironment environment = KitEnvironment::of(mono);
    EXPECT_EQ(pixel(mono, {3, 14}), toQColor(environment.color("code-preview-bg")));
    EXPECT_NE(pixel(mono, {0, 0}), toQColor(environment.color("code-preview-bg")));  // the corner is round

    EXPECT_EQ(icon->size(), QSize(40, 40));
    EXPECT_EQ(IconTile::symbolSize(40), 20);
    // A centred 20 pixel symbol in a 40 pixel tile begins at row 10, so row 3 shows the tile's own
    // fill.
    EXPECT_EQ(pixel(icon, {20, 3}), QColor(0, 0, 255));
    EXPECT_EQ(IconTile::kCornerRadius, 12);
}

TEST_F(KitWidgets, InsetPanelAndGroupCardLayOutTheirContent) {
    auto* panel = new InsetPanel(Color(Rgba{0, 1, 0}), Color(Rgba{1, 0, 0}));
    auto* inner = new QLabel("content");
    panel->contentLayout()->addWidget(inner);
    auto* group = new GroupCard(false);
    auto* lazy = new GroupCard(true);
    // Ends up with six rows: 0 to 2 from the plain card and 3 to 5 from the lazy one, so i and i +
    // 3 are the same row in each.
    QList<QLabel*> rows;
    for (GroupCard* card : {group, lazy}) {
        for (int i = 0; i < 3; ++i) {
            auto* row = new QLabel(QString("row %1").arg(i));
            row->setFixedHeight(30);
            card->addRow(row);
            rows << row;
        }
    }
    layout->addWidget(panel);
    layout->addWidget(group);
    layout->addWidget(lazy);
    show(320);

    EXPECT_EQ(inner->geometry().left(), 16);
    EXPECT_EQ(inner->geometry().top(), 12);
    // QRect::right() is left + width - 1, hence the extra 1: the label spans 16 to 303 in 320
    // pixels, leaving 320 - 303 - 1 = 16.
    EXPECT_EQ(panel->width() - inner->geometry().right() - 1, 16);
    EXPECT_EQ(pixel(panel, {panel->width() / 2, panel->height() / 2}), QColor(0, 255, 0));
    EXPECT_EQ(pixel(panel, {panel->width() / 2, 0}).red(), 255);  // the border straddles the edge

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->geometry(), rows[i + 3]->geometry()) << "lazy or not, the same layout";
        EXPECT_EQ(rows[i]->geometry().left(), 16);
        EXPECT_EQ(rows[i]->width(), 320 - 32);
        if (i > 0) {
            // bottom() is the last pixel row inside the rectangle, so a next top at bottom() + 1
            // means the rows touch without a gap.
            EXPECT_EQ(rows[i]->geometry().top(), rows[i - 1]->geometry().bottom() + 1);
        }
    }
    const ViewEnvironment environment = KitEnvironment::of(group);
    EXPECT_EQ(pixel(group, {group->width() / 2, group->height() / 2}),
              toQColor(environment.color(tokens::surfacePanel)));

    // Glass needs the liquid style, transparency allowed and a system that has it, here 26; with
    // one of these missing the card is flat. A system version of 0 counts as one without glass.
    const struct {
        CardStyle style;
        bool reduceTransparency;
        int osMajor;
        GroupCard::Look look;
    } looks[] = {{CardStyle::flat, false, 26, GroupCard::Look::flat},
                 {CardStyle::liquid, false, 26, GroupCard::Look::glass},
                 {CardStyle::liquid, true, 26, GroupCard::Look::flat},
                 {CardStyle::liquid, false, 15, GroupCard::Look::flat},
                 {CardStyle::liquid, false, 0, GroupCard::Look::flat}};
    for (const auto& l : looks) EXPECT_EQ(GroupCard::look(l.style, l.reduceTransparency, l.osMajor), l.look);
}

// A new figure rolls if a MotionTransaction is open when setValue is called and motion is not
// reduced; otherwise it replaces the old one at once.
TEST_F(KitWidgets, StatCardRollsANewFigureOnlyInsideATransaction) {
    auto* card = new StatCard("Sessions", "17", tokens::amberText2, Color(Rgba{1, 0, 0}));
    layout->addWidget(card);
    show(300);
    EXPECT_EQ(card->width(), 300);  // as wide as offered
    // The plate: the tint at 0.09 over what is behind.
    const QColor plate = pixel(card, {card->width() - 20, card->height() / 2});
    const QColor behind = window->palette().color(QPalette::Window);
    // The tint's red is 1, so the blend is 1 * 0.09 + ground * 0.91; over a ground red of 0.5 that
    // would be 0.545.
    EXPECT_NEAR(plate.redF(), 0.09 + behind.redF() * 0.91, 0.01);

    card->setValue("18");
    EXPECT_EQ(card->value(), "18");
    EXPECT_FALSE(card->isRolling());
    {
        MotionTransaction::Scope transaction(tokens::snapSpring);
        card->setValue("19");
    }
    EXPECT_TRUE(card->isRolling());
    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        MotionTransaction::Scope transaction(tokens::snapSpring);
        card->setValue("20");
    }
    // The override has ended by now, so the roll begun for 19 was really stopped by the change to
    // 20, not just held back.
    EXPECT_FALSE(card->isRolling());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(card);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Sessions");
    EXPECT_EQ(accessible->text(QAccessible::Value), "20");
}

TEST(RollingDigits, RollsChangedCharactersAndSettles) {
    test::ensureApp();
    RollingDigits digits;
    QSignalSpy changed(&digits, &RollingDigits::changed);
    digits.setText("1,280", std::nullopt);
    EXPECT_FALSE(digits.isRolling());
    digits.setText("1,290", tokens::tickLinear);
    EXPECT_TRUE(digits.isRolling());
    // Moving the animation's clock by hand avoids waiting: 50 ms is half of a linear 100 ms run,
    // so the progress is 0.5.
    digits.animation().setCurrentTime(50);
    EXPECT_NEAR(digits.progress(), 0.5, 1e-9);
    QImage canvas(120, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        digits.paint(painter, QRectF(0, 0, 120, 30), Qt::AlignLeft, kitFont(tokens::text15), Qt::black);
    }
    digits.animation().setCurrentTime(100);
    EXPECT_FALSE(digits.isRolling());
    EXPECT_EQ(digits.progress(), 1);
    // Counted after the roll has settled, so a further signal could come only from the repeated
    // text.
    const int before = changed.count();
    digits.setText("1,290", tokens::tickLinear);  // the same text starts nothing
    EXPECT_EQ(changed.count(), before);
    EXPECT_FALSE(digits.isRolling());
}

TEST(PrimaryPill, SizesAndSurface) {
    const struct {
        PrimaryPillStyle::Size size;
        double font, padding, height;
    } sizes[] = {{PrimaryPillStyle::Size::hero, 15, 19, 40},
                 {PrimaryPillStyle::Size::bar, 14, 18, 34},
                 {PrimaryPillStyle::Size::row, 12, 12, 26}};
    for (const auto& s : sizes) {
        EXPECT_EQ(PrimaryPillStyle::metrics(s.size).fontSize, s.font);
        EXPECT_EQ(PrimaryPillStyle::metrics(s.size).horizontalPadding, s.padding);
        EXPECT_EQ(PrimaryPillStyle::metrics(s.size).height, s.height);
        EXPECT_EQ(PrimaryPillStyle::font(s.size).weight, FontWeight::semibold);
    }
    EXPECT_NE(PillButton::Weight::filled, PillButton::Weight::outlined);

    ViewEnvironment environment;
    const Rgba tint = Rgba::hex(0x4263EB);
    // The two flags are enabled and pressed. Pressing turns the gradient over, and a disabled pill
    // ignores the tint and takes one flat panel colour.
    const auto rest = PrimaryPillSurface::fill(tint, true, false, environment);
    const auto pressed = PrimaryPillSurface::fill(tint, true, true, environment);
    EXPECT_EQ(rest.top, pressed.bottom);  // pressed: the darker end on top
    EXPECT_GT(luminance(rest.top), luminance(rest.bottom));
    const auto disabled = PrimaryPillSurface::fill(tint, false, false, environment);
    EXPECT_EQ(disabled.top, environment.color(tokens::surfacePanel2));
    EXPECT_EQ(disabled.bottom, disabled.top);
    const auto saturated = PrimaryPillSurface::fill(Rgba{1, 0, 0}, true, false, environment);
    EXPECT_LE(saturated.bottom.red, 1.0);  // saturation 1 clamps

    // High contrast swaps the light rim and the glow for a 0.5 contrast rim, whether the pill is
    // enabled or not. Pressing weakens the glow from 0.35 to 0.18, and reduced transparency
    // removes the glow but keeps the rim.
    const struct {
        bool enabled, pressed, contrast, reduceTransparency;
        double lightRim, contrastRim, glow;
    } looks[] = {
        {true, false, false, false, 1, 0, 0.35}, {true, true, false, false, 1, 0, 0.18},
        {false, false, false, false, 0, 0, 0},   {true, false, true, false, 0, 0.5, 0},
        {false, false, true, false, 0, 0.5, 0},  {true, false, false, true, 1, 0, 0},
    };
    for (const auto& l : looks) {
        ViewEnvironment e;
        e.increaseContrast = l.contrast;
        e.reduceTransparency = l.reduceTransparency;
        EXPECT_EQ(PrimaryPillSurface::lightRimOpacity(l.enabled, e), l.lightRim);
        EXPECT_EQ(PrimaryPillSurface::contrastRimOpacity(e), l.contrastRim);
        EXPECT_EQ(PrimaryPillSurface::glowOpacity(l.enabled, l.pressed, e), l.glow);
    }
}

TEST_F(KitWidgets, PrimaryPillSurfacePaintsTheCapsuleAndDropsWhenPressed) {
    QImage rest(200, 80, QImage::Format_ARGB32_Premultiplied);
    rest.fill(Qt::transparent);
    QImage pressed = rest;
    ViewEnvironment environment;
    // Covers columns 20 to 179 and rows 10 to 49; the sample points below are chosen from these
    // edges.
    const QRectF pill(20, 10, 160, 40);
    {
        QPainter painter(&rest);
        PrimaryPillSurface::paint(painter, pill, QColor(66, 99, 235), true, false, environment);
    }
    {
        QPainter painter(&pressed);
        PrimaryPillSurface::paint(painter, pill, QColor(66, 99, 235), true, true, environment);
    }
    EXPECT_EQ(qAlpha(rest.pixel(100, 30)), 255);
    EXPECT_EQ(qAlpha(rest.pixel(21, 11)), qAlpha(rest.pixel(178, 11)));  // symmetric corners
    EXPECT_LT(qAlpha(rest.pixel(21, 11)), 128);                          // round ends
    EXPECT_GT(qAlpha(rest.pixel(100, 58)), 0);                           // the glow below
    // Pressed, the capsule sits a pixel lower.
    EXPECT_EQ(qAlpha(rest.pixel(100, 10)), 255);
    // One pixel lower, the capsule covers rows 11 to 50: row 10 is no longer opaque and row 50 now
    // is.
    EXPECT_LT(qAlpha(pressed.pixel(100, 10)), 255);
    EXPECT_LT(qAlpha(rest.pixel(100, 50)), 255);
    EXPECT_EQ(qAlpha(pressed.pixel(100, 50)), 255);
}

// Releasing at 0 holders does nothing and sends no signal. Two adjusts make two signals,
// setHolders(2) repeats the current count and adds none, and -4 is raised to 0.
TEST(PressCapture, TheCounterNeverGoesBelowZeroAndNotifiesChangesOnly) {
    test::ensureApp();
    PressCaptureCounter counter;
    QSignalSpy changes(&counter, &PressCaptureCounter::holdersChanged);
    counter.adjust(false);
    EXPECT_EQ(counter.holders(), 0);
    EXPECT_EQ(changes.count(), 0);
    counter.adjust(true);
    counter.adjust(true);
    counter.setHolders(2);
    EXPECT_EQ(changes.count(), 2);
    counter.setHolders(-4);
    EXPECT_EQ(counter.holders(), 0);
}

TEST_F(KitWidgets, ControlsHoldTheSurfacesPressWhileHovered) {
    PressCaptureCounter counter;
    auto* surface = new QWidget;
    auto* surfaceLayout = new QVBoxLayout(surface);
    auto* first = new QWidget;
    auto* second = new QWidget;
    surfaceLayout->addWidget(first);
    surfaceLayout->addWidget(second);
    layout->addWidget(surface);
    KitEnvironment::setOverrides(surface, {.pressCaptureCounter = &counter});
    auto* a = new CapturesPress(first);
    auto* b = new CapturesPress(second);
    show();

    a->hoverChanged(true);
    EXPECT_EQ(counter.holders(), 1);
    a->hoverChanged(true);  // a repeat changes nothing
    EXPECT_EQ(counter.holders(), 1);
    // Onto the neighbour, the enter arriving before the leave.
    b->hoverChanged(true);
    // A control gives back only its own hold, so the late leave of `a` does not end the one `b`
    // has just taken, and the surface stays held.
    a->hoverChanged(false);
    EXPECT_EQ(counter.holders(), 1);
    // `a` no longer owns a hold; if this second leave were counted, the hold of `b` would be lost
    // and the count would be 0.
    a->hoverChanged(false);
    EXPECT_EQ(counter.holders(), 1);
    second->hide();  // disappearing while hovered gives the hold back
    EXPECT_FALSE(b->owning());
    EXPECT_EQ(counter.holders(), 0);

    a->hoverChanged(true);
    delete first;  // removed while hovered
    EXPECT_EQ(counter.holders(), 0);

    // Outside any surface only `owning` changes.
    auto* loose = new QWidget;
    layout->addWidget(loose);
    // Lives on the stack, so it is gone before the fixture deletes the window and `loose` with it.
    CapturesPress alone(loose);
    alone.hoverChanged(true);
    EXPECT_TRUE(alone.owning());
    EXPECT_EQ(counter.holders(), 0);
}

// Turning needs a shown widget, a window that is not minimized and motion allowed. Each is taken
// away and given back in turn, and the spinner must react without a further call.
TEST_F(KitWidgets, SpinnerTurnsOnlyWhileItCanBeSeen) {
    auto* spinner = new Spinner(Spinner::Size::small);
    layout->addWidget(spinner);
    EXPECT_EQ(spinner->sizeHint(), QSize(16, 16));
    EXPECT_EQ(Spinner::side(Spinner::Size::mini), 10);
    EXPECT_EQ(Spinner::side(Spinner::Size::regular), 32);
    EXPECT_FALSE(spinner->isTurning());
    show();
    EXPECT_TRUE(spinner->isTurning());

    spinner->hide();
    EXPECT_FALSE(spinner->isTurning());
    spinner->show();
    EXPECT_TRUE(spinner->isTurning());

    // A minimized window still counts as visible to Qt, so following isVisible() alone would miss
    // this.
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(spinner->isTurning());
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(spinner->isTurning());

    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        EXPECT_FALSE(spinner->isTurning());
        EXPECT_EQ(spinner->angle(), 0);  // a still arc from twelve o'clock
    }
    EXPECT_TRUE(spinner->isTurning());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(spinner);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Animation);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
}

// Sweeping takes three conditions together. Hiding the label or reducing motion leaves the active
// flag set, so the sweep resumes by itself afterwards.
TEST_F(KitWidgets, ShimmerSweepsWhileActiveVisibleAndMotionIsAllowed) {
    auto* caption = new QLabel("Scanning");
    layout->addWidget(caption);
    auto* shimmer = new Shimmer(caption, Qt::white);
    EXPECT_EQ(caption->graphicsEffect(), shimmer);
    show();
    EXPECT_FALSE(shimmer->isSweeping());  // not active yet
    EXPECT_EQ(shimmer->bandPosition(), -3);
    shimmer->setActive(true);
    EXPECT_TRUE(shimmer->isSweeping());
    caption->hide();
    EXPECT_FALSE(shimmer->isSweeping());
    caption->show();
    EXPECT_TRUE(shimmer->isSweeping());
    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        EXPECT_FALSE(shimmer->isSweeping());
    }
    EXPECT_TRUE(shimmer->isSweeping());
    shimmer->setActive(false);
    EXPECT_FALSE(shimmer->isSweeping());
    EXPECT_EQ(shimmer->bandPosition(), -3);
}

// Makes each kind of animated widget a window of its own, destroys it while shown and counts the
// visibility reports sent meanwhile; none may come.
TEST(KitAnimations, AnAnimatedWindowDestroyedWhileShownEndsCleanly) {
    test::ensureApp();
    // A window closes in its destructor: the hide it reports must not reach
    // the parts of the animated widget that are already gone.
    const std::function<QWidget*()> makes[] = {
        [] { return new Spinner(Spinner::Size::regular); },
        [] { return new VantryMascot(MenuState::backingUp, 48); },
        [] { return new OrbitingFilesArtwork(40, true, new QWidget); },
        [] {
            auto* plate = new ProgressPlate;
            plate->resize(120, 40);
            return plate;
        },
        [] { return new SmoothSparkline({1, 2, 3}, std::nullopt, {}, {}); },
        [] {
            auto* label = new QLabel("Scanning");
            (new Shimmer(label, Qt::white))->setActive(true);
            return label;
        },
        [] {
            auto* label = new QLabel("Live");
            new LoopEffect(label, LoopEffectLook::breathe(1.2, 1.05));
            return label;
        },
    };
    for (const auto& make : makes) {
        std::unique_ptr<QWidget> window(make());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The watchers that start and stop the window's animations.
        const auto watchers = window->findChildren<WindowVisibilityWatcher*>();
        // Without a watcher to count from, zero reports would prove nothing.
        ASSERT_FALSE(watchers.isEmpty()) << window->metaObject()->className();
        // Copied now, because the window is gone when the last message is written.
        const std::string name = window->metaObject()->className();
        int reports = 0;
        for (WindowVisibilityWatcher* watcher : watchers) {
            EXPECT_TRUE(watcher->isVisible()) << name;
            // The lambda refers to `reports`, which outlives the connections: they end with the
            // watchers in the reset below.
            QObject::connect(watcher, &WindowVisibilityWatcher::visibilityChanged, [&reports] { ++reports; });
        }
        // C++ ends a derived widget's members before QWidget's destructor runs, and the hide
        // happens in the latter, so the watchers have to be silent by then.
        window.reset();
        EXPECT_EQ(reports, 0) << name << ": a hide was reported while the window was taken apart";
    }
}

// Four calls give two reports: show sends true and the first hide sends false. The repeated hide
// and the hiding of the window change nothing for a child already hidden.
TEST_F(KitWidgets, VisibilityIsReportedOncePerChange) {
    auto* child = new QWidget;
    child->setMinimumSize(50, 20);
    layout->addWidget(child);
    WindowVisibilityWatcher watcher(child);
    QSignalSpy reports(&watcher, &WindowVisibilityWatcher::visibilityChanged);
    show();
    EXPECT_TRUE(watcher.isVisible());
    child->hide();
    child->hide();
    window->hide();
    EXPECT_FALSE(watcher.isVisible());
    ASSERT_EQ(reports.count(), 2);
    EXPECT_EQ(reports[0][0].toBool(), true);
    EXPECT_EQ(reports[1][0].toBool(), false);
}

// The share is length / extent, at most 0.33, with an extent below 1 taken as 1: 24 / 600 = 0.04,
// 24 / 60 = 0.4 is cut to 0.33, 0.2 over 0.5 gives 0.2 rather than 0.4, and an extent of 0 causes
// no division by zero.
TEST(FadedEdges, FadeReachesLengthButNeverMoreThanAThird) {
    const struct {
        double length, extent, fraction;
    } cases[] = {{24, 600, 0.04}, {24, 60, 0.33}, {0, 300, 0}, {0.2, 0.5, 0.2}, {24, 0, 0.33}};
    for (const auto& c : cases) EXPECT_NEAR(FadedEdges::fraction(c.length, c.extent), c.fraction, 1e-12);

    test::ensureApp();
    QWidget strip;
    strip.resize(300, 40);
    auto* none = new FadedEdges(&strip, 0, Qt::Horizontal);
    // The strip is not shown in this test, so isVisible() would be false in either case;
    // isVisibleTo() asks whether the band would appear along with it.
    EXPECT_FALSE(none->startBand()->isVisibleTo(&strip));  // no fade at all
    EXPECT_FALSE(none->endBand()->isVisibleTo(&strip));
    QWidget faded;
    faded.resize(300, 40);
    auto* edges = new FadedEdges(&faded, 30, Qt::Horizontal);
    // 30 of 300 is a tenth, under the 0.33 cap, so the bands keep their full 30 pixels and the end
    // one starts at 300 - 30 = 270.
    EXPECT_EQ(edges->startBand()->geometry(), QRect(0, 0, 30, 40));
    EXPECT_EQ(edges->endBand()->geometry(), QRect(270, 0, 30, 40));
    // The fade is made by the two band widgets, so the widget's single graphics effect slot stays
    // free.
    EXPECT_EQ(faded.graphicsEffect(), nullptr);
}

// A scrolled view of white content on a grey ground: at both ends of the
// viewport the ground shows, in the middle the content, and nothing darker
// than the ground is drawn anywhere (a mask effect once left stale pixels
// at the top edge and drew the faded ends black), also once it has scrolled.
TEST(FadedEdges, TheEndsShowTheGroundAndTheMiddleTheContent) {
    test::ensureApp();
    const QColor grey(200, 200, 200);
    QWidget window;
    window.resize(200, 300);
    // Makes the ground that the bands fade into the same grey the pixels are compared with.
    KitEnvironment::setOverrides(&window, EnvironmentOverrides{.cardGround = Rgba{200 / 255.0, 200 / 255.0, 200 / 255.0, 1}});
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    content->setPalette(white);
    // 900 pixels in a 300 pixel viewport leave a range of 600, so 250 is a position with content
    // beyond both ends.
    content->setFixedSize(200, 900);
    scroll->setWidget(content);
    column->addWidget(scroll);
    // Placed on the viewport, not on the content, so the bands stay at the edges while the content
    // moves beneath them. 28 of 300 is under the cap, so they keep their full length.
    new FadedEdges(scroll->viewport(), 28, Qt::Vertical);
    window.show();
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 && std::abs(a.blue() - b.blue()) <= 4;
    };
    for (int scrolled : {0, 250}) {
        SCOPED_TRACE(scrolled);
        scroll->verticalScrollBar()->setValue(scrolled);
        QApplication::processEvents();
        const QImage image = scroll->grab().toImage();
        const int bottom = image.height() - 1;
        EXPECT_TRUE(near(QColor(image.pixel(100, 0)), grey)) << "the top edge is not the ground";
        EXPECT_TRUE(near(QColor(image.pixel(100, bottom)), grey)) << "the bottom edge is not the ground";
        EXPECT_EQ(QColor(image.pixel(100, image.height() / 2)), QColor(Qt::white)) << "the middle is not the content";
        // Walks one column from top to bottom: a blend of white and grey 200 cannot be darker than
        // 200, and 4 is allowed for rounding.
        for (int y = 0; y <= bottom; ++y) {
            EXPECT_GE(QColor(image.pixel(100, y)).red(), grey.red() - 4) << "row " << y << " is darker than the ground";
        }
    }
}

}  // namespace
}  // namespace kitWidgetsTest
}  // namespace vantry
