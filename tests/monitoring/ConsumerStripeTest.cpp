#include "ConsumerStripeFixture.h"
#include "support/GenProperty.h"

#include "running/views/AppTileCard.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PauseIconButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace consumerStripeTest {
namespace {

using namespace consumerstripetest;

TEST_F(Stripe, TheRowFitsTheLaneWithThePausedTileBehindTheSeparatorAndAnOverflowTile) {
    const struct {
        double lane;
        int apps;
        std::set<std::int32_t> paused;
        std::vector<std::string> shown;
        bool separator;
        int overflow;
    } cases[] = {
        {1000, 6, {}, {"A", "B", "C", "D"}, false, 2},
        {932, 5, {}, {"A", "B", "C", "D", "E"}, false, 0},
        {932, 4, {103}, {"A", "B", "C", "D"}, true, 0},
        {932, 5, {103, 104}, {"A", "B", "D"}, true, 2},
        {40, 3, {}, {"A"}, false, 2},
        {2000, 8, {}, {"A", "B", "C", "D", "E", "F"}, false, 2},  // as wide as 1300: 7 slots
        {932, 3, {100, 101, 102}, {"A"}, true, 2},                 // only paused apps
    };
    for (const auto& c : cases) {
        scanApps(c.apps, c.paused);
        open(c.lane);
        EXPECT_EQ(names(stripe->shownTiles()), c.shown) << c.lane << " " << c.apps;
        EXPECT_EQ(stripe->separator()->isVisible(), c.separator) << c.lane;
        EXPECT_EQ(stripe->overflowCount(), c.overflow) << c.lane;
        EXPECT_EQ(stripe->overflowTile() != nullptr, c.overflow > 0) << c.lane;
    }
    // The paused tile stands after the separator.
    scanApps(4, {103});
    open(932);
    EXPECT_GT(stripe->card(bundle("D"))->x(), stripe->separator()->x());
    EXPECT_GT(stripe->separator()->x(), stripe->card(bundle("C"))->x());
}

// From the least window's lane up, whatever is running and paused, every tile
// of the row stays inside the card and the overflow sentence has room for its
// lines: beside a paused tile the overflow tile narrows instead of running
// past the card's edge, where its sentence was cut.
TEST_F(Stripe, EveryTileOfTheRowStaysInsideTheCardFromTheLeastLaneUp) {
    scanApps(1);
    open(1000);
    auto run = test::runProperty("stripe row inside its card", [this] {
        const int lane = *rc::gen::inRange(600, 1400);
        const int apps = *rc::gen::inRange(1, 13);
        const int paused = *rc::gen::inRange(0, apps + 1);
        std::set<std::int32_t> pausedPids;
        for (int i = 0; i < paused; ++i) pausedPids.insert(100 + apps - 1 - i);
        scanApps(apps, pausedPids);
        stripe->setLane(lane);
        stripe->resize(std::min(lane, 1300), 300);
        QApplication::sendPostedEvents();
        stripe->layout()->activate();
        QApplication::sendPostedEvents();
        const QRect area = stripe->tileArea()->rect();
        RC_ASSERT(area.width() == std::min(lane, 1300) - 48);
        for (const auto& tile : stripe->shownTiles()) {
            RC_ASSERT(area.contains(stripe->card(tile.app.bundlePath)->geometry()));
        }
        if (!stripe->separator()->isHidden()) RC_ASSERT(area.contains(stripe->separator()->geometry()));
        if (auto* overflow = stripe->overflowTile()) {
            RC_ASSERT(area.contains(overflow->geometry()));
            auto* text = stripe->overflowText();
            RC_ASSERT(text->width() <= overflow->width());
            RC_ASSERT(text->heightForWidth(text->width()) <= text->height());
        }
    }, 500);
    EXPECT_TRUE(run.passed) << run.report;
}

// Scans come every few seconds: a stripe whose window is minimised keeps its
// tiles, and shows the latest scan once the window is back.
TEST_F(Stripe, AMinimisedWindowShowsTheLatestScanOnceItIsBack) {
    scanApps(3);
    open(932);
    ASSERT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "B", "C"}));
    const AppTileCard* first = stripe->card(bundle("A"));
    stripe->showMinimized();
    QApplication::processEvents();
    scanApps(4);
    scanApps(5);
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "B", "C"})) << "nothing laid out unseen";
    EXPECT_EQ(stripe->card(bundle("D")), nullptr);
    stripe->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_NE(stripe->card(bundle("D")), nullptr);
    EXPECT_EQ(stripe->card(bundle("A")), first) << "a tile still shown is the same card";
}

TEST_F(Stripe, BeforeTheFirstScanThePlaceholderRowIsReadAsOnePhrase) {
    open(1000);
    ASSERT_TRUE(stripe->skeleton()->isVisible());
    EXPECT_TRUE(stripe->shownTiles().empty());
    EXPECT_FALSE(stripe->overflowTile());
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(stripe->skeleton());
    EXPECT_EQ(row->text(QAccessible::Name), "Reading what is running");
    EXPECT_EQ(row->childCount(), 0);
    // Three tiles of the strip's size from the leading edge.
    const auto tiles = stripe->skeleton()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0]->geometry(), QRect(0, 0, 164, 164));
    EXPECT_EQ(tiles[1]->x(), 180);

    scanApps(2);
    EXPECT_FALSE(stripe->skeleton()->isVisible());
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "B"}));
}

// Read and none is not still reading: a scan in which no app qualifies
// (only the system's processes, or nothing at all) shows the empty line.
TEST_F(Stripe, AScanWithNoAppShowsTheEmptyLineNotTheBones) {
    open(1000);
    EXPECT_FALSE(stripe->emptyText()->isVisible());
    TrackedProcess daemon;
    daemon.pid = 300;
    daemon.startTime = 9300;
    daemon.executablePath = "/usr/libexec/some-daemon";
    model.process().setSnapshot(ProcessSnapshot(Date{}, {daemon}));
    EXPECT_FALSE(stripe->skeleton()->isVisible());
    ASSERT_TRUE(stripe->emptyText()->isVisible());
    EXPECT_EQ(stripe->emptyText()->text(), "Nothing else is open right now.");
    EXPECT_EQ(stripe->emptyText()->geometry(), stripe->tileArea()->rect());
    EXPECT_FALSE(stripe->overflowTile());

    scanApps(1);
    EXPECT_FALSE(stripe->emptyText()->isVisible());
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A"}));
    scanApps(0);
    EXPECT_TRUE(stripe->emptyText()->isVisible());
    EXPECT_FALSE(stripe->skeleton()->isVisible());

    // One app left over is worded as one.
    scanApps(5, {103, 104});
    ASSERT_TRUE(stripe->overflowText());
    EXPECT_EQ(stripe->overflowText()->text(), "1 more is open and it doesn't need you.");
}

TEST_F(Stripe, TheOverflowTileCountsAndOpensThePage) {
    scanApps(6);
    open(1000);
    ASSERT_TRUE(stripe->overflowText());
    EXPECT_EQ(stripe->overflowText()->text(), "2 more are open and none of them needs you.");
    ASSERT_TRUE(stripe->overflowIcons());
    EXPECT_EQ(stripe->overflowIcons()->icons().size(), 2u);
    EXPECT_EQ(stripe->overflowTile()->toolTip(), "Open Applications running");
    test::click(stripe->overflowTile());
    EXPECT_EQ(seeAll, 1);
}

TEST_F(Stripe, ClickTurnsControlClickSelectsAndTheOrderFreezesWhileSelecting) {
    scanApps(3);
    open(1300);
    AppTileCard* a = stripe->card(bundle("A"));
    test::click(a);
    EXPECT_EQ(stripe->turned(), bundle("A"));
    EXPECT_TRUE(a->isTurned());
    QTest::mouseClick(stripe->card(bundle("B")), Qt::LeftButton, Qt::ControlModifier, QPoint(80, 80));
    EXPECT_FALSE(stripe->turned());
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{bundle("B")}));
    EXPECT_EQ(strip.pinned(), (std::vector<std::string>{bundle("A"), bundle("B"), bundle("C")}));
    EXPECT_TRUE(stripe->card(bundle("B"))->isSelected());
    EXPECT_EQ(stripe->titleBar()->chipLabel()->text(), "B");

    // C grows heavier than A: the frozen order holds until the selection empties.
    auto processesNow = model.process().snapshot()->processes();
    processesNow[2].residentGB = 50;
    model.process().setSnapshot(ProcessSnapshot(Date{}, processesNow));
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "B", "C"}));
    stripe->card(bundle("B"))->doAccessibleAction("Deselect");
    // The pointer still rests on the stripe after the press on A: the order
    // holds until it leaves.
    EXPECT_FALSE(strip.pinned().empty());
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "B", "C"}));
    QCursor::setPos(stripe->mapToGlobal(QPoint(-40, -40)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(stripe->card(bundle("A"))->parentWidget(), &leave);
    EXPECT_TRUE(strip.pinned().empty());
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"C", "A", "B"}));
}

// A pause pressed on a tile, then a second press with the pointer resting
// where it was: the second acts on the same app, since the stripe keeps its
// order (the paused app in its place) until the pointer leaves.
TEST_F(Stripe, ASecondPressWithThePointerRestingActsOnTheSameApp) {
    scanApps(3);
    open(1300);
    AppTileCard* b = stripe->card(bundle("B"));
    ASSERT_TRUE(b);
    const QPoint at = b->geometry().center();
    QCursor::setPos(b->parentWidget()->mapToGlobal(at));
    const auto cardAt = [&](QPoint point) {
        for (const auto& tile : stripe->shownTiles()) {
            AppTileCard* card = stripe->card(tile.app.bundlePath);
            if (card && card->geometry().contains(point)) return card->tile().app.name;
        }
        return std::string();
    };
    ASSERT_EQ(cardAt(at), "B");
    const auto pressIconAt = [&](QPoint point) {
        for (const auto& tile : stripe->shownTiles()) {
            AppTileCard* card = stripe->card(tile.app.bundlePath);
            if (card && card->geometry().contains(point)) card->findChild<PauseIconButton*>()->toggle();
        }
    };
    pressIconAt(at);  // held to its end: B pauses
    scanApps(3, {101});
    QApplication::processEvents();
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(cardAt(at), "B");
    EXPECT_FALSE(strip.pinned().empty());
    pressIconAt(at);  // the paused icon under the resting pointer: B resumes
    ASSERT_EQ(processes.calls.size(), 2u);
    EXPECT_EQ(processes.calls[0].what, "pause");
    EXPECT_EQ(processes.calls[1].what, "resume");
    EXPECT_EQ(processes.calls[0].processes, processes.calls[1].processes);  // the same app, B

    // The pointer leaves: the stripe re-packs, the paused app in its own slot.
    QCursor::setPos(stripe->mapToGlobal(QPoint(-40, -40)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b->parentWidget(), &leave);
    EXPECT_TRUE(strip.pinned().empty());
    EXPECT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"A", "C", "B"}));
}

// The ring follows the card's own selection motion, slower than the pick's turn.
TEST_F(Stripe, ASelectionRingGrowsWithTheCardsSelectionSpring) {
    scanApps(3);
    open(1300);
    KitEnvironment::setOverrides(stripe.get(), {.reduceMotion = false, .services = &services});
    AppTileCard* b = stripe->card(bundle("B"));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(80, 80));
    ASSERT_TRUE(b->isSelected());
    EXPECT_TRUE(b->selectionMotion().isAnimating());
    EXPECT_EQ(b->selectionMotion().animation().timing(), AnimationSpec::spring(0.4, 1.0));
    EXPECT_LT(b->ringWidth(), 2);
}

TEST_F(Stripe, ANewOrderMovesTheRowWithASpringOrAtOnceUnderReduceMotion) {
    scanApps(3);
    open(1300);
    KitEnvironment::setOverrides(stripe.get(), {.reduceMotion = false, .services = &services});
    auto heaviest = [this](int index) {
        auto processesNow = model.process().snapshot()->processes();
        processesNow[index].residentGB = 50.0 + model.process().snapshot()->processes()[0].residentGB;
        model.process().setSnapshot(ProcessSnapshot(Date{}, processesNow));
    };
    heaviest(2);
    ASSERT_EQ(names(stripe->shownTiles()), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_TRUE(stripe->rowMotion().isAnimating());
    EXPECT_EQ(stripe->card(bundle("C"))->x(), 360);  // still where it stood
    // The selection space already holds where the tiles come to rest.
    EXPECT_EQ(strip.frames().at(bundle("C")), QRectF(0, 0, 164, 164));
    stripe->rowMotion().animation().setCurrentTime(stripe->rowMotion().animation().duration() / 4);
    EXPECT_GT(stripe->card(bundle("C"))->x(), 0);
    EXPECT_LT(stripe->card(bundle("C"))->x(), 360);
    EXPECT_EQ(strip.frames().at(bundle("C")), QRectF(0, 0, 164, 164));
    stripe->rowMotion().animation().setCurrentTime(stripe->rowMotion().animation().duration());
    EXPECT_EQ(stripe->card(bundle("C"))->x(), 0);
    EXPECT_EQ(stripe->card(bundle("A"))->x(), 180);

    KitEnvironment::setOverrides(stripe.get(), {.reduceMotion = true, .services = &services});
    heaviest(1);
    EXPECT_FALSE(stripe->rowMotion().isAnimating());
    EXPECT_EQ(stripe->card(bundle("B"))->x(), 0);
}

// Runs an animation to a quarter of its way, then to its end.

}  // namespace
}  // namespace consumerStripeTest
}  // namespace vantry
