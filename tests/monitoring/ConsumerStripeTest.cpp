#include "model/services/AppServices.h"
#include "app/services/VantryModel.h"
#include "apps/views/AppIconStack.h"
#include "monitoring/services/ProcessState.h"
#include "monitoring/views/ConsumerStripe.h"
#include "monitoring/views/StripFace.h"
#include "running/views/StripMarqueeOverlay.h"
#include "running/views/StripSelectionActions.h"
#include "running/views/AppTileBack.h"
#include "running/views/AppTileCard.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PauseIconButton.h"
#include "ui/views/VantryButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace {

TrackedProcess appProcess(std::int32_t pid, const std::string& app, double gb, SpawnerKind kind = SpawnerKind::user) {
    TrackedProcess p;
    p.pid = pid;
    p.uid = ::getuid();
    p.comm = app;
    p.executablePath = "/Applications/" + app + ".app/Contents/MacOS/" + app;
    p.residentGB = gb;
    p.footprintGB = gb;
    p.spawner.kind = kind;
    p.startTime = 9000 + static_cast<std::uint64_t>(pid);
    return p;
}

std::string bundle(const std::string& app) { return "/Applications/" + app + ".app"; }

std::vector<std::string> names(const std::vector<AppTile>& tiles) {
    std::vector<std::string> out;
    for (const auto& tile : tiles) out.push_back(tile.app.name);
    return out;
}

class Stripe : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    // Apps A, B, C... each with one process; heavier first.
    void scanApps(int count, std::set<std::int32_t> paused = {}) {
        std::vector<TrackedProcess> processes;
        for (int i = 0; i < count; ++i) {
            processes.push_back(appProcess(100 + i, std::string(1, char('A' + i)), 10.0 - i));
        }
        model.process().setSnapshot(ProcessSnapshot(Date{}, processes));
        model.process().setSuspendedPids(std::move(paused));
    }

    ConsumerStripe* open(double lane) {
        stripe = std::make_unique<ConsumerStripe>(
            model.process(), model.memory(), strip, lane, [this](const std::string& path) { opened.push_back(path); },
            [this] { ++seeAll; },
            [](const TrackedProcess&) { return std::optional<ProcessApp>(); });
        KitEnvironment::setOverrides(stripe.get(), {.services = &services});
        stripe->resize(static_cast<int>(std::min(lane, 1300.0)), 300);
        stripe->show();
        return stripe.get();
    }

    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    VantryModel model;
    StripSelectionState strip;
    test::RecordingProcesses processes;
    AppServices services{.processes = &processes};
    std::unique_ptr<ConsumerStripe> stripe;
    std::vector<std::string> opened;
    int seeAll = 0;
};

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
void stepToQuarter(KitAnimation& animation) { animation.setCurrentTime(animation.duration() / 4); }
void stepToEnd(KitAnimation& animation) { animation.setCurrentTime(animation.duration()); }

TEST_F(Stripe, TurningDimsTheFaceAndBringsTheBackInWithTheTurnSpringOrAtOnceUnderReduceMotion) {
    scanApps(3);
    open(1300);
    KitEnvironment::setOverrides(stripe.get(), {.reduceMotion = false, .services = &services});
    AppTileCard* a = stripe->card(bundle("A"));
    EXPECT_EQ(a->faceOpacity(), 1);

    test::click(a);
    ASSERT_TRUE(a->isTurned());
    ASSERT_TRUE(a->back());
    EXPECT_TRUE(a->back()->isVisible());
    EXPECT_TRUE(a->turnMotion().isAnimating());
    EXPECT_EQ(a->turnMotion().animation().timing(), AnimationSpec::spring(0.25, 1.0));
    EXPECT_EQ(a->faceOpacity(), 1);  // the face has not dimmed yet
    MotionEffect* backLook = MotionEffect::on(a->back());
    ASSERT_TRUE(backLook);
    EXPECT_EQ(backLook->look().opacity, 0);
    EXPECT_EQ(backLook->look().scale, 0.96);
    EXPECT_EQ(backLook->lookAnimation().timing(), AnimationSpec::spring(0.25, 1.0));

    stepToQuarter(a->turnMotion().animation());
    stepToQuarter(backLook->lookAnimation());
    EXPECT_GT(a->faceOpacity(), 0.45);
    EXPECT_LT(a->faceOpacity(), 1);
    EXPECT_GT(backLook->look().opacity, 0);
    EXPECT_LT(backLook->look().opacity, 1);
    EXPECT_GT(backLook->look().scale, 0.96);
    EXPECT_LT(backLook->look().scale, 1);

    stepToEnd(a->turnMotion().animation());
    stepToEnd(backLook->lookAnimation());
    EXPECT_NEAR(a->faceOpacity(), 0.45, 1e-9);
    EXPECT_EQ(backLook->look(), MotionEffect::Look{});
    EXPECT_FALSE(a->turnMotion().isAnimating());  // settled: nothing keeps running
    EXPECT_FALSE(backLook->isAnimating());

    // Turning back: the back fades out (taking no clicks), then goes.
    QPointer<QWidget> leaving = a->back();
    stripe->turn(bundle("A"));
    EXPECT_FALSE(a->isTurned());
    EXPECT_FALSE(a->back());
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    stepToQuarter(backLook->lookAnimation());
    stepToQuarter(a->turnMotion().animation());
    EXPECT_GT(backLook->look().opacity, 0);
    EXPECT_LT(backLook->look().opacity, 1);
    EXPECT_GT(a->faceOpacity(), 0.45);
    EXPECT_LT(a->faceOpacity(), 1);
    stepToEnd(backLook->lookAnimation());
    stepToEnd(a->turnMotion().animation());
    EXPECT_EQ(a->faceOpacity(), 1);
    EXPECT_FALSE(a->turnMotion().isAnimating());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(leaving);

    // Under Reduce Motion the card turns over and back at once.
    KitEnvironment::setOverrides(stripe.get(), {.reduceMotion = true, .services = &services});
    stripe->turn(bundle("A"));
    ASSERT_TRUE(a->back());
    EXPECT_FALSE(a->turnMotion().isAnimating());
    EXPECT_NEAR(a->faceOpacity(), 0.45, 1e-9);
    EXPECT_EQ(MotionEffect::on(a->back())->look(), MotionEffect::Look{});
    EXPECT_FALSE(MotionEffect::on(a->back())->isAnimating());
    leaving = a->back();
    // A pick turns the card back, at once as well.
    QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier, QPoint(80, 80));
    EXPECT_FALSE(a->isTurned());
    EXPECT_EQ(a->faceOpacity(), 1);
    EXPECT_FALSE(a->turnMotion().isAnimating());
    ASSERT_TRUE(leaving);
    EXPECT_FALSE(leaving->isVisible());
}

TEST_F(Stripe, ATurnedTileThatLeavesIsNoLongerTurnedWhenItReturns) {
    scanApps(3);
    open(1300);
    stripe->turn(bundle("C"));
    scanApps(2);
    EXPECT_FALSE(stripe->turned());
    scanApps(3);
    EXPECT_FALSE(stripe->card(bundle("C"))->isTurned());
}

TEST_F(Stripe, TileActionsNameTheProcessesOfTheScanShown) {
    scanApps(2, {101});
    open(1300);
    using Call = test::RecordingProcesses::Call;
    AppTileCard* a = stripe->card(bundle("A"));
    a->artwork()->toggle();  // the icon of a running app pauses it
    stripe->resumeApp(stripe->shownTiles()[1]);
    test::click(a);
    // Quitting is held to confirm; assistive technology's press acts at once.
    a->backView()->quitPill()->doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{100, 9100}}, {}, {}},
                                                 {"resume", {{101, 9101}}, {}, {}},
                                                 {"quitApp", {{100, 9100}}, "A", bundle("A")}}));
    test::click(a->backView()->detailsButton());
    EXPECT_EQ(opened, (std::vector<std::string>{bundle("A")}));

    // A's pid now names another process: the tile still hands over what it
    // showed, for the process service to refuse (never the newcomer's start time).
    processes.calls.clear();
    const AppTile seen = stripe->shownTiles()[0];
    auto reused = model.process().snapshot()->processes();
    reused[0].startTime = 1;
    model.process().setSnapshot(ProcessSnapshot(Date{}, reused));
    stripe->pauseApp(seen);
    stripe->quitApp(seen);
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{100, 9100}}, {}, {}},
                                                 {"quitApp", {{100, 9100}}, "A", bundle("A")}}));
}

TEST_F(Stripe, TheSelectionBarPausesAndQuitsTheSelectedApps) {
    scanApps(3);
    auto withDaemon = model.process().snapshot()->processes();
    withDaemon[2].spawner.kind = SpawnerKind::daemon;  // C cannot be paused
    model.process().setSnapshot(ProcessSnapshot(Date{}, withDaemon));
    open(1300);
    using Call = test::RecordingProcesses::Call;

    stripe->pick(bundle("C"));
    EXPECT_FALSE(stripe->titleBar()->pauseButton()->isEnabled());
    stripe->pauseSelection();  // nothing pausable: the selection stays
    EXPECT_TRUE(processes.calls.empty());
    EXPECT_EQ(strip.selection().ids.size(), 1u);

    stripe->pick(bundle("A"));
    stripe->pick(bundle("B"));
    EXPECT_TRUE(stripe->titleBar()->pauseButton()->isEnabled());
    QAccessible::queryAccessibleInterface(stripe->titleBar()->pauseButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{100, 9100}, {101, 9101}}, {}, {}}}));
    EXPECT_TRUE(strip.selection().ids.empty());

    processes.calls.clear();
    stripe->pick(bundle("B"));
    stripe->pick(bundle("C"));
    stripe->quitSelection();
    // C's only process is the system's: it is not the user's to quit either.
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"quitApp", {{101, 9101}}, "B", bundle("B")}}));
    EXPECT_TRUE(strip.selection().ids.empty());
}

TEST_F(Stripe, ARubberBandOverTheRowSelectsTheTilesItMeets) {
    scanApps(3);
    open(1300);
    QWidget* area = stripe->tileArea();
    // From the empty end of the row back over C and B.
    const QPoint start(area->width() - 10, 150);
    QTest::mousePress(area, Qt::LeftButton, {}, start);
    QTest::mouseMove(area, QPoint(start.x() - 2, 150));  // under 4 pixels: no band yet
    EXPECT_FALSE(strip.marquee());
    QTest::mouseMove(area, QPoint(200, 10));
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{bundle("B"), bundle("C")}));
    EXPECT_TRUE(stripe->marqueeOverlay()->drawsBand());
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_FALSE(strip.marquee());
    EXPECT_EQ(strip.selection().ids.size(), 2u);
    EXPECT_EQ(stripe->titleBar()->chipLabel()->text(), "2 apps");
}

TEST(StripMarquee, SmallBandsAreNotDrawnButStillSelect) {
    test::ensureApp();
    StripSelectionState strip;
    StripMarqueeOverlay overlay(strip);
    const struct {
        QPointF to;
        bool drawn;
    } cases[] = {{{13, 13}, false}, {{15, 11}, true}, {{10, 15}, true}};
    for (const auto& c : cases) {
        strip.updateMarquee(QPointF(10, 10), c.to);
        EXPECT_EQ(overlay.drawsBand(), c.drawn) << c.to.x() << "," << c.to.y();
    }
}

TEST(SelectionBar, ChipMenuAndButtonsFollowTheSelection) {
    test::ensureApp();
    std::vector<std::string> done;
    StripSelectionActions::Actions actions;
    actions.openPage = [&] { done.push_back("page"); };
    actions.clear = [&] { done.push_back("clear"); };
    actions.reveal = [&](const SelectedApp& app) { done.push_back("reveal " + app.name); };
    actions.openApp = [&](const SelectedApp& app) { done.push_back("details " + app.name); };
    StripSelectionActions bar("Applications running", actions);
    bar.show();
    EXPECT_FALSE(bar.chip()->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar.titleView())->text(QAccessible::Name),
              "Open Applications running");

    auto app = [](std::string name, bool pausable) { return SelectedApp{"/A/" + name, name, "/A/" + name, pausable}; };
    bar.setSelection({{"/A/Mail"}}, {app("Mail", true)});
    EXPECT_TRUE(bar.chip()->isVisible());
    EXPECT_EQ(bar.chipLabel()->text(), "Mail");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar.chip())->text(QAccessible::Name), "Mail selected");
    QStringList entries;
    for (QAction* action : bar.menu()->actions()) entries << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(entries, (QStringList{"Show details", "Show in Files", "-", "Deselect"}));
    for (QAction* action : bar.menu()->actions()) action->trigger();
    EXPECT_EQ(done, (std::vector<std::string>{"details Mail", "reveal Mail", "clear"}));

    // The chip and the buttons get the room they ask for.
    bar.resize(640, bar.sizeHint().height());
    bar.setSelection({}, {app("Mail", true), app("Notes", false)});
    QApplication::processEvents();
    EXPECT_GE(bar.chipLabel()->width(), bar.chipLabel()->sizeHint().width());
    EXPECT_GE(bar.pauseButton()->width(), bar.pauseButton()->sizeHint().width());

    std::vector<SelectedApp> five;
    for (const char* name : {"A", "B", "C", "D", "E"}) five.push_back(app(name, false));
    bar.setSelection({}, five);
    EXPECT_EQ(bar.chipLabel()->text(), "5 apps");
    EXPECT_EQ(bar.chipIcons()->icons().size(), 3u);
    EXPECT_FALSE(bar.pauseButton()->isEnabled());
    EXPECT_TRUE(bar.quitButton()->isEnabled());
    ASSERT_EQ(bar.menu()->actions().size(), 1);
    EXPECT_EQ(bar.menu()->actions().front()->text(), "Deselect");
}

TEST(SelectionBar, TheGroupFadesInAndOutAndANewCountFadesTheChipOverWithTheSpringOrAtOnceUnderReduceMotion) {
    test::ensureApp();
    test::ScopedAppOverrides moving{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = false}};
    StripSelectionActions bar("Applications running", {});
    bar.resize(640, bar.sizeHint().height());
    bar.show();
    auto app = [](std::string name) { return SelectedApp{"/A/" + name, name, "/A/" + name, true}; };
    const AnimationSpec countSpring = AnimationSpec::spring(0.4, 1.0);

    bar.setSelection({{"/A/Mail"}}, {app("Mail")});
    EXPECT_TRUE(bar.group()->isVisible());
    MotionEffect* group = MotionEffect::on(bar.group());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->look().opacity, 0);
    EXPECT_EQ(group->look().scale, 1);  // a fade alone
    EXPECT_EQ(group->lookAnimation().timing(), countSpring);
    stepToQuarter(group->lookAnimation());
    EXPECT_GT(group->look().opacity, 0);
    EXPECT_LT(group->look().opacity, 1);
    stepToEnd(group->lookAnimation());
    EXPECT_EQ(group->look().opacity, 1);
    EXPECT_FALSE(group->isAnimating());

    // One more app: the label reads the new count at once, the old chip fades out over it.
    bar.setSelection({}, {app("Mail"), app("Notes")});
    EXPECT_EQ(bar.chipLabel()->text(), "2 apps");
    MotionEffect* chip = MotionEffect::on(bar.chip());
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->crossfadeOpacity(), 1);
    EXPECT_EQ(chip->crossfadeAnimation().timing(), countSpring);
    stepToQuarter(chip->crossfadeAnimation());
    EXPECT_GT(chip->crossfadeOpacity(), 0);
    EXPECT_LT(chip->crossfadeOpacity(), 1);
    stepToEnd(chip->crossfadeAnimation());
    EXPECT_EQ(chip->crossfadeOpacity(), 0);
    EXPECT_NE(chip->crossfadeAnimation().state(), QAbstractAnimation::Running);

    // The same count again (a new scan) changes nothing that moves.
    bar.setSelection({}, {app("Mail"), app("Notes")});
    EXPECT_NE(chip->crossfadeAnimation().state(), QAbstractAnimation::Running);
    EXPECT_FALSE(group->isAnimating());

    // Emptied: the group fades out as it stood, takes no clicks meanwhile, then hides.
    bar.setSelection({}, {});
    EXPECT_TRUE(bar.group()->isVisible());
    EXPECT_TRUE(bar.group()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(bar.chipLabel()->text(), "2 apps");
    stepToQuarter(group->lookAnimation());
    EXPECT_GT(group->look().opacity, 0);
    EXPECT_LT(group->look().opacity, 1);
    // Selected again halfway out: it comes back from where it stood and stays.
    const double halfway = group->look().opacity;
    bar.setSelection({}, {app("Mail")});
    EXPECT_EQ(group->look().opacity, halfway);
    EXPECT_FALSE(bar.group()->testAttribute(Qt::WA_TransparentForMouseEvents));
    stepToEnd(group->lookAnimation());
    EXPECT_TRUE(bar.group()->isVisible());
    EXPECT_EQ(group->look().opacity, 1);
    bar.setSelection({}, {});
    stepToEnd(group->lookAnimation());
    EXPECT_FALSE(bar.group()->isVisible());
    EXPECT_FALSE(group->isAnimating());

    // Under Reduce Motion every change is immediate.
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    bar.setSelection({}, {app("Mail")});
    EXPECT_TRUE(bar.group()->isVisible());
    EXPECT_FALSE(bar.group()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(group->look().opacity, 1);
    EXPECT_FALSE(group->isAnimating());
    bar.setSelection({}, {app("Mail"), app("Notes"), app("Maps")});
    EXPECT_EQ(chip->crossfadeOpacity(), 0);
    EXPECT_NE(chip->crossfadeAnimation().state(), QAbstractAnimation::Running);
    bar.setSelection({}, {});
    EXPECT_FALSE(bar.group()->isVisible());
    EXPECT_FALSE(group->isAnimating());
}

TEST(StripFaceLook, OffIsClearOnIsTintedOrPrimary) {
    test::ensureApp();
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    const ViewEnvironment light{};
    StripFace neutral(new VantryButton, false, std::nullopt);
    neutral.show();
    EXPECT_EQ(neutral.fillColor().alpha, 0);
    EXPECT_GE(neutral.width(), StripFace::kMinimumSide);
    neutral.setOn(true);
    EXPECT_EQ(neutral.fillColor(), light.color(tokens::inkPrimary.at(0.06)));
    EXPECT_EQ(neutral.strokeColor(), light.color(tokens::inkPrimary.at(0.14)));
    StripFace tinted(new VantryButton, true, Color(tokens::violet));
    EXPECT_EQ(tinted.fillColor(), light.color(tokens::violet.at(0.08)));
    EXPECT_EQ(tinted.strokeColor(), light.color(tokens::violet.at(0.26)));

    // The whole face takes the control's click.
    int clicks = 0;
    auto* control = new VantryButton;
    control->setFixedSize(10, 10);
    QObject::connect(control, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    StripFace face(control, false, std::nullopt);
    face.show();
    QTest::mouseClick(&face, Qt::LeftButton, {}, QPoint(3, 15));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vantry
