#include "WidgetCardViewsFixture.h"

#include "overview/views/WidgetShapes.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KeyboardFocus.h"
#include "ui/views/VantryButton.h"

#include <QApplication>
#include <QStackedWidget>

#include <cmath>
#include <functional>

namespace vantry {
namespace widgetCardViewsTest {
namespace {

using namespace widgetcardviewstest;

// --- the card and its look

TEST_F(WidgetCardTest, PartsReadTheirCardsLookAndTheDefaultsOutsideOne) {
    test::ensureApp();
    WidgetStateLine loose("gear", "Alone", false);
    EXPECT_EQ(loose.look(), WidgetCardLook{});
    EXPECT_EQ(loose.look().accent().name(), "widget-accent-paper");
    EXPECT_TRUE(WidgetCard::clipFor(&loose).isEmpty());

    auto* line = new WidgetStateLine("gear", "Inside", false);
    auto card = cardAround(line, {WidgetGround::ink, WidgetTone::amber, WidgetState::resting, {2, 1}});
    EXPECT_EQ(line->look().ground, WidgetGround::ink);
    EXPECT_TRUE(line->look().wide());
    EXPECT_EQ(line->look().accent().name(), "widget-amber-ink");
    // The card's shape reaches the line's coordinates.
    EXPECT_TRUE(WidgetCard::clipFor(line).contains(QPointF(200, 100) - QPointF(line->pos())));
}

TEST_F(WidgetCardTest, TheStateLineBrightensOnlyUnderThePointerAndArrangingDimsOnlyDimmingParts) {
    auto* line = new WidgetStateLine("gear", "Speed", false);
    auto* figure = new WidgetBigNumber("12", QStringLiteral("GB"), std::nullopt, std::nullopt);
    auto* headline = new WidgetHeadline("Everything is quick");
    auto* holder = new QWidget;
    for (QWidget* part : std::initializer_list<QWidget*>{line, figure, headline}) part->setParent(holder);
    auto card = cardAround(holder);
    for (WidgetState state : allCases<WidgetState>()) {
        WidgetCardLook look;
        look.state = state;
        card->setLook(look);
        EXPECT_EQ(line->textOpacity(), state == WidgetState::hover ? 1.0 : 0.7) << rawValue(state);
        const double dim = state == WidgetState::arranging ? 1.0 / 3.0 : 1.0;
        EXPECT_DOUBLE_EQ(figure->drawnOpacity(), dim) << rawValue(state);
        EXPECT_EQ(line->drawnOpacity(), 1.0) << rawValue(state);
        EXPECT_EQ(headline->drawnOpacity(), 1.0) << rawValue(state);
    }
}

TEST_F(WidgetCardTest, TheGlowFollowsTheWidgetAndReduceTransparency) {
    test::ensureApp();
    for (BentoWidget widget : allCases<BentoWidget>()) {
        WidgetCard card(widget, {});
        const bool none = widget == BentoWidget::awake || widget == BentoWidget::wifi ||
                          widget == BentoWidget::network || widget == BentoWidget::thisMac;
        EXPECT_EQ(card.drawsGlow(), !none) << rawValue(widget);
    }
    WidgetCard card(BentoWidget::battery, {});
    KitEnvironment::setOverrides(&card, EnvironmentOverrides{.reduceTransparency = true});
    EXPECT_FALSE(card.drawsGlow());
    // The glow is drawn inside the card's fill: a pixel near the bottom-left
    // is tinted on paper, while the top-right keeps the plain paper.
    WidgetCard glowing(BentoWidget::battery, {WidgetGround::paper, WidgetTone::green, WidgetState::resting, {}});
    glowing.resize(210, 210);
    const QImage image = glowing.grab().toImage();
    EXPECT_EQ(image.pixelColor(180, 30), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(40, 195), QColor(Qt::white));
}

// A card's drawn ground is kept only while it shows: another page in front
// or the window minimised lets it go, and the next show draws the same. The
// see-through shapes' pictures (a bone's here) go once no card shows, and
// stay while another card still does.
TEST_F(WidgetCardTest, AHiddenCardLetsItsGroundGoAndDrawsTheSameWhenShownAgain) {
    test::ensureApp();
    QWidget window;
    window.resize(480, 260);
    auto* pages = new QStackedWidget(&window);
    pages->resize(window.size());
    auto* card = new WidgetCard(BentoWidget::battery, {WidgetGround::paper, WidgetTone::green, WidgetState::resting, {}});
    card->resize(440, 210);
    auto* bone = new WidgetBone(120.0, 14, 7, card);
    bone->setGeometry(20, 20, 120, 14);
    auto* holder = new QWidget;
    card->setParent(holder);
    pages->addWidget(holder);
    pages->addWidget(new QWidget);
    window.show();
    QApplication::processEvents();
    auto picture = [&] { return card->grab().toImage(); };
    const QImage first = picture();
    ASSERT_TRUE(card->holdsChrome());
    ASSERT_GT(WidgetShapes::picturesKept(), 0u);

    const std::vector<std::pair<const char*, std::function<void(bool)>>> ways{
        {"another page", [&](bool away) { pages->setCurrentIndex(away ? 1 : 0); }},
        {"minimised", [&](bool away) { away ? window.showMinimized() : window.showNormal(); }},
    };
    for (const auto& [way, go] : ways) {
        go(true);
        QApplication::processEvents();
        EXPECT_FALSE(card->holdsChrome()) << way;
        EXPECT_EQ(WidgetShapes::picturesKept(), 0u) << way;
        go(false);
        QApplication::processEvents();
        EXPECT_EQ(picture(), first) << way;
        EXPECT_TRUE(card->holdsChrome()) << way;
        EXPECT_GT(WidgetShapes::picturesKept(), 0u) << way;
    }

    // A card on another window still shows: the pictures stay when this one hides.
    QWidget other;
    auto* still = new WidgetCard(BentoWidget::battery, {}, nullptr, &other);
    still->resize(200, 200);
    other.show();
    QApplication::processEvents();
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_GT(WidgetShapes::picturesKept(), 0u);
    other.hide();
    QApplication::processEvents();
    EXPECT_EQ(WidgetShapes::picturesKept(), 0u);
}

// A ring around a control on a card stands off the card's own ground by
// 3:1, on paper and on ink in both schemes (the ink card is dark in both).
TEST_F(WidgetCardTest, AFocusRingOnACardStandsOffTheCardsGround) {
    auto luminance = [](QColor c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    auto contrast = [&](QColor a, QColor b) {
        const double x = luminance(a), y = luminance(b);
        return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
    };
    KeyboardFocus::follow();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
            test::ScopedAppOverrides overrides(EnvironmentOverrides{.colorScheme = scheme});
            QWidget window;
            window.resize(480, 260);
            auto* card = new WidgetCard(BentoWidget::awake, {ground, WidgetTone::standard, WidgetState::resting, {}},
                                        nullptr, &window);
            card->setGeometry(20, 20, 440, 210);
            auto* button = new VantryButton({}, card);
            button->setText(QStringLiteral("Keep Awake"));
            button->setGeometry(160, 90, 120, 30);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            button->setFocus(Qt::TabFocusReason);
            KeyboardFocus::setFocusVisible(true);
            QApplication::processEvents();
            window.update();
            QApplication::processEvents();
            ASSERT_EQ(FocusRing::ringed(), button);
            const QImage shot = window.grab().toImage();
            const QRect box(button->mapTo(&window, QPoint(0, 0)), button->size());
            const QColor ring = shot.pixelColor(box.center().x(), box.top() - 2);
            const QColor paper = shot.pixelColor(box.center().x(), box.top() - 12);
            const std::string where = std::string(scheme == ColorScheme::dark ? "dark, " : "light, ") +
                                      (ground == WidgetGround::ink ? "ink" : "paper");
            EXPECT_GE(contrast(ring, paper), 3.0) << where << ": " << ring.name().toStdString() << " on "
                                                  << paper.name().toStdString();
            KeyboardFocus::setFocusVisible(false);
        }
    }
}

TEST_F(WidgetCardTest, TheHeadlineTakesTheWideSizeFromTwoColumns) {
    auto* headline = new WidgetHeadline("A headline long enough to wrap onto more lines than one in a small card");
    auto card = cardAround(headline, {}, BentoWidget::speed, {210, 210});
    EXPECT_EQ(QFontInfo(headline->headlineFont()).pixelSize(), 20);
    const qreal narrowHeight = headline->sizeFor(170).height();
    EXPECT_GT(narrowHeight, QFontMetricsF(headline->headlineFont()).height() * 1.5);  // it wrapped
    card->setLook({WidgetGround::paper, WidgetTone::standard, WidgetState::resting, {3, 1}});
    EXPECT_EQ(QFontInfo(headline->headlineFont()).pixelSize(), 24);
    EXPECT_NEAR(headline->headlineFont().letterSpacing(), -0.384, 1.0 / 64);
    // Tall but one column wide is still narrow.
    card->setLook({WidgetGround::paper, WidgetTone::standard, WidgetState::resting, {1, 2}});
    EXPECT_EQ(QFontInfo(headline->headlineFont()).pixelSize(), 20);
}

TEST_F(WidgetCardTest, TheTypeScaleIsMadeOnceAtItsPixelSizes) {
    test::ensureApp();
    EXPECT_EQ(&WidgetFont::figure(), &WidgetFont::figure());
    EXPECT_EQ(WidgetFont::figure().pixelSize(), 40);
    EXPECT_NEAR(WidgetFont::figure().letterSpacing(), -0.88, 1.0 / 64);
    EXPECT_EQ(WidgetFont::action().pixelSize(), 15);
    EXPECT_EQ(WidgetFont::tag().styleHint(), QFont::Monospace);
    EXPECT_EQ(WidgetFont::caption().pixelSize(), 12);
}

// --- parts

TEST_F(WidgetPartsTest, FiguresFeetAndStatsLayOutOnTheirLines) {
    auto* figure = new WidgetBigNumber("212", QStringLiteral("GB"), 212.0, QStringLiteral("of 500 GB"));
    auto* bare = new WidgetBigNumber("7", std::nullopt, std::nullopt, std::nullopt);
    auto* foot = new WidgetFoot("Free", QStringLiteral("42%"));
    auto* lone = new WidgetFoot("Nothing after me", std::nullopt);
    auto* stats = new WidgetStatRow({{"a", "Tabs", "48"}, {"b", "Profiles", "3"}, {"c", "A label far too long", "9"}});
    auto* empty = new WidgetStatRow({});
    auto* holder = new QWidget;
    auto card = cardAround(holder);
    for (WidgetPart* part : std::initializer_list<WidgetPart*>{figure, bare, foot, lone, stats, empty}) {
        part->setParent(holder);
        part->place({20, 20}, 400);
        part->show();
    }
    // The whole keeps to the trailing edge, value and unit to the leading one.
    EXPECT_EQ(figure->width(), 400);
    EXPECT_NEAR(figure->wholeRect().right(), 400, 1);
    EXPECT_GT(figure->unitRect().left(), figure->valueRect().right());
    EXPECT_LT(figure->unitRect().right(), 200);
    // Without a unit or whole: one text, only as wide as itself.
    EXPECT_TRUE(bare->unitRect().isEmpty());
    EXPECT_LT(bare->width(), 100);
    // A foot with a value spans the width; without, it is as wide as its name.
    EXPECT_NEAR(foot->valueRect().right(), 400, 1);
    EXPECT_EQ(foot->shownName(), "Free");
    EXPECT_LT(lone->width(), 300);
    EXPECT_GE(lone->height(), static_cast<int>(WidgetFoot::kBottom));
    // Equal columns, each cut to one line.
    const auto columns = stats->columnRects();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_DOUBLE_EQ(columns[0].width(), columns[2].width());
    EXPECT_DOUBLE_EQ(columns[1].left(), columns[0].width() + WidgetStatRow::kColumnSpacing);
    EXPECT_EQ(empty->height(), 1 + static_cast<int>(WidgetStatRow::kTop));
    EXPECT_EQ(stats->hairlineOpacity(), 0.1);
    card->setLook({WidgetGround::ink, WidgetTone::standard, WidgetState::resting, {}});
    EXPECT_EQ(stats->hairlineOpacity(), 0.12);
}

TEST_F(WidgetPartsTest, TheArtworkStackOverlapsItsPicturesAndCountsTheRest) {
    test::ensureApp();
    const QIcon icon = *widgetArtworkIcon(WidgetArtworkRef::file("/nowhere/a.pdf"));
    WidgetArtworkStack stack({icon, icon, icon}, 4, 52, -11);
    const auto rects = stack.iconRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[1].left(), 41);
    EXPECT_EQ(stack.countText(), "+4");
    EXPECT_EQ(stack.countRect().left(), 3 * 52 - 3 * 11 + 12);
    WidgetArtworkStack countOnly({}, 3, 52, -11);
    EXPECT_EQ(countOnly.countRect().left(), 12);
    WidgetArtworkStack nothing({}, 0, 52, -11);
    EXPECT_TRUE(nothing.sizeFor(100).isEmpty());
    EXPECT_TRUE(WidgetArtworkStack({}, -2, 52, -11).countText().isEmpty());
}

TEST_F(WidgetPartsTest, BonesStretchWithoutAWidthAndThickenUnderReduceTransparency) {
    auto* bone = new WidgetBone(std::nullopt, 15, 7);
    auto card = cardAround(bone);
    EXPECT_EQ(bone->sizeFor(333).width(), 333);
    EXPECT_EQ(WidgetBone(120, 15, 7).sizeFor(333).width(), 120);
    EXPECT_EQ(bone->fillOpacity(), 0.09);
    card->setLook({WidgetGround::ink, WidgetTone::standard, WidgetState::resting, {}});
    EXPECT_EQ(bone->fillOpacity(), 0.075);
    KitEnvironment::setOverrides(card.get(), EnvironmentOverrides{.reduceTransparency = true});
    EXPECT_EQ(bone->fillOpacity(), 0.16);
}

TEST_F(WidgetPartsTest, ASkeletonIsOneElementThatSaysStillReading) {
    auto* bones = new WidgetBones(WidgetArchetype::trace);
    auto card = cardAround(bones, {}, BentoWidget::network, {210, 440});
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(bones);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(QAccessible::Name), "Still reading");
    EXPECT_EQ(read->childCount(), 0);
    // The trace band runs from the card's left edge to its right edge and sits on its bottom.
    const auto band = bones->bones().back();
    EXPECT_EQ(band.x, 0);
    EXPECT_EQ(band.width, 210);
    EXPECT_DOUBLE_EQ(band.y + band.height, 440);
    // Decorative parts are not read at all.
    WidgetBone decoration(10, 10, 2);
    EXPECT_TRUE(isHiddenFromAccessibility(&decoration));
}

// A skeleton shows for moments before the first reading: drawn, its blocks
// leave no shape pictures behind to hold for the rest of the run.
TEST_F(WidgetPartsTest, ASkeletonDrawsItsBlocksAndKeepsNoPicturesOfThem) {
    WidgetShapes::dropPictures();
    auto* bones = new WidgetBones(WidgetArchetype::list);
    auto card = cardAround(bones, {}, BentoWidget::battery, {210, 210});
    QApplication::processEvents();
    const QImage drawn = bones->grab().toImage();
    const auto blocks = bones->bones();
    ASSERT_FALSE(blocks.empty());
    const auto& block = blocks.front();
    const QPoint inside(static_cast<int>(block.x + block.width / 2), static_cast<int>(block.y + block.height / 2));
    const QPoint above(inside.x(), static_cast<int>(block.y) - 3);
    ASSERT_GE(above.y(), 0);
    EXPECT_NE(drawn.pixel(inside * drawn.devicePixelRatio()), drawn.pixel(above * drawn.devicePixelRatio()));
    EXPECT_EQ(WidgetShapes::picturesKept(), 0u);
}

// --- instruments

TEST_F(WidgetInstrumentsTest, FractionsMoveWithAnEaseOutUnlessMotionIsReduced) {
    auto* dial = new WidgetDial(0.2, "20%", "used");
    auto* arc = new WidgetArc(0.2, WidgetInk::accent(), 54, 6);
    auto* gauge = new WidgetGauge(0.2);
    auto* holder = new QWidget;
    for (QWidget* part : std::initializer_list<QWidget*>{dial, arc, gauge}) part->setParent(holder);
    auto card = cardAround(holder);
    gauge->place({20, 20}, 300);
    dial->setFraction(0.9);
    arc->setFraction(5);
    EXPECT_TRUE(dial->fill().isAnimating());
    EXPECT_DOUBLE_EQ(dial->fillTarget(), 0.78 * 0.9);
    EXPECT_DOUBLE_EQ(arc->fill().target(), 1);
    EXPECT_EQ(dial->fill().animation().timing(), tokens::standardEase);
    // A move of less than half a pixel of the bar lands at once; one that shows eases.
    gauge->setFraction(0.201);
    EXPECT_FALSE(gauge->fill().isAnimating());
    EXPECT_DOUBLE_EQ(gauge->drawnFraction(), 0.201);
    gauge->setFraction(0.5);
    EXPECT_TRUE(gauge->fill().isAnimating());

    KitEnvironment::setOverrides(card.get(), EnvironmentOverrides{.reduceMotion = true});
    gauge->setFraction(-3);
    EXPECT_FALSE(gauge->fill().isAnimating());
    EXPECT_EQ(gauge->drawnFraction(), 0);
    // An empty gauge still shows its smallest fill.
    EXPECT_EQ(gauge->fillRect().width(), 30);
}

// Counts the paints one widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

TEST_F(WidgetInstrumentsTest, ABarRepaintsOnlyWhenItsFillMovesHalfADevicePixelFromWhatWasPainted) {
    auto* holder = new QWidget;
    WidgetFractionBar* bars[] = {new WidgetGauge(0.5, holder), new WidgetRail(0.5, holder), new WidgetLevel(0.5, holder)};
    auto card = cardAround(holder);
    KitEnvironment::setOverrides(card.get(), EnvironmentOverrides{.reduceMotion = true});
    double top = 20;
    for (WidgetFractionBar* bar : bars) {
        bar->place({20, top}, 300);
        top += 80;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        QCoreApplication::processEvents();
        PaintCount paints(bar);
        const double pixel = 1.0 / (bar->width() * bar->devicePixelRatioF());
        // Each step moves the fill by these device pixels; small steps add up
        // against what was painted, not against the step before.
        struct Step {
            double pixels;
            bool paints;
        };
        const Step steps[] = {{0.2, false}, {0.2, false}, {0.2, true},  {0.4, false},
                              {-0.4, false}, {3, true},   {-0.6, true}, {0, false}};
        double fraction = 0.5;
        for (const Step& step : steps) {
            fraction += step.pixels * pixel;
            const int before = paints.count;
            bar->setFraction(fraction);
            QCoreApplication::processEvents();
            EXPECT_EQ(paints.count > before, step.paints)
                << bar->metaObject()->className() << " moved by " << step.pixels << " device pixels";
            EXPECT_DOUBLE_EQ(bar->drawnFraction(), fraction);
        }
    }
}

TEST_F(WidgetInstrumentsTest, RailKnobAndLevelMarkerReachPastTheirEnds) {
    auto* rail = new WidgetRail(1);
    auto* level = new WidgetLevel(1);
    auto* empty = new WidgetLevel(0);
    auto* holder = new QWidget;
    for (QWidget* part : std::initializer_list<QWidget*>{rail, level, empty}) part->setParent(holder);
    auto card = cardAround(holder);
    rail->place({20, 20}, 200);
    level->place({20, 60}, 200);
    empty->place({20, 130}, 200);
    // The knob is centred on the rail's end, half of it past the rail, all of it drawn.
    EXPECT_NEAR(rail->knobRect().center().x() - rail->box().left(), 200, 1e-9);
    EXPECT_TRUE(QRectF(rail->rect()).contains(rail->knobRect()));
    EXPECT_EQ(rail->box().height(), 3);
    // At 1 the marker stands just past the trailing edge; at 0 on the leading one, with no bar.
    EXPECT_NEAR(level->markerRect().left() - level->box().left(), 200, 1e-9);
    EXPECT_TRUE(QRectF(level->rect()).contains(level->markerRect()));
    EXPECT_EQ(empty->barRect().width(), 0);
    EXPECT_EQ(empty->markerRect().left(), empty->box().left());
}

TEST_F(WidgetInstrumentsTest, ScaleMarksSpreadEdgeToEdgeAndStripBandsShareTheWidth) {
    auto* scale = new WidgetScale({"0", "50", "100"});
    auto* one = new WidgetScale({"only"});
    auto* none = new WidgetScale({});
    auto* strip = new WidgetEdgeStrip({WidgetInk::accent(), WidgetInk::ink(0.21), WidgetInk::ink(0.08)});
    auto* holder = new QWidget;
    for (QWidget* part : std::initializer_list<QWidget*>{scale, one, none, strip}) part->setParent(holder);
    auto card = cardAround(holder);
    scale->place({20, 20}, 300);
    one->place({20, 60}, 300);
    none->place({20, 100}, 300);
    strip->place({0, 190}, 440);
    const auto marks = scale->markRects();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_NEAR(marks.front().left() - scale->box().left(), 0, 1e-9);
    EXPECT_NEAR(scale->box().right() - marks.back().right(), 0, 1e-9);
    // Equal gaps between neighbours.
    EXPECT_NEAR(marks[1].left() - marks[0].right(), marks[2].left() - marks[1].right(), 1e-9);
    EXPECT_EQ(one->markRects().front().left(), one->box().left());
    EXPECT_EQ(none->height(), static_cast<int>(WidgetScale::kBottom));
    const auto bands = strip->bandRects();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_NEAR(bands[0].width(), 440 / 3.0, 1);
    EXPECT_DOUBLE_EQ(bands[2].right(), 440);
}

TEST_F(WidgetInstrumentsTest, TheMonthGridTakesItsCellSizeFromTheCardsWidth) {
    std::vector<MonthDay> days(31, MonthDay::inRun);
    auto* grid = new WidgetMonthGrid(days, 7);
    auto card = cardAround(grid, {}, BentoWidget::restart, {210, 210});
    auto cells = grid->cellRects();
    ASSERT_EQ(cells.size(), 31u);
    EXPECT_EQ(cells[0].width(), 14);
    EXPECT_EQ(cells[7].top() - cells[0].top(), 14 + 5);
    EXPECT_EQ(grid->sizeFor(0), QSizeF(7 * 14 + 6 * 5, 5 * 14 + 4 * 5));
    card->setLook({WidgetGround::paper, WidgetTone::standard, WidgetState::resting, {2, 1}});
    cells = grid->cellRects();
    EXPECT_EQ(cells[0].width(), 20);
    EXPECT_EQ(cells[1].left() - cells[0].left(), 27);
    WidgetMonthGrid four(std::vector<MonthDay>(4, MonthDay::ahead), 7);
    EXPECT_EQ(four.cellRects().size(), 4u);
    EXPECT_EQ(four.sizeFor(0).width(), 4 * 14 + 3 * 5);
}

TEST_F(WidgetInstrumentsTest, RowsCutTheirNamesAndReadAsOneElement) {
    test::ensureApp();
    const QIcon icon = *widgetArtworkIcon(WidgetArtworkRef::file("/nowhere/a.pdf"));
    auto* list = new WidgetListRow(icon, std::string("doc.text"), "A name that is far too long to fit", "2 MB");
    auto* plain = new WidgetListRow(std::nullopt, std::nullopt, "Plain", std::nullopt);
    auto* rank = new WidgetRankRow(std::nullopt, "A name that is far too long to fit in", "3 h", 0.5,
                                   WidgetInk::accent());
    auto* holder = new QWidget;
    for (QWidget* part : std::initializer_list<QWidget*>{list, plain, rank}) part->setParent(holder);
    auto card = cardAround(holder);
    list->place({20, 20}, 200);
    plain->place({20, 60}, 200);
    rank->place({20, 100}, 200);
    EXPECT_TRUE(list->shownName().endsWith(QChar(0x2026)));
    EXPECT_NEAR(list->valueRect().right(), 200, 1);
    // No picture and no value: the name starts at the edge and the row ends with it.
    EXPECT_EQ(plain->nameRect().left(), 0);
    EXPECT_LT(plain->width(), 100);
    // The rank row keeps at least 20 for its bar and starts its name at the edge without an icon.
    EXPECT_EQ(rank->nameRect().left(), 0);
    EXPECT_GE(rank->barRect().width(), WidgetRankRow::kBarMinimum);
    EXPECT_TRUE(rank->shownName().endsWith(QChar(0x2026)));

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(QAccessible::Name), "A name that is far too long to fit 2 MB");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rank)->text(QAccessible::Name),
              "A name that is far too long to fit in 3 h");
    auto* ring = new WidgetDeviceRing(0.4, "keyboard", "Keyboard", "40%", WidgetInk::ofTone(WidgetTone::green), 62);
    ring->setParent(holder);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ring)->text(QAccessible::Name), "Keyboard, 40%");
}

// --- segments

std::vector<WidgetSegments::Part> storageParts() {
    return {{"apps", "Apps", "92 GB", 0.5, WidgetTone::violet},
            {"documents", "Documents", "61 GB", 0.3, WidgetTone::blue},
            {"photos", "Photos", "44 GB", 0.2, WidgetTone::magenta}};
}

void move(QWidget* widget, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(WidgetSegmentsTest, PointingAtASegmentHoversItAndLeavingClearsIt) {
    auto* bar = new WidgetSegments(storageParts(), 0);
    auto card = cardAround(bar);
    KitEnvironment::setOverrides(card.get(), EnvironmentOverrides{.reduceMotion = true});
    bar->place({20, 100}, 310);
    int changes = 0;
    QObject::connect(bar, &WidgetSegments::hoveredChanged, [&] { ++changes; });
    const auto rest = bar->segmentRects();
    EXPECT_NEAR(rest[0].width(), 146, 1e-6);

    move(bar, rest[2].center());
    EXPECT_EQ(bar->hovered(), "photos");
    EXPECT_EQ(changes, 1);
    // Under Reduce Motion the widths and the label change at once.
    EXPECT_NEAR(bar->segmentRects()[2].width(), 292 * 1.7 / 2.5, 1e-6);
    EXPECT_EQ(bar->labelOpacity(2), 1);
    EXPECT_EQ(bar->labelOpacity(0), 0);
    move(bar, bar->segmentRects()[2].center());
    EXPECT_EQ(changes, 1);  // the same segment again is no change

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    EXPECT_EQ(bar->hovered(), std::nullopt);
    EXPECT_EQ(changes, 2);
    // The owner's binding sets it too, exactly as pointing does, and tells nobody.
    bar->setHovered(std::string("apps"));
    EXPECT_EQ(bar->segmentRects(), bar->targetRects());
    EXPECT_NEAR(bar->segmentRects()[0].width(), 292 * 1.7 / 2.2, 1e-6);
    EXPECT_EQ(changes, 2);
    bar->setHovered(std::string("nothing of ours"));
    EXPECT_NEAR(bar->segmentRects()[0].width(), 146, 1e-6);
}

TEST_F(WidgetSegmentsTest, WithMotionTheSegmentsMoveOnTheSpring) {
    auto* bar = new WidgetSegments(storageParts(), 0);
    auto card = cardAround(bar);
    KitEnvironment::setOverrides(card.get(), EnvironmentOverrides{.reduceMotion = false});
    test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    bar->place({20, 100}, 310);
    bar->setHovered(std::string("photos"));
    EXPECT_TRUE(bar->blend().isAnimating());
    EXPECT_EQ(bar->blend().animation().timing(), tokens::snapSpring);
    EXPECT_NEAR(bar->segmentRects()[2].width(), 58.4, 1e-6);  // still where it was
    KitAnimation& run = bar->blend().animation();
    run.setCurrentTime(run.duration());
    EXPECT_NEAR(bar->segmentRects()[2].width(), 292 * 1.7 / 2.5, 1e-3);
}

TEST_F(WidgetSegmentsTest, EachSegmentIsReadWithItsLabelAndValue) {
    auto* bar = new WidgetSegments(storageParts(), 0.1);
    auto card = cardAround(bar);
    bar->place({20, 100}, 310);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(bar);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->text(QAccessible::Name).isEmpty());
    ASSERT_EQ(read->childCount(), 3);
    QAccessibleInterface* second = read->child(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(QAccessible::Name), "Documents");
    EXPECT_EQ(second->text(QAccessible::Value), "61 GB");
    EXPECT_EQ(read->indexOfChild(second), 1);
    EXPECT_EQ(second->parent(), read);
    EXPECT_NEAR(second->rect().width(), bar->segmentRects()[1].width(), 1);
}

}  // namespace
}  // namespace widgetCardViewsTest
}  // namespace vantry
