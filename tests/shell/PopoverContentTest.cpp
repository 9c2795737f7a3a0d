#include "FakeShellServices.h"

#include "app/services/FreeFlowController.h"
#include "app/services/VantryModel.h"
#include "devices/services/DevicesState.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketCard.h"
#include "docket/views/DocketDecisions.h"
#include "model/AppDefaults.h"
#include "model/SettingsPersistence.h"
#include "model/services/QuickToolsState.h"
#include "support/RecordingQuickTools.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "monitoring/services/FreeingState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/views/FreedView.h"
#include "overview/views/FreeingView.h"
#include "overview/views/HealthBreakdownView.h"
#include "shell/views/PopoverBoardCards.h"
#include "shell/views/PopoverBoardView.h"
#include "shell/views/PopoverContentView.h"
#include "shell/views/PopoverDocketBand.h"
#include "shell/views/PopoverRail.h"
#include "shell/views/PopoverTopBar.h"
#include "shell/views/PopoverWidgetCard.h"
#include "support/TestEnvironment.h"
#include "ui/KitClock.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace {

using W = BentoWidget;

DocketTask task(DocketTaskKind kind, const std::string& id) {
    DocketTask made;
    made.kind = kind;
    made.id = id;
    made.muteKey = "mute:" + id;
    made.muteLabel = "Stop suggesting this";
    made.lede = made.row = "Something about " + id;
    made.verb = "Review";
    return made;
}

Docket looked(std::vector<DocketTask> tasks) {
    Docket docket;
    docket.looked = true;
    docket.tasks = std::move(tasks);
    return docket;
}

BentoCard card(W widget) {
    BentoCard made;
    made.widget = widget;
    made.reading = {widget, true, true};
    made.content = SplitContent{"42", std::string("%"), "in use", {}, 0.42, "memorychip"};
    return made;
}

// A popover over a model of its own, the board holding `widgets`, with a
// fake shell that records what opens.
struct Popover {
    explicit Popover(std::vector<W> widgets = {W::battery, W::apps, W::downloads, W::awake, W::wifi, W::bin}) {
        test::ensureApp();
        AppDefaults::useTestSuite();
        BentoBoard made;
        for (W widget : widgets) made.cards.push_back(card(widget));
        board.setBoard({}, made);
        PopoverContentParts parts;
        parts.model = &model;
        parts.services = shell.services;
        parts.board = &board;
        parts.fit = [this](int height) { fitted.push_back(height); };
        parts.close = [this] { ++closes; };
        parts.noteSeen = [this] { ++seen; };
        parts.computerName = QStringLiteral("studio-desk");
        view = std::make_unique<PopoverContentView>(std::move(parts));
        view->show();
        settle();
    }
    void settle() {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    void setDocket(Docket docket) {
        model.docket().setDocket(std::move(docket));
        settle();
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center()); }

    VantryModel model;
    OverviewBoardState board;
    test::FakeShellServices shell;
    std::unique_ptr<PopoverContentView> view;
    std::vector<int> fitted;
    int closes = 0;
    int seen = 0;
};

TEST(PopoverContent, TheDoorExpandsTheShowLessCollapsesAndEscapeCollapsesBeforeClosing) {
    Popover popover;
    popover.setDocket(looked({task(DocketTaskKind::updates, "updates")}));
    EXPECT_EQ(popover.seen, 1) << "the digest notes what the board shows";
    EXPECT_FALSE(popover.view->expanded());
    auto* door = qobject_cast<PopoverDoorCard*>(popover.view->board()->cardFor("door"));
    ASSERT_TRUE(door);
    EXPECT_EQ(door->count(), popover.view->plan().hidden);
    EXPECT_EQ(door->accessibleLabel(), QStringLiteral("Show %1 more readings").arg(door->count()));
    popover.click(door);
    ASSERT_TRUE(popover.view->expanded());
    auto* less = qobject_cast<PopoverShowLessCard*>(popover.view->board()->cardFor("show-less"));
    ASSERT_TRUE(less);
    EXPECT_EQ(less->count(), 6);
    EXPECT_LE(popover.view->scroller()->height(), PopoverContentView::kExpandedMaxHeight);
    popover.click(less);
    EXPECT_FALSE(popover.view->expanded());

    popover.view->setExpanded(true);
    popover.model.popoverVisible = true;
    QTest::keyClick(popover.view.get(), Qt::Key_Escape);
    EXPECT_FALSE(popover.view->expanded());
    EXPECT_EQ(popover.closes, 0) << "the first Escape only collapses";
    QTest::keyClick(popover.view.get(), Qt::Key_Escape);
    EXPECT_EQ(popover.closes, 1);
    popover.model.setPhase(Phase::freeing);
    popover.settle();
    QTest::keyClick(popover.view.get(), Qt::Key_Escape);
    EXPECT_EQ(popover.closes, 1) << "never while freeing";
}

TEST(PopoverContent, TheBoardViewGrowsAndShrinksWithItsSpringOrAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        Popover popover({W::battery, W::apps, W::downloads, W::awake, W::wifi, W::bin, W::network, W::devices,
                         W::permissions, W::updates, W::temperature, W::restart});
        EnvironmentOverrides overrides = KitEnvironment::overridesOf(popover.view.get());
        overrides.reduceMotion = reduceMotion;
        KitEnvironment::setOverrides(popover.view.get(), overrides);
        popover.setDocket(looked({}));
        QScrollArea* scroller = popover.view->scroller();
        const int collapsed = scroller->height();
        const auto settled = [&] {
            return std::min(scroller->widget()->height(), PopoverContentView::kExpandedMaxHeight);
        };
        popover.view->setExpanded(true);
        ASSERT_NE(settled(), collapsed) << "the expanded board differs in height";
        MotionScope& motion = popover.view->boardMotion();
        if (reduceMotion) {
            EXPECT_FALSE(motion.isAnimating());
            EXPECT_EQ(scroller->height(), settled());
            continue;
        }
        EXPECT_TRUE(motion.isAnimating());
        EXPECT_EQ(scroller->height(), collapsed) << "the view starts from where it stood";
        motion.animation().setCurrentTime(motion.animation().duration() / 5);
        const int midway = scroller->height();
        EXPECT_NE(midway, collapsed);
        EXPECT_NE(midway, settled());
        motion.animation().setCurrentTime(motion.animation().duration());
        EXPECT_EQ(scroller->height(), settled());
        // Show less shrinks it back the same way.
        popover.view->setExpanded(false);
        EXPECT_TRUE(motion.isAnimating());
        motion.animation().setCurrentTime(motion.animation().duration());
        EXPECT_EQ(scroller->height(), collapsed);
    }
}

TEST(PopoverContent, TheBandDecidesWhetherTheBoardOpensAllClear) {
    struct Case {
        const char* what;
        Docket docket;
        bool bandShown;
        bool allClear;
        bool spaceOnBoard;
    };
    Docket notLooked;
    const std::vector<Case> cases{
        {"not looked yet: the band holds its place", notLooked, true, true, true},
        {"looked, nothing: no band", looked({}), false, true, true},
        {"tasks no card covers: the band, and all clear below",
         looked({task(DocketTaskKind::microphoneMuted, "mic"), task(DocketTaskKind::loginItems, "login")}), true, true,
         true},
        {"a task about space leaves the space card out",
         looked({task(DocketTaskKind::almostOutOfSpace, "space")}), true, false, false},
    };
    for (const auto& c : cases) {
        Popover popover({W::battery, W::space, W::awake});
        popover.setDocket(c.docket);
        EXPECT_EQ(popover.view->band()->isVisible(), c.bandShown) << c.what;
        EXPECT_EQ(popover.view->board()->cardFor("all-clear") != nullptr, c.allClear) << c.what;
        EXPECT_EQ(popover.view->board()->cardFor("space") != nullptr, c.spaceOnBoard) << c.what;
    }
}

TEST(PopoverContent, ACardOpensItsPageAndTheMainWindow) {
    Popover popover({W::battery, W::iCloud});
    popover.setDocket(looked({}));
    popover.model.setDesktopSection(DesktopSection::dashboard);
    popover.click(popover.view->board()->cardFor("iCloud"));
    EXPECT_EQ(popover.model.desktopSection(), DesktopSection::dashboard);
    EXPECT_EQ(popover.shell.calls.back(), "openWindow(dashboard)");
    popover.shell.calls.clear();
    popover.click(popover.view->board()->cardFor("battery"));
    EXPECT_EQ(popover.model.desktopSection(), DesktopSection::devices);
    EXPECT_EQ(popover.shell.calls, std::vector<std::string>{"openWindow(dashboard)"});
}

TEST(PopoverContent, ThePopoverIsSizedToItsContentWithinBounds) {
    const auto every = allCases<W>();
    Popover popover({every.begin(), every.end()});
    popover.setDocket(looked({}));
    ASSERT_FALSE(popover.fitted.empty());
    for (int height : popover.fitted) {
        EXPECT_GE(height, 200);
        EXPECT_LE(height, 620);
    }
    const int collapsed = popover.fitted.back();
    popover.view->setExpanded(true);
    // Measured once the board's view has come to rest.
    KitAnimation& growth = popover.view->boardMotion().animation();
    if (growth.state() == QAbstractAnimation::Running) growth.setCurrentTime(growth.duration());
    popover.settle();
    EXPECT_GT(popover.fitted.back(), collapsed);
    // Seventeen cards scroll inside their 360 points.
    EXPECT_EQ(popover.view->scroller()->height(), PopoverContentView::kExpandedMaxHeight);
    EXPECT_GT(popover.view->board()->height(), PopoverContentView::kExpandedMaxHeight);
}

TEST(PopoverContent, FacesFollowAFreeUpRunOnAFakeClock) {
    Popover popover;
    auto timers = std::make_shared<test::FakeSchedulerTimers>();
    FreeFlowControllerParts parts;
    parts.timers = timers;
    parts.clock = [timers] { return timers->now(); };
    std::function<void()> finish;
    parts.runWork = [&finish](std::function<FreeOutcome()> work, std::function<void(FreeOutcome)> done) {
        finish = [work, done] { done(work()); };
    };
    FreeFlowController flow(popover.model, std::move(parts));
    flow.run(FreeKind::cache, QStringLiteral("Checking memory\u2026"),
             [] { return FreeOutcome{"Freed 1.2 GB", "5.0 GB", "", "freed", 1.2}; });
    popover.settle();
    ASSERT_EQ(popover.view->face(), Phase::freeing);
    auto* freeing = qobject_cast<FreeingView*>(popover.view->faceWidget());
    ASSERT_TRUE(freeing);
    timers->advance(1.1);
    EXPECT_EQ(freeing->accessibleLabel(),
              QStringLiteral("Plunging, %1 percent").arg(static_cast<int>(popover.model.freeing().progress() * 100)));
    EXPECT_EQ(freeing->statusLine(), QStringLiteral("Checking memory\u2026"));
    finish();
    timers->advance(1.3);
    popover.settle();
    ASSERT_EQ(popover.view->face(), Phase::freed);
    auto* freed = qobject_cast<FreedView*>(popover.view->faceWidget());
    ASSERT_TRUE(freed);
    EXPECT_TRUE(freed->showsFigure());
    // Return presses Done: the board comes back.
    QTest::keyClick(freed->doneButton(), Qt::Key_Return);
    popover.settle();
    EXPECT_EQ(popover.model.phase(), Phase::overview);
    EXPECT_EQ(popover.view->face(), Phase::overview);
    EXPECT_TRUE(popover.view->board());
}

TEST(PopoverBoard, CellsSitOnTheGridAndCardsKeepTheirWidget) {
    test::ensureApp();
    PopoverBoardView board;
    std::vector<W> opened;
    PopoverBoardView::Actions actions;
    actions.open = [&opened](W widget) { opened.push_back(widget); };
    PopoverBoardPlan plan;
    plan.cells = {{PopoverCell::Reading{W::thisMac}, PopoverSize::wide, 0, 0},
                  {PopoverCell::Reading{W::iCloud}, PopoverSize::small, 2, 0},
                  {PopoverCell::Door{7}, PopoverSize::small, 3, 1},
                  {PopoverCell::Reading{W::apps}, PopoverSize::slab, 0, 2}};
    for (int rows : {0, 1, 2, 3}) {
        plan.rows = rows;
        board.setBoard(plan, {{W::iCloud, card(W::iCloud)}}, {}, actions);
        EXPECT_EQ(board.height(), rows < 1 ? 0 : rows * 64 + (rows - 1) * 8) << rows;
    }
    EXPECT_EQ(board.cardFor("door")->geometry(), QRect(264, 72, 80, 64));
    EXPECT_EQ(board.cardFor("apps")->geometry().size(), QSize(344, 136));
    auto* mac = qobject_cast<PopoverWidgetCard*>(board.cardFor("thisMac"));
    auto* cloud = qobject_cast<PopoverWidgetCard*>(board.cardFor("iCloud"));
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
    board.setBoard(plan, {}, {}, actions);
    EXPECT_EQ(board.cardFor("iCloud"), cloud);
    EXPECT_EQ(board.cardFor("thisMac"), nullptr);
}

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
    EXPECT_EQ(band.cards()[1]->x(), 312) << "the second peeks in at the right";
    EXPECT_EQ(band.cards()[0]->tone(), WidgetTone::amber);
    EXPECT_EQ(band.cards()[1]->tone(), WidgetTone::standard);
    EXPECT_EQ(band.reviewLink(), nullptr);
    // A scroll comes to rest on a whole card.
    QScrollBar* bar = band.scroller()->horizontalScrollBar();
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
    emit second->customContextMenuRequested(QPoint(4, 4));
    QMenu* menu = second->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QStringList titles;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        titles << action->text();
        if (action->text() != QStringLiteral("What is this?")) action->trigger();
    }
    EXPECT_EQ(titles, (QStringList{"What is this?", "Skip for now", "Stop suggesting this"}));
    EXPECT_EQ(skipped, std::vector<std::string>{"updates"});
    EXPECT_EQ(muted, std::vector<std::string>{"mute:updates"});
    menu->close();
}

struct Rail {
    Rail() {
        test::ensureApp();
        QuickToolsValues values;
        values.order = {QuickToolID::awake, QuickToolID::mic, QuickToolID::present, QuickToolID::files,
                        QuickToolID::eject};
        model.quickTools().setValues(values);
        rail = std::make_unique<PopoverRail>(model, std::nullopt);
        rail->show();
    }
    QString caption() const { return rail->findChild<KitText*>("railCaption")->text(); }

    test::KitClock clock;
    VantryModel model;
    std::unique_ptr<PopoverRail> rail;
};

TEST(PopoverRail, AToolThisComputerLacksHasNoDiscUntilItIsFound) {
    Rail rail;
    rail.rail->point(QuickToolID::mic, true);
    rail.model.quickTools().setAbsentTools({QuickToolID::mic, QuickToolID::files});
    EXPECT_EQ(rail.rail->tools(), (std::vector{QuickToolID::awake, QuickToolID::present, QuickToolID::eject}));
    EXPECT_EQ(rail.rail->disc(QuickToolID::mic), nullptr);
    EXPECT_EQ(rail.rail->findChildren<PopoverToolDisc*>().size(), 3);
    // The caption no longer speaks of a disc that left.
    EXPECT_FALSE(rail.rail->pointingAt().has_value());
    EXPECT_EQ(rail.caption(), QStringLiteral("Nothing is switched on."));
    QApplication::processEvents();
    rail.model.quickTools().setAbsentTools({});
    ASSERT_TRUE(rail.rail->disc(QuickToolID::mic));
    EXPECT_EQ(rail.rail->tools().size(), 5u);
}

TEST(PopoverRail, EjectWithNoDriveShowsWhyForOneAndAHalfSeconds) {
    Rail rail;
    PopoverToolDisc* eject = rail.rail->disc(QuickToolID::eject);
    ASSERT_TRUE(eject);
    EXPECT_FALSE(eject->available());
    EXPECT_FALSE(eject->offersOptions());
    EXPECT_EQ(rail.caption(), QStringLiteral("Nothing is switched on."));
    QTest::mouseClick(eject, Qt::LeftButton, Qt::NoModifier, eject->rect().center());
    EXPECT_TRUE(eject->failed());
    EXPECT_EQ(eject->symbol(), "exclamationmark.triangle.fill");
    EXPECT_EQ(rail.caption(), QStringLiteral("Eject \u2014 no external drives are connected"));
    rail.clock.advance(std::chrono::milliseconds(1000));
    // A second report restarts the count.
    rail.rail->press(QuickToolID::mic);
    EXPECT_EQ(rail.caption(), QStringLiteral("Off \u2014 apps can hear you again"));
    EXPECT_FALSE(eject->failed());
    rail.clock.advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(rail.rail->outcome().has_value());
    rail.clock.advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(rail.rail->outcome().has_value());
    EXPECT_EQ(rail.caption(), QStringLiteral("Nothing is switched on."));
}

TEST(PopoverRail, DiscsShowTheirSwitchAndTheCaptionFollowsThePointer) {
    Rail rail;
    MountedVolume drive;
    drive.name = "Backup";
    drive.ejectable = true;
    rail.model.devices().setVolumes({drive});
    rail.model.quickTools().setMicMuted(true);
    PopoverToolDisc* mic = rail.rail->disc(QuickToolID::mic);
    EXPECT_TRUE(mic->isOn());
    EXPECT_EQ(mic->symbol(), "mic.slash.fill");
    EXPECT_EQ(rail.caption(), QStringLiteral("Microphone \u00b7 every app is muted \u2014 nothing else is on"));
    EXPECT_TRUE(rail.rail->disc(QuickToolID::eject)->available());
    // Onto the next disc before the last one's leave arrives.
    rail.rail->point(QuickToolID::awake, true);
    rail.rail->point(QuickToolID::eject, true);
    rail.rail->point(QuickToolID::awake, false);
    EXPECT_EQ(rail.caption(), QStringLiteral("Eject \u2014 unmounts every external drive"));
    rail.rail->point(QuickToolID::eject, false);
    rail.rail->point(QuickToolID::present, true);
    EXPECT_EQ(rail.caption(), QStringLiteral("Presenting \u2014 silences notifications and hides private readings"));
    rail.model.quickTools().setAwakeEnabled(true);
    rail.rail->point(QuickToolID::present, false);
    EXPECT_TRUE(rail.caption().startsWith(QStringLiteral("2 on \u2014 Awake"))) << rail.caption().toStdString();
}

// Every press goes through the quick tool acts: a one-off job lands with its
// checkmark and its sentence, a failure says why.
TEST(PopoverRail, OneOffToolsRunThroughTheActsAndSayWhatTheyDid) {
    test::KitClock clock;
    test::ensureApp();
    VantryModel model;
    QuickToolsValues values;
    values.order = {QuickToolID::dns, QuickToolID::ports};
    model.quickTools().setValues(values);
    test::RecordingQuickTools tools;
    AppServices services;
    services.quickTools = &tools;
    PopoverRail rail(model, services);
    rail.press(QuickToolID::dns);
    EXPECT_EQ(tools.calls, std::vector<std::string>{"flushDNS"});
    EXPECT_TRUE(rail.disc(QuickToolID::dns)->landed());
    EXPECT_EQ(rail.caption(), "DNS cache cleared.");
    rail.press(QuickToolID::ports);
    EXPECT_TRUE(rail.disc(QuickToolID::ports)->failed());
    EXPECT_EQ(rail.caption(), "Dev ports — nothing is listening on a development port");
}

// Keep Awake as the service would switch it: the state follows.
class FakeQuickTools final : public test::RecordingQuickTools {
public:
    explicit FakeQuickTools(QuickToolsState& state) : state_(state) {}
    void setKeepAwake(bool on) override {
        calls.push_back(on);
        state_.setAwakeEnabled(on);
    }
    std::vector<bool> calls;

private:
    QuickToolsState& state_;
};

TEST(PopoverRail, AwakeSwitchesThroughTheServiceAndSaysSo) {
    test::KitClock clock;
    test::ensureApp();
    VantryModel model;
    QuickToolsValues values;
    values.order = {QuickToolID::awake, QuickToolID::eject};
    model.quickTools().setValues(values);
    FakeQuickTools tools(model.quickTools());
    AppServices services;
    services.quickTools = &tools;
    PopoverRail rail(model, services);
    PopoverToolDisc* awake = rail.disc(QuickToolID::awake);
    ASSERT_TRUE(awake);
    EXPECT_TRUE(awake->offersOptions());
    QTest::mouseClick(awake, Qt::LeftButton, Qt::NoModifier, awake->rect().center());
    EXPECT_EQ(tools.calls, std::vector<bool>{true});
    EXPECT_TRUE(awake->isOn());
    EXPECT_EQ(awake->symbol(), "cup.and.saucer.fill");
    EXPECT_FALSE(awake->landed()) << "a switch never shows the checkmark";
    EXPECT_EQ(rail.caption(), "On until you turn it off \u2014 press again to let it sleep");
    rail.press(QuickToolID::awake);
    EXPECT_EQ(tools.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(rail.caption(), "Off \u2014 this computer can sleep again");
    // The options panel opens and closes from the same chevron.
    rail.toggleOptions(QuickToolID::awake);
    EXPECT_EQ(rail.openPanel(), QuickToolID::awake);
    ASSERT_TRUE(rail.panel());
    rail.toggleOptions(QuickToolID::awake);
    EXPECT_EQ(rail.openPanel(), std::nullopt);
}

TEST(PopoverTopBar, ItNamesTheComputerAndRoutesItsActions) {
    test::ensureApp();
    EXPECT_EQ(PopoverTopBar::title(QString()), QStringLiteral("This Computer"));
    EXPECT_EQ(PopoverTopBar::title(QStringLiteral("Tom & Jerry's desk")), QStringLiteral("Tom & Jerry's desk"));
    std::vector<VantryWindow> opened;
    int quits = 0;
    PopoverTopBar bar(QStringLiteral("studio-desk"),
                      {[&opened](VantryWindow window) { opened.push_back(window); }, [&quits] { ++quits; }});
    bar.openButton()->click();
    const auto items = bar.moreMenu()->actions();
    QStringList titles;
    for (QAction* action : items)
        if (!action->isSeparator()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Flush DNS", "Copy IP", "Dev ports", "Paste as plain text", "Autopilot\u2026",
                                   "Build-aware cleaning\u2026", "Settings\u2026", "Quit Vantry"}));
    for (QAction* action : items) action->trigger();
    EXPECT_EQ(opened, (std::vector<VantryWindow>{VantryWindow::dashboard, VantryWindow::autopilot,
                                                 VantryWindow::buildAware, VantryWindow::settings}));
    EXPECT_EQ(quits, 1);
}

TEST(FreedView, WhatTheResultScreenShows) {
    test::ensureApp();
    struct Case {
        const char* what;
        FreeKind kind;
        double gb;
        std::optional<QString> hold;
        bool figure;
        bool big;
        bool relaunch;
        QString line;
    };
    const QString cacheLine =
        QStringLiteral("Cached memory refills as you work \u2014 nothing was deleted, so there's nothing to undo.");
    const std::vector<Case> cases{
        {"a cache run of 1.2 GB", FreeKind::cache, 1.2, QStringLiteral("Held by open apps"), true, false, false,
         QStringLiteral("Held by open apps")},
        {"3.0 GB is big", FreeKind::cache, 3.0, std::nullopt, true, true, false, cacheLine},
        {"2.99 GB is not", FreeKind::cache, 2.99, std::nullopt, true, false, false, cacheLine},
        {"0.05 GB: the title instead", FreeKind::cache, 0.05, std::nullopt, false, false, false, cacheLine},
        {"a disk run shows its title, big orb", FreeKind::disk, 5, std::nullopt, false, true, false,
         QStringLiteral("Pruned with the tool's own cleaner \u2014 this one can't be restored.")},
        {"an empty hold gives the kind's line", FreeKind::cache, 1, QString(), true, false, false, cacheLine},
        {"quitting apps offers a relaunch", FreeKind::proc, 1, QStringLiteral("Closed Notes."), true, false, true,
         cacheLine},
    };
    for (const auto& c : cases) {
        FreeingState state;
        state.setFreedTitle(QStringLiteral("Freed something"));
        state.setFreedMeasuredGB(c.gb);
        state.setFreedHold(c.hold);
        int done = 0;
        int relaunched = 0;
        FreedView view(state, {c.kind, MemoryPressureLevel::warn, 0},
                       {[&done] { ++done; }, [&relaunched] { ++relaunched; }});
        EXPECT_EQ(view.showsFigure(), c.figure) << c.what;
        EXPECT_EQ(view.isBig(), c.big) << c.what;
        EXPECT_EQ(view.findChild<QWidget*>("bigFlush") != nullptr, c.figure && c.big) << c.what;
        EXPECT_EQ(view.findChild<QWidget*>("freedTitle") != nullptr, !c.figure) << c.what;
        EXPECT_EQ(view.relaunchButton() != nullptr, c.relaunch) << c.what;
        if (!c.relaunch) EXPECT_EQ(view.findChild<KitText*>("holdLine")->text(), c.line) << c.what;
        if (c.relaunch) {
            view.relaunchButton()->click();
            EXPECT_EQ(relaunched, 1);
            EXPECT_EQ(done, 1) << "relaunch also returns to the board";
        }
    }
    EXPECT_EQ(FreedView::pressureWord(MemoryPressureLevel::warn), QStringLiteral("Warning"));
    EXPECT_EQ(FreedView::pressureColor(MemoryPressureLevel::warn), Color(tokens::amberText2));
    EXPECT_TRUE(FreedView::lifetimeLine(0.99).isEmpty());
    EXPECT_EQ(FreedView::lifetimeLine(1.0), QStringLiteral("That's 1 GB Vantry's cleared for you since you started."));
    EXPECT_TRUE(FreedView::lifetimeLine(1500).contains(QStringLiteral("TB")));
}

TEST(HealthBreakdown, RowsTotalsAndTheCalmCase) {
    test::ensureApp();
    EXPECT_EQ(HealthBreakdownView::shownPoints(2.5), 3);
    EXPECT_EQ(HealthBreakdownView::shownPoints(0.5), 1);
    EXPECT_EQ(HealthBreakdownView::shownPoints(12.6), 13);
    HealthScore fair;
    fair.value = 81;
    fair.band = HealthBand::fair;
    fair.breakdown = {{HealthPenalty::memoryPressure, 12.6, std::string("78 %")}, {HealthPenalty::cpuLoad, 6.6, {}}};
    HealthBreakdownView panel(fair);
    EXPECT_EQ(panel.width(), 264);
    EXPECT_EQ(panel.findChild<KitText*>("termPoints0")->text(), QStringLiteral("\u221213 of 35"));
    EXPECT_EQ(panel.findChild<KitText*>("termPoints1")->text(), QStringLiteral("\u22127 of 25"));
    // The sum is what the score took from 100, so the line adds up.
    EXPECT_EQ(panel.findChild<KitText*>("healthTotal")->text(), QStringLiteral("100 \u2212 19 = 81"));
    EXPECT_EQ(panel.findChild<KitText*>("healthBand")->text(), QStringLiteral("/ 100 \u00b7 Fair"));
    EXPECT_EQ(HealthBreakdownView::bandColor(HealthBand::good), Color(tokens::greenChipInk));
    EXPECT_EQ(HealthBreakdownView::bandColor(HealthBand::poor), Color(tokens::red));

    HealthScore calm;
    calm.value = 99;
    HealthBreakdownView quiet(calm);
    EXPECT_TRUE(quiet.findChild<KitText*>("healthAllClear"));
    EXPECT_EQ(quiet.findChild<KitText*>("healthTotal"), nullptr);
    EXPECT_EQ(quiet.findChild<QWidget*>("healthDivider"), nullptr);
}

}  // namespace
}  // namespace vantry
