/*
 * Drives the popover's board, cards and docket band as real Qt widgets, then reads back geometry,
 * accessibility text, animation progress and painted pixels. The board tests hand-build a
 * PopoverBoardPlan, give it to setBoard with the readings and actions, and find the resulting
 * cards by cell id. Hover animations are moved by setting their current time, so those checks do
 * not wait for the clock, while the band's scrolling is left to settle in the event loop.
 * test::ensureApp() comes before the first widget in each test, because Qt widgets need an
 * application object.
 */
#include "PopoverTestSupport.h"

#include "FakeShellServices.h"

#include "docket/views/DocketCard.h"
#include "app/views/PopoverBoardView.h"
#include "app/views/PopoverDocketBand.h"
#include "app/views/PopoverWidgetCard.h"
#include "support/MotionChecks.h"
#include "ui/views/KitColor.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace popoverBoardTest {
namespace {

using namespace popovertest;

// Cells are 80 by 64 with gaps of 8, so columns start every 88 pixels and rows every 72. The door
// at column 3, row 1 therefore lies at x 264, y 72, and the slab measures 4 * 80 + 3 * 8 = 344 by
// 2 * 64 + 8 = 136.
TEST(PopoverBoard, CellsSitOnTheGridAndCardsKeepTheirWidget) {
    test::ensureApp();
    PopoverBoardView board;
    std::vector<W> opened;
    PopoverBoardView::Actions actions;
    actions.open = [&opened](W widget) { opened.push_back(widget); };
    PopoverBoardPlan plan;
    // Each cell gives its column before its row. The plan is written by hand rather than packed,
    // as the board has to place whatever cells it is given.
    plan.cells = {{PopoverCell::Reading{W::thisMac}, PopoverSize::wide, 0, 0},
                  {PopoverCell::Reading{W::iCloud}, PopoverSize::small, 2, 0},
                  {PopoverCell::Door{7}, PopoverSize::small, 3, 1},
                  {PopoverCell::Reading{W::apps}, PopoverSize::slab, 0, 2}};
    // The height follows plan.rows alone, whatever the cells cover: three rows give 3 * 64 + 2 * 8
    // = 208. Zero rows is a case of its own, because the formula would give -8. The last pass
    // leaves the board at three rows for the checks below.
    for (int rows : {0, 1, 2, 3}) {
        plan.rows = rows;
        // Only iCloud gets a reading. thisMac and apps have none, which is how the skeleton state
        // further down comes about.
        board.setBoard(plan, {{W::iCloud, card(W::iCloud)}}, {}, actions);
        EXPECT_EQ(board.height(), rows < 1 ? 0 : rows * 64 + (rows - 1) * 8) << rows;
    }
    EXPECT_EQ(board.cardFor("door")->geometry(), QRect(264, 72, 80, 64));
    EXPECT_EQ(board.cardFor("apps")->geometry().size(), QSize(344, 136));
    auto* mac = qobject_cast<PopoverWidgetCard*>(board.cardFor("thisMac"));
    auto* cloud = qobject_cast<PopoverWidgetCard*>(board.cardFor("iCloud"));
    // qobject_cast gives null both for a missing card and for one of another class, so both
    // pointers are checked before they are used.
    ASSERT_TRUE(mac && cloud);
    EXPECT_EQ(mac->ground(), WidgetGround::ink);
    EXPECT_EQ(cloud->ground(), WidgetGround::paper);
    // Without a reading: the skeleton, still reading, still opens.
    EXPECT_EQ(mac->accessibleValue(), QStringLiteral("still reading"));
    EXPECT_EQ(mac->tone(), WidgetTone::standard);
    EXPECT_EQ(cloud->accessibleValue(), QStringLiteral("42, in use"));
    QTest::mouseClick(mac, Qt::LeftButton, Qt::NoModifier, mac->rect().center());
    EXPECT_EQ(opened, std::vector<W>{W::thisMac});
    EXPECT_EQ(board.plan(), plan) << "the board never changes its plan";

    // A card that stays in the plan keeps its widget; one that leaves goes.
    plan.cells = {{PopoverCell::Reading{W::iCloud}, PopoverSize::band, 0, 0}};
    // iCloud changes size and position and loses its reading, yet the same widget must still stand
    // for it. After this call mac may no longer be used, so thisMac is looked up again by id.
    board.setBoard(plan, {}, {}, actions);
    EXPECT_EQ(board.cardFor("iCloud"), cloud);
    EXPECT_EQ(board.cardFor("thisMac"), nullptr);
}

// The pointer over a reading raises its shadow, and over the door turns its
// wash to paper, each over the 0.12 s ease, or at once under Reduce Motion.
TEST(PopoverBoard, HoverEasesTheShadowAndTheDoorsGroundOrChangesAtOnceUnderReduceMotion) {
    test::ensureApp();
    for (const bool reduceMotion : {false, true}) {
        PopoverBoardView board;
        // Set before the cards are made and hovered, so the choice already holds when the first
        // hover begins.
        test::setReduceMotion(board, reduceMotion);
        PopoverBoardPlan plan;
        plan.cells = {{PopoverCell::Reading{W::iCloud}, PopoverSize::small, 0, 0},
                      {PopoverCell::Door{3}, PopoverSize::small, 1, 0}};
        plan.rows = 1;
        board.setBoard(plan, {{W::iCloud, card(W::iCloud)}}, {}, {});
        board.show();
        auto* reading = qobject_cast<PopoverWidgetCard*>(board.cardFor("iCloud"));
        auto* door = qobject_cast<PopoverDoorCard*>(board.cardFor("door"));
        ASSERT_TRUE(reading && door);
        const QColor paper = qcolor(Color("widget-paper"), KitEnvironment::of(door));
        // Grabbing repaints the door, so each call sees its present state. The sample is a single
        // pixel, halfway across and 4 below the top edge.
        const auto ground = [door] { return door->grab().toImage().pixelColor(door->width() / 2, 4); };
        const QColor wash = ground();
        // If the resting wash already equalled paper, the later comparison with paper would pass
        // without the hover changing anything.
        ASSERT_NE(wash, paper) << "at rest the door is a faint wash";

        hover(*reading, true);
        hover(*door, true);
        if (reduceMotion) {
            EXPECT_EQ(reading->shadowAmount(), 1.0);
            EXPECT_EQ(door->hoverAmount(), 1.0);
            EXPECT_FALSE(door->hoverMotion().isAnimating());
        } else {
            EXPECT_EQ(reading->shadowAmount(), 0.0) << "the shadow rises, it does not jump";
            EXPECT_EQ(door->hoverAmount(), 0.0);
            ASSERT_TRUE(reading->shadowMotion().isAnimating());
            ASSERT_TRUE(door->hoverMotion().isAnimating());
            EXPECT_EQ(reading->shadowMotion().animation().totalDuration(), 120);
            EXPECT_EQ(door->hoverMotion().animation().totalDuration(), 120);
            // Halfway through the 120 ms. The exact amount depends on the easing curve, so it is
            // only required to lie strictly between the two ends.
            door->hoverMotion().animation().setCurrentTime(60);
            EXPECT_GT(door->hoverAmount(), 0.0);
            EXPECT_LT(door->hoverAmount(), 1.0);
            // Setting the time to the full duration finishes the animation, after which the
            // amounts must have arrived exactly and the door can be compared by colour.
            reading->shadowMotion().animation().setCurrentTime(120);
            door->hoverMotion().animation().setCurrentTime(120);
            EXPECT_EQ(reading->shadowAmount(), 1.0);
        }
        EXPECT_EQ(ground(), paper) << reduceMotion;

        hover(*door, false);
        // Leaving eases back as well, so its animation is also run to the end. Under Reduce Motion
        // there is nothing to advance, and the wash must be back straight away.
        if (!reduceMotion) door->hoverMotion().animation().setCurrentTime(120);
        EXPECT_EQ(ground(), wash) << reduceMotion;
    }
}

// Before its reading, a card shows the skeleton sized to its cell: the value
// bar 44 wide and 12 tall on a small cell, 92 by 15 on a block, where two row
// bars (110 and 84 wide) follow.
TEST(PopoverBoard, TheSkeletonsBarsFollowTheCell) {
    test::ensureApp();
    struct Case {
        PopoverSize size;
        QSize cell;
        int valueWidth;
        int valueHeight;
        std::vector<int> rowWidths;
    };
    const std::vector<Case> cases{{PopoverSize::small, {80, 64}, 44, 12, {}},
                                  {PopoverSize::block, {168, 136}, 92, 15, {110, 84}}};
    for (const Case& c : cases) {
        PopoverWidgetCard card(W::iCloud);
        // Passing no reading is what makes the card draw its skeleton.
        card.setReading(std::nullopt, WidgetGround::paper, c.size, {});
        card.resize(c.cell);
        const QImage picture = card.grab().toImage();
        // Six pixels in from the bottom right corner lies clear of the bars: they end at x 52 on
        // the small cell and at 118 at most on the block.
        const QColor ground = picture.pixelColor(c.cell.width() - 6, c.cell.height() - 6);
        // How far a bar reaches along the row `y`: the last pixel off the ground.
        const auto reach = [&](int y) {
            // Starting at -1 makes a row without any bar return 0. Otherwise the result is one
            // past the last differing pixel, which is the bar's right edge.
            int last = -1;
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) != ground) last = x;
            return last + 1;
        };
        const auto tall = [&](int x) {
            int rows = 0;
            for (int y = 19; y < 19 + 20 && y < picture.height(); ++y)
                if (picture.pixelColor(x, y) != ground) ++rows;
            return rows;
        };
        const int padding = 8;
        // This comes to 19, the row at which tall() starts counting, so the two have to change
        // together.
        const int valueTop = padding + 9 + 2;
        EXPECT_NEAR(reach(valueTop + c.valueHeight / 2), padding + c.valueWidth, 1) << c.valueWidth;
        // Its edges are smoothed: a pixel more above and below at most.
        EXPECT_NEAR(tall(padding + c.valueWidth / 2), c.valueHeight, 2) << c.valueWidth;
        // On the block this is 19 + 15 + 3 = 37, and the second bar starts 12 lower at 49. Each
        // bar is sampled 4 pixels below its top.
        int rowTop = valueTop + c.valueHeight + 3;
        for (int width : c.rowWidths) {
            EXPECT_NEAR(reach(rowTop + 4), padding + width, 1) << width;
            rowTop += 9 + 3;
        }
        if (c.rowWidths.empty()) {
            // On the small cell this samples y 39, just below the value bar, where a first row bar
            // would show.
            EXPECT_EQ(reach(valueTop + c.valueHeight + 8), 0) << "no row bars off a block";
        }
    }
}

// The callbacks only record what they are given, in vectors declared before the band so that they
// outlive it. The docket then grows from one task to three on the same band, which shows each
// change of layout: a single full-width card, a scroller, then the review link.
TEST(PopoverBand, ItShowsOneOrTwoTasksAndRoutesTheirDecisions) {
    test::ensureApp();
    std::vector<std::string> skipped;
    std::vector<std::string> muted;
    std::vector<std::string> performed;
    PopoverDocketBand::Actions actions;
    actions.skip = [&](const std::string& id) { skipped.push_back(id); };
    actions.mute = [&](const std::string& key) { muted.push_back(key); };
    actions.perform = [&](const DocketTask& task) { performed.push_back(task.id); };
    PopoverDocketBand band(actions);
    band.show();

    Docket waiting;
    // A task is present but looked stays unset, and that alone must keep the placeholder up.
    waiting.tasks = {task(DocketTaskKind::updates, "updates")};
    band.setDocket(waiting);
    EXPECT_TRUE(band.showsPlaceholder()) << "not looked yet, whatever it holds";

    band.setDocket(looked({task(DocketTaskKind::updates, "updates")}));
    ASSERT_EQ(band.cards().size(), 1u);
    EXPECT_EQ(band.cards()[0]->width(), 344);
    EXPECT_EQ(band.scroller(), nullptr);
    EXPECT_EQ(band.reviewLink(), nullptr);

    band.setDocket(looked({task(DocketTaskKind::backup, "backup"), task(DocketTaskKind::updates, "updates")}));
    ASSERT_EQ(band.cards().size(), 2u);
    ASSERT_TRUE(band.scroller());
    // The band is 344 wide, so 32 pixels of the second card are visible before any scrolling.
    EXPECT_EQ(band.cards()[1]->x(), 312) << "the second peeks in at the right";
    EXPECT_EQ(band.cards()[0]->tone(), WidgetTone::amber);
    EXPECT_EQ(band.cards()[1]->tone(), WidgetTone::standard);
    EXPECT_EQ(band.reviewLink(), nullptr);
    // A scroll comes to rest on a whole card.
    QScrollBar* bar = band.scroller()->horizontalScrollBar();
    // Five pixels short of the end must settle on the end, and ten from the start must go back to
    // 0. The snap happens after setValue returns, so the test runs the event loop for up to five
    // seconds.
    bar->setValue(bar->maximum() - 5);
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() == bar->maximum(); }, 5000));
    bar->setValue(10);
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() == 0; }, 5000));

    band.setDocket(looked({task(DocketTaskKind::backup, "backup"), task(DocketTaskKind::updates, "updates"),
                           task(DocketTaskKind::leftovers, "leftovers")}));
    ASSERT_TRUE(band.reviewLink());
    EXPECT_EQ(band.reviewLink()->text(), QStringLiteral("Review all 3"));

    // The row menu of the second card: skip passes its id, mute its key.
    DocketCard* second = band.cards()[1];
    // Emitting the signal stands in for a right click. The call returns with the menu still there,
    // which is why it can be found as a child of the card and has to be closed at the end.
    emit second->customContextMenuRequested(QPoint(4, 4));
    QMenu* menu = second->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QStringList titles;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        titles << action->text();
        // The explanation entry is listed but not triggered. The other two are, and each must
        // reach its own callback exactly once.
        if (action->text() != QStringLiteral("What is this?")) action->trigger();
    }
    EXPECT_EQ(titles, (QStringList{"What is this?", "Skip for now", "Stop suggesting this"}));
    EXPECT_EQ(skipped, std::vector<std::string>{"updates"});
    EXPECT_EQ(muted, std::vector<std::string>{"mute:updates"});
    menu->close();
}

}  // namespace
}  // namespace popoverBoardTest
}  // namespace vantry
