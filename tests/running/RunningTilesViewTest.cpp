#include "model/services/AppServices.h"
#include "processes/services/ProcessState.h"
#include "running/AppBentoLattice.h"
#include "running/AppTile.h"
#include "running/views/AppDetailSheet.h"
#include "running/views/AppTileBack.h"
#include "running/views/AppTileCard.h"
#include "running/views/AppTileFace.h"
#include "running/views/AppTileInstrument.h"
#include "running/views/AppTileMarks.h"
#include "running/views/AppTileNano.h"
#include "running/views/RunningAppCommands.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/KitClock.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/IconOverlayButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/PauseIconButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TextFit.h"

#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QGraphicsColorizeEffect>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

namespace vantry {
namespace runningTilesViewTest {
namespace {

using namespace std::chrono_literals;
using Call = test::RecordingProcesses::Call;

const Date kShownAt = std::chrono::system_clock::now();

RunningApp tileApp(const std::string& name, double gb, double cpu = 0, bool paused = false) {
    RunningApp a;
    a.bundlePath = "/Applications/" + name + ".app";
    a.name = name;
    a.pids = {700, 701};
    a.startTimes = {9700, 9701};
    a.quittable = {700, 701};
    a.residentGB = gb;
    a.cpuPct = cpu;
    a.cpuSampled = true;
    if (paused) {
        a.pause.paused = {700};
    } else {
        a.pause.pausable = {700, 701};
    }
    return a;
}

// One tile of each kind: a forgotten app, a working one, a quiet one and a paused one.
struct Tiles {
    AppTile forgotten, working, quiet, paused;
};
Tiles tiles() {
    AppBentoEvidence evidence;
    evidence.installedGB = 16;
    auto forgotten = tileApp("Heavy", 3.2);
    forgotten.lastUsed = forgotten.lastInFront = kShownAt - 3h;
    auto all = composeAppTiles({forgotten, tileApp("Busy", 0.5, 12), tileApp("Still", 0.1), tileApp("Held", 0.3, 0, true)},
                               evidence, RunningReading::memory, kShownAt);
    auto byName = [&](const std::string& name) {
        for (const auto& tile : all)
            if (tile.app.name == name) return tile;
        return AppTile{};
    };
    return {byName("Heavy"), byName("Busy"), byName("Still"), byName("Held")};
}

QStringList texts(QWidget* root) {
    QStringList out;
    for (auto* text : root->findChildren<KitText*>()) out << text->text();
    return out;
}

class TileViews : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    void host(QWidget* widget, QSize size) {
        holder = std::make_unique<QWidget>();
        widget->setParent(holder.get());
        widget->setGeometry(QRect(QPoint(0, 0), size));
        KitEnvironment::setOverrides(holder.get(), {.reduceMotion = true, .services = &services});
        holder->resize(size);
        holder->show();
        QApplication::processEvents();
    }
    test::RecordingProcesses processes;
    AppServices services{.processes = &processes};
    std::unique_ptr<QWidget> holder;
};

TEST_F(TileViews, TheFaceShowsWhatItsSizeAndFormAllow) {
    const Tiles t = tiles();
    // A double tile: the sentence after its amber symbol, both readings, the payoff.
    auto* face = new AppTileFace(t.forgotten, {t.forgotten.size, false});
    host(face, {312, 132});
    ASSERT_TRUE(face->sentenceText());
    EXPECT_EQ(face->sentenceText()->text().toStdString(), *t.forgotten.sentence);
    ASSERT_TRUE(face->sentenceSymbol());
    EXPECT_EQ(static_cast<SymbolGlyph*>(face->sentenceSymbol())->symbol(), "hourglass");
    EXPECT_EQ(face->readingValues().size(), 2);
    ASSERT_TRUE(face->payoffText());
    EXPECT_EQ(face->payoffText()->text(), "Closing it gives that memory back");
    ASSERT_TRUE(face->instrument());
    EXPECT_FALSE(face->instrument()->caption());
    EXPECT_EQ(face->instrument()->axisLabels().size(), 2);
    EXPECT_GE(face->nameText()->geometry().left(), 49);
    // A measured value keeps 58 points, so captions of two rows line up.
    EXPECT_EQ(face->readingCaptions()[0]->geometry().left(), face->readingCaptions()[1]->geometry().left());

    // A single tile: no sentence line; its sentence is the chart's caption; one reading.
    face = new AppTileFace(t.working, {t.working.size, false});
    host(face, {132, 132});
    EXPECT_FALSE(face->sentenceText());
    ASSERT_TRUE(face->instrument() && face->instrument()->caption());
    EXPECT_EQ(face->instrument()->caption()->text(), "Working");
    EXPECT_EQ(face->readingValues().size(), 1);
    EXPECT_FALSE(face->payoffText());

    // A half tile: the name over the memory beside a nano chart.
    face = new AppTileFace(t.quiet, {t.quiet.size, false});
    host(face, {132, 42});
    EXPECT_TRUE(face->isCompact());
    EXPECT_TRUE(face->nano());
    EXPECT_EQ(texts(face), (QStringList{"Still", QString::fromStdString(t.quiet.value)}));

    // A banner: the short sentence without a symbol, a nano chart, no payoff.
    face = new AppTileFace(t.forgotten, {t.forgotten.size, true});
    host(face, {136, 136});
    ASSERT_TRUE(face->sentenceText());
    EXPECT_EQ(face->sentenceText()->text().toStdString(), *t.forgotten.shortSentence);
    EXPECT_FALSE(face->sentenceSymbol());
    EXPECT_FALSE(face->payoffText());
    EXPECT_TRUE(face->nano());
    EXPECT_EQ(face->readingValues().size(), 2);
}

TEST_F(TileViews, TheIconPausesOnAHoldAndResumesOnAClick) {
    test::KitClock clock;
    const Tiles t = tiles();
    std::vector<std::string> called;
    AppTileCard::Actions actions;
    actions.pause = [&] { called.push_back("pause"); };
    actions.resume = [&] { called.push_back("resume"); };
    auto* card = new AppTileCard(t.working, false, false, false, actions);
    host(card, {164, 164});
    ASSERT_EQ(card->artwork()->form(), PauseIconButton::Form::holdToPause);
    EXPECT_EQ(card->artwork()->pos(), QPoint(16, 16));
    EXPECT_EQ(card->artwork()->width(), 34);
    IconOverlayButton* overlay = card->artwork()->overlay();
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(17, 17));
    clock.advance(1400ms);
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(17, 17));
    EXPECT_EQ(called, (std::vector<std::string>{"pause"}));

    // The board's next tile says it is paused: one click resumes it.
    AppTile paused = t.working;
    paused.app.pause = {{}, {700}};
    card->setTile(paused);
    ASSERT_EQ(card->artwork()->form(), PauseIconButton::Form::resume);
    test::click(card->artwork()->control());
    EXPECT_EQ(called, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(card->isTurned());  // the icon's click never turns the card

    // A half tile's icon is 24, at the leading edge, centred.
    auto* half = new AppTileCard(t.quiet, false, false, false, {});
    host(half, {164, 74});
    EXPECT_EQ(half->artwork()->geometry(), QRect(16, 25, 24, 24));
}

// Paint events reaching a widget or any widget inside it.
struct Paints : QObject {
    explicit Paints(QWidget* root) {
        root->installEventFilter(this);
        for (auto* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
    int count = 0;
};

// A scan moves figures the face does not show on every pass: the face is
// kept and nothing is painted again. A change the face shows builds it anew.
TEST_F(TileViews, AFaceIsBuiltAgainOnlyWhenWhatItShowsChanged) {
    const Tiles t = tiles();
    struct Case {
        const char* what;
        std::function<void(AppTile&)> change;
        bool rebuilt;
    };
    const std::vector<Case> cases = {
        {"new pids and start times", [](AppTile& tile) { tile.app.pids = {800}, tile.app.startTimes = {9800}; }, false},
        {"exact bytes and processor", [](AppTile& tile) { tile.app.residentGB += 0.001, tile.app.cpuPct = 3; }, false},
        {"what may be quit", [](AppTile& tile) { tile.app.quittable = {700}; }, false},
        {"the memory it holds", [](AppTile& tile) { tile.value = "9.9 GB"; }, true},
        {"the lead's figure", [](AppTile& tile) { tile.lead.value = "4.1 GB"; }, true},
        {"the second reading", [](AppTile& tile) { tile.second = AppTileReading{"1 %", "of the processor"}; }, true},
        {"the sentence", [](AppTile& tile) { tile.sentence = "Left open since lunch"; }, true},
        {"the short sentence", [](AppTile& tile) { tile.shortSentence = "Since lunch"; }, true},
        {"the chart", [](AppTile& tile) { tile.instrument.hoursAgo += 1; }, true},
        {"the condition", [](AppTile& tile) { tile.condition.kind = AppCondition::Kind::quiet; }, true},
        {"the payoff", [](AppTile& tile) { tile.payoff = AppPayoff{"Frees 4 GB", "Quitting frees 4 GB"}; }, true},
        {"the name", [](AppTile& tile) { tile.app.name = "Heavier"; }, true},
    };
    for (const auto& c : cases) {
        auto* card = new AppTileCard(t.forgotten, false, false, false, {});
        host(card, {344, 164});
        QTest::qWait(20);
        AppTileFace* before = card->face();
        Paints paints(card);
        AppTile tile = t.forgotten;
        c.change(tile);
        ASSERT_NE(tile, t.forgotten) << c.what;
        card->setTile(tile);
        QApplication::processEvents();
        EXPECT_EQ(card->face() != before, c.rebuilt) << c.what;
        EXPECT_EQ(card->face()->tile(), tile) << c.what;
        EXPECT_EQ(card->tile(), tile) << c.what;
        if (!c.rebuilt) {
            EXPECT_EQ(paints.count, 0) << c.what;
        }
    }
}

TEST_F(TileViews, TheCardTurnsPicksLiftsAndSpeaks) {
    const Tiles t = tiles();
    std::vector<std::string> called;
    AppTileCard::Actions actions;
    actions.turn = [&] { called.push_back("turn"); };
    actions.pick = [&] { called.push_back("pick"); };
    auto* card = new AppTileCard(t.forgotten, false, false, false, actions);
    host(card, {344, 164});
    QEvent leave(QEvent::HoverLeave);  // wherever the pointer happens to rest
    QApplication::sendEvent(card, &leave);
    EXPECT_FALSE(card->liftShadow());
    EXPECT_FALSE(card->turnMark()->isVisible());
    QEvent enter(QEvent::HoverEnter);
    QApplication::sendEvent(card, &enter);
    ASSERT_TRUE(card->liftShadow());
    EXPECT_DOUBLE_EQ(card->liftShadow()->radius, 26);
    EXPECT_EQ(card->liftShadow()->offset, QPointF(0, 8));
    EXPECT_TRUE(card->turnMark()->isVisible());
    EXPECT_EQ(card->turnMark()->geometry().topRight(), QPoint(344 - 13 - 1, 13));

    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(200, 120));
    QTest::mouseClick(card, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 120));
    // A click in the rounded-off corner is outside the card.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(called, (std::vector<std::string>{"turn", "pick"}));

    card->setTurned(true);
    EXPECT_NEAR(card->faceOpacity(), 0.45, 1e-9);
    EXPECT_FALSE(card->turnMark()->isVisible());
    EXPECT_TRUE(card->backView());
    card->setSelected(true);
    EXPECT_DOUBLE_EQ(card->ringWidth(), 2);
    EXPECT_EQ(card->accessibleActionNames(), (QStringList{"Show what you can do", "Deselect"}));

    EXPECT_EQ(card->spokenLabel().toStdString(), "Heavy, " + *t.forgotten.sentence + ", " + t.forgotten.lead.value +
                                                     ", " + t.forgotten.lead.caption + ". " + t.forgotten.payoff->onBack);
    auto* quiet = new AppTileCard(t.quiet, false, false, false, {});
    EXPECT_EQ(quiet->spokenLabel().toStdString(), "Still, " + t.quiet.lead.value + ", " + t.quiet.lead.caption);
    auto* held = new AppTileCard(t.paused, false, false, false, {});
    EXPECT_EQ(held->spokenLabel().toStdString(), "Held, paused, still holding " + t.paused.value);
    delete quiet;
    delete held;
}

TEST_F(TileViews, TheBackOffersItsPillsTheDetailsAndTheMenu) {
    const Tiles t = tiles();
    std::vector<std::string> called;
    const AppTileBack::Actions actions{[&] { called.push_back("quit"); }, [&] { called.push_back("resume"); },
                                       [&] { called.push_back("details"); }};

    // A forgotten app: the payoff on the back, a prominent Quit held to confirm.
    auto* back = new AppTileBack(t.forgotten, {t.forgotten.size, false}, true, actions, new QMenu);
    host(back, {312, 132});
    ASSERT_TRUE(back->payoffText());
    EXPECT_EQ(back->payoffText()->text().toStdString(), t.forgotten.payoff->onBack);
    EXPECT_FALSE(back->resumePill());
    ASSERT_TRUE(back->quitPill());
    QTest::mouseClick(back->quitPill(), Qt::LeftButton);
    EXPECT_TRUE(called.empty());  // a click alone never quits
    back->quitPill()->doAccessibleAction(QAccessibleActionInterface::pressAction());
    test::click(back->detailsButton());
    EXPECT_EQ(called, (std::vector<std::string>{"quit", "details"}));
    EXPECT_EQ(back->detailsButton()->accessibleName(), "More about Heavy");
    ASSERT_TRUE(back->menu());
    EXPECT_EQ(back->menu()->accessibleName(), "More actions for Heavy");
    EXPECT_EQ(back->menu()->toolTip(), "More actions");

    // A single tile of a running app: its Quit stretches to the details button.
    called.clear();
    back = new AppTileBack(t.working, {t.working.size, false}, true, actions, nullptr);
    host(back, {132, 132});
    EXPECT_EQ(back->quitPill()->geometry().right() + 7, back->detailsButton()->geometry().left());
    EXPECT_EQ(back->quitPill()->geometry().left(), 0);

    // A paused half tile: its caption and a compact Resume.
    back = new AppTileBack(t.paused, {t.paused.size, false}, true, actions, new QMenu);
    host(back, {132, 42});
    EXPECT_EQ(back->captionText()->text().toStdString(), "Paused, and still holding " + t.paused.value);
    ASSERT_TRUE(back->resumePill());
    EXPECT_TRUE(back->resumePill()->isProminent());
    test::click(back->resumePill());
    EXPECT_EQ(called, (std::vector<std::string>{"resume"}));
    // A half tile of a running app reads its second caption over a plain Quit.
    back = new AppTileBack(t.quiet, {t.quiet.size, true}, false, actions, nullptr);
    host(back, {136, 46});
    EXPECT_EQ(back->captionText()->text().toStdString(), t.quiet.second->caption);
    EXPECT_FALSE(back->resumePill());
    EXPECT_TRUE(back->quitPill());
    EXPECT_FALSE(back->menu());  // the banner has no menu
}

// Every button of a turned tile is whole inside its back at every size the
// board makes: half, single and double tiles on the lattices of the page's
// lanes (four and five columns, the least window to the widest), and the
// strip's banner; nothing of the back is cut but where its page says so
// (the fit record, decision 40). The paused tile once read "esum", its Quit
// and details button past the tile's edge.
TEST_F(TileViews, EveryButtonOfTheBackIsWholeAtEverySizeTheBoardMakes) {
    const Tiles t = tiles();
    AppTileCard::Actions actions;
    actions.commands = [] {
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Show details"));
        return menu;
    };
    struct Shape {
        AppTileSize size;
        bool banner;
        QSize frame;
    };
    std::vector<Shape> shapes;
    for (const double lane : {614.0, 652.0, 700.0, 760.0, 793.0, 794.0, 840.0, 884.0}) {
        const AppBentoGridLayout grid{AppBentoLattice::fitting(lane), 4};
        for (const AppTileSize size : {AppTileSize::half, AppTileSize::single, AppTileSize::doubleSize}) {
            const auto frame = grid.place({0, 0, span(size)}, 0, 0, lane);
            shapes.push_back({size, false, QSizeF(frame.width, frame.height).toSize()});
        }
    }
    for (const AppTileSize size : {AppTileSize::half, AppTileSize::single, AppTileSize::doubleSize})
        shapes.push_back({size, true, QSize(AppTileCard::kSide, AppTileCard::kSide)});

    for (const Shape& shape : shapes) {
        for (const AppTile* base : {&t.forgotten, &t.working, &t.quiet, &t.paused}) {
            AppTile tile = *base;
            tile.size = shape.size;
            SCOPED_TRACE(tile.app.name + " on a " + std::string(rawValue(shape.size)) + " tile " +
                         std::to_string(shape.frame.width()) + "x" + std::to_string(shape.frame.height()) +
                         (shape.banner ? " in the banner" : ""));
            TextFit::clearMisfits();
            auto* card = new AppTileCard(tile, shape.banner, true, false, actions);
            host(card, shape.frame);
            card->resize(shape.frame);
            QApplication::processEvents();
            AppTileBack* back = card->backView();
            ASSERT_TRUE(back);
            const QRect box(back->mapTo(card, QPoint(0, 0)), back->size());
            ASSERT_TRUE(QRect(QPoint(0, 0), shape.frame).contains(box));
            std::vector<QWidget*> buttons;
            for (QWidget* button : {static_cast<QWidget*>(back->resumePill()), static_cast<QWidget*>(back->quitPill()),
                                    static_cast<QWidget*>(back->detailsButton()), static_cast<QWidget*>(back->menu())}) {
                if (button) buttons.push_back(button);
            }
            ASSERT_GE(buttons.size(), 2u);  // the details button and a pill or the menu at least
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                QWidget* button = buttons[i];
                const QRect at(button->mapTo(card, QPoint(0, 0)), button->size());
                EXPECT_TRUE(button->isVisible()) << button->metaObject()->className();
                EXPECT_TRUE(box.contains(at)) << button->metaObject()->className() << " at "
                                              << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->metaObject()->className();
                EXPECT_GE(button->height(), std::min(button->sizeHint().height(), 22));
                for (std::size_t j = 0; j < i; ++j) {
                    const QRect other(buttons[j]->mapTo(card, QPoint(0, 0)), buttons[j]->size());
                    EXPECT_FALSE(at.intersects(other)) << button->metaObject()->className() << " over "
                                                       << buttons[j]->metaObject()->className();
                }
            }
            // The back's own texts (the dimmed face under it is the face's).
            for (const TextMisfit& fault : TextFit::faultsUnder(holder.get(), false)) {
                if (fault.widget && (fault.widget == back || back->isAncestorOf(fault.widget)))
                    ADD_FAILURE() << fault.sentence().toStdString();
            }
            test::snapshot(holder.get(), QString::fromStdString("tile-back-" + tile.app.name + "-" +
                                                                 std::string(rawValue(shape.size)) + "-" +
                                                                 std::to_string(shape.frame.width()) +
                                                                 (shape.banner ? "-banner" : "")));
            // A pill that shows its symbol keeps its word as its name.
            if (auto* resume = back->resumePill()) {
                EXPECT_EQ(resume->accessibleName(), "Resume");
            }
            if (auto* quit = back->quitPill()) {
                EXPECT_EQ(quit->accessibleName(), "Quit");
            }
        }
    }
}

TEST_F(TileViews, TheCommandsFollowThePauseState) {
    std::vector<std::string> called;
    RunningAppCommands commands{[&] { called.push_back("pause"); }, [&] { called.push_back("resume"); },
                                [&] { called.push_back("quit"); }, [&] { called.push_back("reveal"); },
                                [&] { called.push_back("details"); }};
    auto items = [](QMenu* menu) {
        QStringList out;
        for (QAction* action : menu->actions()) out << (action->isSeparator() ? QString("-") : action->text());
        return out;
    };
    std::unique_ptr<QMenu> menu(commands.build(tileApp("Notes", 1)));
    EXPECT_EQ(items(menu.get()), (QStringList{"Pause Notes", "Quit Notes", "-", "Show details", "Show in Files"}));
    for (QAction* action : menu->actions()) action->trigger();
    EXPECT_EQ(called, (std::vector<std::string>{"pause", "quit", "details", "reveal"}));

    auto both = tileApp("Notes", 1, 0, true);
    both.pause.pausable = {701};
    menu.reset(commands.build(both));
    EXPECT_EQ(items(menu.get()).front(), "Resume Notes");
    auto neither = tileApp("Notes", 1);
    neither.pause = {};
    commands.details = {};
    menu.reset(commands.build(neither));
    EXPECT_EQ(items(menu.get()), (QStringList{"Quit Notes", "-", "Show in Files"}));
    EXPECT_TRUE(menu->actions()[0]->property("destructive").toBool());

    // Nothing of the app is the user's to end (another user's, a unit's): no Quit at all.
    auto notYours = neither;
    notYours.quittable.clear();
    menu.reset(commands.build(notYours));
    EXPECT_EQ(items(menu.get()), (QStringList{"-", "Show in Files"}));
}

TEST_F(TileViews, TheBackOfAnAppNothingOfWhichIsTheUsersOffersNoQuit) {
    Tiles t = tiles();
    std::vector<std::string> called;
    const AppTileBack::Actions actions{[&] { called.push_back("quit"); }, [&] { called.push_back("resume"); },
                                       [&] { called.push_back("details"); }};
    for (AppTile* tile : {&t.working, &t.quiet, &t.paused}) {
        tile->app.quittable.clear();
        auto* back = new AppTileBack(*tile, {tile->size, tile == &t.quiet}, true, actions, nullptr);
        host(back, tile == &t.working ? QSize{132, 132} : QSize{136, 46});
        EXPECT_FALSE(back->quitPill()) << tile->app.name;
        EXPECT_TRUE(back->detailsButton()) << tile->app.name;
    }
    EXPECT_TRUE(called.empty());
}

TEST_F(TileViews, TheDetailSheetActsOnTheScanShownAndFollowsIt) {
    ProcessState state;
    auto process = [](std::int32_t pid, double gb) {
        TrackedProcess p;
        p.pid = pid;
        p.uid = ::getuid();
        p.executablePath = "/Applications/Notes.app/Contents/MacOS/Notes";
        p.residentGB = gb;
        p.cpuSampled = true;
        p.startTime = 5000 + static_cast<std::uint64_t>(pid);
        return p;
    };
    state.setSnapshot(ProcessSnapshot(kShownAt, {process(80, 1), process(81, 0.5)}));
    int navigated = 0;
    auto* sheet = new AppDetailSheet("/Applications/Notes.app", state, [&] { ++navigated; });
    host(sheet, {380, 900});
    ASSERT_TRUE(sheet->content());
    EXPECT_EQ(sheet->content()->eyebrow, "Application");
    ASSERT_EQ(sheet->actions().size(), 2);
    EXPECT_FALSE(sheet->actions()[0]->holdButton());  // pausing takes a press
    ASSERT_TRUE(sheet->actions()[1]->holdButton());   // quitting is held
    EXPECT_TRUE(sheet->actions()[1]->isDestructive());
    sheet->actions()[0]->button()->click();
    sheet->actions()[1]->holdButton()->doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{80, 5080}, {81, 5081}}, {}, {}},
                                                 {"quitApp", {{80, 5080}, {81, 5081}}, "Notes", "/Applications/Notes.app"}}));

    // The paused set changes: the sheet offers Resume first and greys its icon.
    processes.calls.clear();
    state.setSuspendedPids({80});
    EXPECT_EQ(sheet->content()->eyebrow, "Application, paused");
    ASSERT_EQ(sheet->actions().size(), 2);
    sheet->actions()[0]->button()->click();
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"resume", {{80, 5080}}, {}, {}}}));
    QApplication::processEvents();
    bool grey = false;
    for (auto* widget : sheet->findChildren<QWidget*>())
        grey = grey || (widget->isVisible() && qobject_cast<QGraphicsColorizeEffect*>(widget->graphicsEffect()));
    EXPECT_TRUE(grey);

    auto* link = sheet->findChild<LinkButton*>();
    ASSERT_TRUE(link);
    test::click(link);
    EXPECT_EQ(navigated, 1);

    // The app quits: only the hero is left.
    state.setSnapshot(ProcessSnapshot(kShownAt, {}));
    EXPECT_FALSE(sheet->reading());
    EXPECT_TRUE(sheet->actions().isEmpty());
    auto heroes = sheet->findChildren<DetailSheetHero*>();
    ASSERT_FALSE(heroes.isEmpty());
    EXPECT_EQ(heroes.back()->accessibleLabel(), "Notes, This app is not running any more.");

    // A desktop app is named by its entry's Name once it has left, not by
    // its entry's file; a sheet opened after it left has only the file.
    const std::string entry = "/home/pat/.local/share/applications/org.example.Kestrel.desktop";
    const ProcessAppLookup kestrel = [&](const TrackedProcess& p) -> std::optional<ProcessApp> {
        if (p.executablePath == "/home/pat/.local/bin/kestrel") return ProcessApp{entry, "Kestrel"};
        return std::nullopt;
    };
    TrackedProcess running = process(90, 0.2);
    running.executablePath = "/home/pat/.local/bin/kestrel";
    state.setSnapshot(ProcessSnapshot(kShownAt, {running}));
    auto* desktop = new AppDetailSheet(entry, state, [] {}, kestrel);
    host(desktop, {380, 900});
    ASSERT_TRUE(desktop->reading());
    QWidget beside;
    KitEnvironment::setOverrides(&beside, {.reduceMotion = true, .services = &services});
    auto* late = new AppDetailSheet(
        entry, state, [] {}, [](const TrackedProcess&) { return std::optional<ProcessApp>(); }, &beside);
    state.setSnapshot(ProcessSnapshot(kShownAt, {}));
    for (const auto& [shown, said] : {std::pair{desktop, "Kestrel, This app is not running any more."},
                                      std::pair{late, "org.example.Kestrel, This app is not running any more."}}) {
        const auto named = shown->findChildren<DetailSheetHero*>();
        ASSERT_FALSE(named.isEmpty());
        EXPECT_EQ(named.back()->accessibleLabel().toStdString(), said);
    }
}

TEST_F(TileViews, MarksHaveTheirSizes) {
    AppTileTurnMark compact(true), regular(false);
    EXPECT_DOUBLE_EQ(compact.side(), 16);
    EXPECT_DOUBLE_EQ(compact.chevronSize(), 8);
    EXPECT_DOUBLE_EQ(regular.side(), 19);
    EXPECT_DOUBLE_EQ(regular.chevronSize(), 9);
    RuleBadge small(24), large(60);
    EXPECT_DOUBLE_EQ(small.diameter(), 11);
    EXPECT_DOUBLE_EQ(small.lineWidth(), 1.2);
    EXPECT_NEAR(small.offset().x(), -1.98, 1e-9);
    EXPECT_NEAR(small.offset().y(), 1.98, 1e-9);
    EXPECT_NEAR(large.diameter(), 19.8, 1e-9);
    EXPECT_NEAR(large.lineWidth(), 2.58, 1e-9);
    EXPECT_EQ(AppTileNano(AppInstrument::of(AppInstrument::Kind::ring)).size(), QSize(34, 12));
}

}  // namespace
}  // namespace runningTilesViewTest
}  // namespace vantry
