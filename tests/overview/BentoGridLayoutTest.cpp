#include "overview/BentoArranging.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoSection.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantry {
namespace bentoGridLayoutTest {
namespace {

using W = BentoWidget;

// MARK: - The grid layout

TEST(BentoGridLayoutTest, TheBoardIsTheLaneWideAndItsRowsHigh) {
    test::ensureApp();
    struct Case {
        double lane;
        int offered;
        int rows;
        QSize size;
    };
    // Lane 1300: 5 columns of 244. A narrower offer shrinks the unit and
    // keeps the columns; a wider one does not grow the board.
    const Case cases[] = {
        {1300, 1300, 2, {1300, 508}},
        {1300, 1000, 2, {1000, 388}},
        {1300, 2000, 1, {1300, 244}},
        {1300, 1300, 0, {1300, 0}},
        {0, 0, 3, {0, 40}},
    };
    for (const Case& c : cases) {
        BentoGridLayout layout;
        layout.setLattice(BentoLattice(c.lane), c.rows);
        const QSizeF size = layout.sizeFor(c.offered);
        EXPECT_EQ(QSize(static_cast<int>(std::round(size.width())), static_cast<int>(std::round(size.height()))),
                  c.size)
            << c.lane << " offered " << c.offered;
    }
}

TEST(BentoGridLayoutTest, ItemsSitOnTheLatticeAtTheirSpan) {
    test::ensureApp();
    QWidget board;
    auto* layout = new BentoGridLayout(&board);
    layout->setLattice(BentoLattice(600), 2);  // 2 columns of 290
    auto* banner = new QWidget;
    auto* small = new QWidget;
    auto* loose = new QWidget(&board);
    layout->addWidget(banner, {0, 0, span(WidgetSize::banner)});
    layout->addWidget(small, {1, 1, span(WidgetSize::small)});
    layout->addItem(new QWidgetItem(loose));
    layout->setGeometry(QRect(0, 0, 600, 600));
    // A full-width card on 2 columns is drawn 2 columns wide.
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 600, 290));
    EXPECT_EQ(small->geometry(), QRect(310, 310, 290, 290));
    // Without a placement: one cell at the top-left corner.
    EXPECT_EQ(loose->geometry(), QRect(0, 0, 290, 290));
    // Moving an item follows at the next layout.
    layout->setPlacement(small, {0, 1, {1, 1}});
    layout->setGeometry(QRect(0, 0, 600, 600));
    EXPECT_EQ(small->geometry().topLeft(), QPoint(0, 310));
}

TEST(BentoGridLayoutTest, AMovedItemGlidesToItsPlaceAndWithoutAGlideJumps) {
    test::ensureApp();
    for (const bool glides : {true, false}) {
        QWidget board;
        auto* layout = new BentoGridLayout(&board);
        layout->setLattice(BentoLattice(600), 2);  // 2 columns of 290
        auto* moving = new QWidget;
        auto* staying = new QWidget;
        layout->addWidget(moving, {0, 0, span(WidgetSize::small)});
        layout->addWidget(staying, {1, 0, span(WidgetSize::small)});
        board.resize(600, 600);
        board.show();
        layout->setGeometry(QRect(0, 0, 600, 600));
        ASSERT_EQ(moving->geometry(), QRect(0, 0, 290, 290));
        layout->setGlide(glides ? std::optional(BentoSection::kSettleSpring) : std::nullopt);
        // Grows to a wide card on the second row.
        layout->setPlacement(moving, {0, 1, span(WidgetSize::wide)});
        layout->setGeometry(QRect(0, 0, 600, 600));
        const QRect target(0, 310, 600, 290);
        EXPECT_EQ(staying->geometry(), QRect(310, 0, 290, 290)) << "an unmoved item stays put";
        if (!glides) {
            EXPECT_EQ(moving->geometry(), target);
            EXPECT_FALSE(layout->gliding());
            continue;
        }
        EXPECT_EQ(moving->geometry(), QRect(0, 0, 290, 290)) << "the glide starts where the item stood";
        EXPECT_TRUE(layout->gliding());
        KitAnimation& glide = layout->glideAnimation();
        glide.setCurrentTime(glide.duration() / 4);
        const QRect midway = moving->geometry();
        EXPECT_GT(midway.y(), 0);
        EXPECT_LT(midway.y(), 310);
        EXPECT_GT(midway.width(), 290);
        // A layout pass with no new move keeps the glide going.
        layout->setGeometry(QRect(0, 0, 600, 600));
        EXPECT_EQ(moving->geometry(), midway);
        glide.setCurrentTime(glide.duration());
        EXPECT_EQ(moving->geometry(), target);
        EXPECT_FALSE(layout->gliding());
    }
}

// The carry's spring overshoots its target: a card gliding to the board's
// first row or its last one stops at the board's edge rather than past it.
TEST(BentoGridLayoutTest, AnOvershootingGlideStopsAtTheBoardsEdge) {
    test::ensureApp();
    struct Case {
        const char* name;
        int fromRow;
        int toRow;
    };
    const Case cases[] = {{"up to the first row", 5, 0}, {"down to the last row", 0, 5}};
    for (const Case& c : cases) {
        QWidget board;
        auto* layout = new BentoGridLayout(&board);
        layout->setLattice(BentoLattice(600), 6);  // 2 columns of 290, 6 rows: 1840 high
        auto* moving = new QWidget;
        layout->addWidget(moving, {0, c.fromRow, span(WidgetSize::small)});
        const QRect frame(0, 0, 600, 1840);
        board.resize(frame.size());
        board.show();
        layout->setGeometry(frame);
        layout->setGlide(BentoSection::kCarrySpring);
        layout->setPlacement(moving, {0, c.toRow, span(WidgetSize::small)});
        layout->setGeometry(frame);
        ASSERT_TRUE(layout->gliding()) << c.name;
        KitAnimation& glide = layout->glideAnimation();
        const int duration = glide.duration();
        bool reachedEdge = false;
        for (int at = 0; at <= duration; at += 4) {
            glide.setCurrentTime(at);
            EXPECT_TRUE(frame.contains(moving->geometry()))
                << c.name << " at " << at << " ms: y " << moving->geometry().y();
            reachedEdge = reachedEdge || moving->geometry() == QRect(0, c.toRow * 310, 290, 290);
        }
        EXPECT_TRUE(reachedEdge) << c.name;
        EXPECT_EQ(moving->geometry(), QRect(0, c.toRow * 310, 290, 290)) << c.name;
    }
}

// MARK: - Arranging rules

TEST(BentoArrangingTest, ResizeStepsKeepAQuarterStepOfHysteresis) {
    struct Case {
        int steps;
        double distance;
        int expected;
    };
    const Case cases[] = {{0, -14, 0}, {0, 69, 0}, {0, 70, 1},  {0, -15, -1}, {1, 42, 1},
                          {1, 41, 0},  {1, 126, 2}, {0, 0, 0}, {2, NAN, 2},  {0, INFINITY, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BentoArranging::resizeSteps(c.distance, c.steps), c.expected) << c.steps << " / " << c.distance;
    }
}

TEST(BentoArrangingTest, TheCellUnderThePointerNamesTheCardThatCoversIt) {
    const auto layout = BentoLayout<W>::pack({{W::space, {2, 1}}, {W::awake, {1, 2}}, {W::bin, {1, 1}}}, 3);
    EXPECT_EQ(BentoArranging::widgetAt(1, 0, layout), W::space);
    EXPECT_EQ(BentoArranging::widgetAt(2, 1, layout), W::awake);
    EXPECT_EQ(BentoArranging::widgetAt(0, 1, layout), W::bin);
    EXPECT_EQ(BentoArranging::widgetAt(1, 1, layout), std::nullopt);
    // During a carry the board holds its widgets and the carried one, in
    // the stored order, never a hidden one.
    const std::vector<W> order{W::battery, W::apps, W::space, W::bin};
    EXPECT_EQ(BentoArranging::boardWidgets({W::bin, W::battery}, W::apps, order, {}),
              (std::vector<W>{W::battery, W::apps, W::bin}));
    EXPECT_EQ(BentoArranging::boardWidgets({W::bin, W::battery}, W::space, order, {W::space}),
              (std::vector<W>{W::battery, W::bin}));
}

TEST(BentoArrangingTest, AMenuOpensThePageOfItsDomain) {
    const std::pair<W, std::optional<DesktopSection>> cases[] = {
        {W::space, DesktopSection::disk},       {W::bin, DesktopSection::disk},
        {W::downloads, DesktopSection::disk},   {W::speed, DesktopSection::appsRunning},
        {W::battery, DesktopSection::devices},  {W::devices, DesktopSection::devices},
        {W::wifi, DesktopSection::network},     {W::network, DesktopSection::network},
        {W::restart, std::nullopt},             {W::thisMac, std::nullopt},
        {W::apps, std::nullopt},                {W::iCloud, std::nullopt},
    };
    for (const auto& [widget, page] : cases) EXPECT_EQ(BentoArranging::pageFor(widget), page) << rawValue(widget);
}

}  // namespace
}  // namespace bentoGridLayoutTest
}  // namespace vantry
