#include "model/services/AppServices.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "running/services/StripSelectionState.h"
#include "running/views/StripSelectionActions.h"
#include "running/views/AppTileBack.h"
#include "running/views/AppTileCard.h"
#include "running/views/RunningAppsGrid.h"
#include "running/views/RunningAppsSkeleton.h"
#include "running/views/RunningAppsView.h"
#include "support/MappedParts.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/Bone.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/Hairline.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PauseIconButton.h"
#include "ui/services/PressCaptureCounter.h"
#include "ui/ValueFormatting.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <memory>

namespace vantry {
namespace runningPageTest {
namespace {

using Call = test::RecordingProcesses::Call;

TrackedProcess residentProcess(std::int32_t pid, const std::string& app, double gb, double cpu = 0) {
    TrackedProcess p;
    p.pid = pid;
    p.uid = ::getuid();
    p.comm = app;
    p.executablePath = "/Applications/" + app + ".app/Contents/MacOS/" + app;
    p.residentGB = p.footprintGB = gb;
    p.cpuPct = cpu;
    p.cpuSampled = true;
    p.startTime = 9000 + static_cast<std::uint64_t>(pid);
    return p;
}

std::string bundle(const std::string& app) { return "/Applications/" + app + ".app"; }

class RunningPage : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        Snapshot memorySnapshot;
        memorySnapshot.totalGB = 16;
        memory.setSnapshot(memorySnapshot);
        RunningAppsView::Context context;
        context.process = &process;
        context.memory = &memory;
        context.desktopApp = [](const TrackedProcess&) { return std::optional<ProcessApp>(); };
        view = std::make_unique<RunningAppsView>(std::move(context));
        KitEnvironment::setOverrides(view.get(), {.reduceMotion = true, .services = &services});
        view->resize(1000, 900);
        view->show();
        QApplication::processEvents();
    }
    // Four apps: Browser busy, Mail, Notes and Calc quiet; heavier first.
    void scan(std::set<std::int32_t> paused = {}) {
        process.setSuspendedPids(std::move(paused));
        process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(),
                                            {residentProcess(100, "Browser", 2, 30), residentProcess(101, "Browser", 1, 5),
                                             residentProcess(200, "Mail", 0.8), residentProcess(300, "Notes", 0.5),
                                             residentProcess(400, "Calc", 0.2)}));
        QApplication::processEvents();
    }
    AppTileCard* card(const std::string& app) const { return view->grid()->card(bundle(app)); }
    // The pointer moves off the board (the board hears it leave).
    void pointerLeavesTheBoard() {
        QCursor::setPos(view->mapToGlobal(QPoint(-40, -40)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view->grid(), &leave);
    }
    // The name of the app whose card covers the point of the board.
    std::string appAt(QPoint point) const {
        for (AppTileCard* card : view->grid()->cardsInOrder())
            if (card->geometry().contains(point)) return card->tile().app.name;
        return {};
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (const auto& tile : view->pass()->tiles) out.push_back(tile.app.name);
        return out;
    }

    ProcessState process;
    MemoryState memory;
    test::RecordingProcesses processes;
    AppServices services{.processes = &processes};
    std::unique_ptr<RunningAppsView> view;
};

// "Rank by" shows each reading to the screen map as a part pressable by its
// name: the live check presses "Processor" where the map places it.
TEST_F(RunningPage, RankByShowsEachReadingToTheScreenMapByName) {
    scan();
    for (const char* name : {"Memory", "Processor", "Battery"}) {
        const auto part = test::mappedPart(QString::fromLatin1(name));
        ASSERT_TRUE(part) << name;
        EXPECT_TRUE(part->value("pressable").toBool()) << name;
        EXPECT_EQ(part->value("selected").toBool(), std::string(name) == "Memory") << name;
    }
    const QRect processor = test::mappedRect(*test::mappedPart(QStringLiteral("Processor")));
    QTest::mouseClick(view->readingBar(), Qt::LeftButton, {}, view->readingBar()->mapFromGlobal(processor.center()));
    EXPECT_EQ(view->reading(), RunningReading::processor);
    EXPECT_TRUE(test::mappedPart(QStringLiteral("Processor"))->value("selected").toBool());
}

TEST_F(RunningPage, ShowsTheSkeletonUntilTheFirstScanThenTheBoard) {
    EXPECT_TRUE(view->skeleton()->isVisible());
    EXPECT_EQ(view->skeleton()->accessibleLabel(), "Reading what is running");
    // Seven placeholder rows; a hairline between each two, none above the first.
    std::vector<int> icons;
    for (const Bone* bone : view->skeleton()->findChildren<Bone*>()) {
        if (bone->width() == 28 && bone->height() == 28) icons.push_back(bone->mapTo(view->skeleton(), QPoint()).y());
    }
    std::vector<int> lines;
    for (const Hairline* line : view->skeleton()->findChildren<Hairline*>())
        lines.push_back(line->mapTo(view->skeleton(), QPoint()).y());
    std::sort(icons.begin(), icons.end());
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(icons.size(), 7u);
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        EXPECT_GT(lines[index], icons[index]);
        EXPECT_LT(lines[index], icons[index + 1]);
    }
    EXPECT_FALSE(view->subtitle());
    EXPECT_FALSE(view->grid()->isVisible());

    scan({300});
    EXPECT_FALSE(view->skeleton()->isVisible());
    EXPECT_EQ(view->subtitle(), "4 open · 1 paused");
    EXPECT_EQ(PageChrome::of(view.get())->modifier().subtitle, "4 open · 1 paused");
    EXPECT_TRUE(view->headline()->text().contains("4 apps are open."));
    EXPECT_TRUE(view->total()->text().startsWith("Together they hold "));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Browser", "Mail", "Calc", "Notes"}));
    // The packer's places: Browser (single) 1 x 2, then half tiles filling in.
    EXPECT_EQ(view->grid()->layout().columns, 5);
    EXPECT_EQ(view->grid()->restingFrame(bundle("Browser")), QRect(0, 0, 164, 164));
    EXPECT_EQ(view->grid()->restingFrame(bundle("Mail")), QRect(180, 0, 164, 74));

    // The paused line resumes every paused app, even one the search hides.
    ASSERT_TRUE(view->pausedLine()->isVisible());
    EXPECT_EQ(view->pausedSentence()->text(), "1 app is paused.");
    EXPECT_EQ(static_cast<QAbstractButton*>(view->resumeButton())->text(), "Resume it");
    view->setSearch("  mai ");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Mail"}));
    test::click(view->resumeButton());
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"resume", {{300, 9300}}, {}, {}}}));
    view->setSearch("zzz");
    EXPECT_TRUE(view->emptyText()->isVisible());
    EXPECT_EQ(view->emptyText()->text(), "Nothing else is open right now.");
    EXPECT_TRUE(view->headline()->text().contains("4 apps are open."));
}

// The headline is drawn in two inks, but it reads as its words: its text
// (what the fit check and the screen map read) and every accessible text of
// it are the plain sentence, with no markup in it.
TEST_F(RunningPage, TheHeadlineReadsAsPlainWords) {
    scan();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view->headline());
    ASSERT_TRUE(accessible);
    const QString words = QStringLiteral("4 apps are open.");
    EXPECT_EQ(view->headline()->text().toStdString(), words.toStdString());
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), words.toStdString());
    for (const auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        EXPECT_FALSE(accessible->text(kind).contains(QLatin1Char('<'))) << accessible->text(kind).toStdString();
    }
    if (QAccessibleTextInterface* text = accessible->textInterface()) {
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), words.toStdString());
    }
}

// Layout requests that reach a widget.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        return false;
    }
};

// The memory line above the board speaks of what is open: one app holds
// its memory alone, two hold it together, and none gets no total at all.
TEST_F(RunningPage, TheHeadlineSpeaksOfNoneOneOrSeveralApps) {
    const struct {
        std::vector<TrackedProcess> processes;
        const char* lead;
        std::optional<QString> total;
    } cases[] = {
        {{}, "0 apps are open.", std::nullopt},
        {{residentProcess(200, "Mail", 0.5)}, "1 app is open.",
         QString::fromStdString("It holds " + formatSizeGB(0.5) + " of your " + formatSizeGB(16) + " of memory.")},
        {{residentProcess(200, "Mail", 0.5), residentProcess(300, "Notes", 0.25)}, "2 apps are open.",
         QString::fromStdString("Together they hold " + formatSizeGB(0.75) + " of your " + formatSizeGB(16) +
                                " of memory.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lead);
        process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), c.processes));
        QApplication::processEvents();
        EXPECT_TRUE(view->headline()->text().contains(QString::fromUtf8(c.lead))) << view->headline()->text().toStdString();
        EXPECT_EQ(view->total()->isVisibleTo(view.get()), c.total.has_value());
        if (c.total) {
            EXPECT_EQ(view->total()->text(), *c.total);
        }
    }
}

// A scan that finds what the page shows asks for no new layout of the grid
// and keeps the scope menu as it is; a scan with a new count makes it anew.
TEST_F(RunningPage, AQuietScanLaysOutNothingAndKeepsTheScopeMenu) {
    scan();
    QTest::qWait(50);  // the first board is laid out
    QMenu* menu = view->scopeButton()->menu();
    const QList<QAction*> options = menu->actions();
    LayoutRequests layouts(view->grid()->parentWidget());
    scan();
    QApplication::processEvents();
    EXPECT_EQ(layouts.count, 0) << "the grid asked to be laid out again";
    EXPECT_EQ(menu->actions(), options) << "the scope menu was made again";

    scan({300});
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Everything  4", "Running without you  0", "Paused  1"}));
    EXPECT_EQ(menu->findChildren<QActionGroup*>().size(), 1U) << "each menu leaves its group behind";
}

TEST_F(RunningPage, TheScopeMenuCountsEveryAppAndTheReadingBarRanks) {
    scan({300});
    view->setSearch("Browser");  // the counts ignore the search
    QMenu* menu = view->scopeButton()->menu();
    QStringList options;
    for (QAction* action : menu->actions()) options << action->text();
    EXPECT_EQ(options, (QStringList{"Everything  4", "Running without you  0", "Paused  1"}));
    EXPECT_EQ(view->scopeButton()->text(), "Everything  4");
    EXPECT_EQ(view->scopeButton()->toolTip(), "Which apps the grid is showing");
    EXPECT_EQ(menu->title(), "Show");
    menu->actions()[2]->trigger();
    EXPECT_EQ(view->scope(), AppBentoScope::paused);
    EXPECT_TRUE(view->emptyText()->isVisible());  // Notes is hidden by the search
    view->setSearch("");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Notes"}));
    menu->actions()[1]->trigger();
    EXPECT_EQ(view->emptyText()->text(), "Nothing is running without you.");

    view->setScope(AppBentoScope::everything);
    EXPECT_EQ(view->readingBar()->accessibleName(), "Rank by");
    view->setReading(RunningReading::processor);
    EXPECT_EQ(view->pass()->tiles.front().lead.caption, "working hard");
}

TEST_F(RunningPage, AClickTurnsOneCardAndEscapeTurnsItBack) {
    scan();
    test::click(card("Mail"));
    EXPECT_EQ(view->turned(), bundle("Mail"));
    EXPECT_TRUE(card("Mail")->isTurned());
    QTest::mouseClick(card("Calc"), Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_EQ(view->turned(), bundle("Calc"));
    EXPECT_FALSE(card("Mail")->isTurned());
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->turned());

    // Return and Space on a focused card turn it, and again turn it back.
    card("Mail")->setFocus();
    QTest::keyClick(card("Mail"), Qt::Key_Return);
    EXPECT_EQ(view->turned(), bundle("Mail"));
    QTest::keyClick(card("Mail"), Qt::Key_Space);
    EXPECT_FALSE(view->turned());

    // Tab walks the cards in reading order (row, then column).
    const auto ordered = view->grid()->cardsInOrder();
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0]->tile().app.name, "Browser");
    // The next card the focus chain reaches after each card is the next in reading order.
    for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
        QWidget* next = ordered[i]->nextInFocusChain();
        while (next && !qobject_cast<AppTileCard*>(next)) next = next->nextInFocusChain();
        EXPECT_EQ(next, ordered[i + 1]) << i;
    }
    EXPECT_EQ(card("Browser")->accessibleActionNames(), (QStringList{"Show what you can do", "Select"}));
}

TEST_F(RunningPage, ControlClickPicksAndTheSelectionBarActsOnTheAppsShown) {
    scan();
    test::click(card("Mail"));  // a turned card goes back when picking starts
    QTest::mouseClick(card("Browser"), Qt::LeftButton, Qt::ControlModifier, QPoint(80, 80));
    QTest::mouseClick(card("Calc"), Qt::LeftButton, Qt::ControlModifier, QPoint(80, 40));
    EXPECT_FALSE(view->turned());
    EXPECT_EQ(view->strip().selection().ids, (std::set<std::string>{bundle("Browser"), bundle("Calc")}));
    EXPECT_FALSE(view->strip().pinned().empty());
    EXPECT_TRUE(card("Browser")->isSelected());
    EXPECT_TRUE(view->selectionBar()->isVisible());
    EXPECT_FALSE(view->controls()->isVisible());

    // While picking, the order stays put even when Calc grows.
    process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(),
                                        {residentProcess(100, "Browser", 2, 30), residentProcess(101, "Browser", 1, 5),
                                         residentProcess(200, "Mail", 0.8), residentProcess(300, "Notes", 0.5),
                                         residentProcess(400, "Calc", 9)}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Browser", "Mail", "Notes", "Calc"}));

    // The pointer goes from the board to the selection bar.
    pointerLeavesTheBoard();
    EXPECT_FALSE(view->strip().pinned().empty());  // the selection still holds it
    view->selectionBar()->pauseButton()->doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(processes.calls,
              (std::vector<Call>{{"pause", {{100, 9100}, {101, 9101}, {400, 9400}}, {}, {}}}));
    EXPECT_TRUE(view->strip().selection().ids.empty());
    EXPECT_TRUE(view->strip().pinned().empty());
    EXPECT_TRUE(view->controls()->isVisible());
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Browser", "Calc", "Mail", "Notes"}));

    // Quit asks each selected app politely, in tile order, by what was shown.
    processes.calls.clear();
    view->pick(bundle("Notes"));
    view->pick(bundle("Calc"));
    view->selectionBar()->quitButton()->doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"quitApp", {{400, 9400}}, "Calc", bundle("Calc")},
                                                 {"quitApp", {{300, 9300}}, "Notes", bundle("Notes")}}));
    EXPECT_TRUE(view->strip().selection().ids.empty());

    // A selected app the search hides leaves the selection, for good.
    view->pick(bundle("Mail"));
    view->setSearch("Calc");
    EXPECT_TRUE(view->strip().selection().ids.empty());
    view->setSearch("");
    EXPECT_TRUE(view->strip().selection().ids.empty());
}

// Paused from its icon, an app's tile keeps its place while the pointer
// rests on the board: a second press there acts on the same app (it resumes
// it). Once the pointer leaves, the board re-packs, the paused app last.
TEST_F(RunningPage, APauseThenASecondPressWithThePointerRestingActsOnTheSameApp) {
    scan();
    ASSERT_EQ(shownNames(), (std::vector<std::string>{"Browser", "Mail", "Notes", "Calc"}));
    const QPoint at = card("Mail")->geometry().center();
    QCursor::setPos(view->grid()->mapToGlobal(at));
    const auto pressIconAt = [&](QPoint point) {
        for (AppTileCard* card : view->grid()->cardsInOrder())
            if (card->geometry().contains(point)) card->findChild<PauseIconButton*>()->toggle();
    };
    pressIconAt(at);  // held to its end
    scan({200});      // Mail is paused now and ranks last by itself
    EXPECT_EQ(appAt(at), "Mail");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Browser", "Mail", "Notes", "Calc"}));
    // A leave heard while the pointer still rests on the board changes nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->grid(), &leave);
    pressIconAt(at);
    EXPECT_EQ(processes.calls,
              (std::vector<Call>{{"pause", {{200, 9200}}, {}, {}}, {"resume", {{200, 9200}}, {}, {}}}));

    pointerLeavesTheBoard();
    EXPECT_TRUE(view->strip().pinned().empty());
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Browser", "Notes", "Calc", "Mail"}));
}

TEST_F(RunningPage, ARubberBandSelectsWhatItCrossesOnlyAfterFourPoints) {
    scan();
    QWidget* grid = view->grid();
    // Mail sits at (180, 0), Calc below-right of it; start in the empty space under Browser's column.
    const QPoint start(500, 160);
    QTest::mousePress(grid, Qt::LeftButton, {}, start);
    QMouseEvent small(QEvent::MouseMove, QPointF(start + QPoint(3, 0)), grid->mapToGlobal(QPointF(start + QPoint(3, 0))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &small);
    EXPECT_FALSE(view->strip().marquee());
    QMouseEvent far(QEvent::MouseMove, QPointF(170, 10), grid->mapToGlobal(QPointF(170, 10)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &far);
    EXPECT_TRUE(view->strip().marquee());
    EXPECT_TRUE(view->strip().selection().ids.contains(bundle("Mail")));
    EXPECT_FALSE(view->strip().selection().ids.contains(bundle("Browser")));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(170, 10));
    EXPECT_FALSE(view->strip().marquee());
    EXPECT_FALSE(view->strip().selection().ids.empty());

    // A click on the empty grid clears it all.
    QTest::mouseClick(grid, Qt::LeftButton, {}, start);
    EXPECT_TRUE(view->strip().selection().ids.empty());

    // While a control inside a card holds the press, dragging selects nothing.
    view->pressCapture().setHolders(1);
    QTest::mousePress(grid, Qt::LeftButton, {}, start);
    QApplication::sendEvent(grid, &far);
    EXPECT_FALSE(view->strip().marquee());
    QTest::mouseRelease(grid, Qt::LeftButton, {}, start);
    view->pressCapture().setHolders(0);
}

TEST_F(RunningPage, TheCardMenuOffersTheAppsCommandsAndTheSheet) {
    scan({300});
    test::click(card("Mail"));
    ASSERT_TRUE(card("Mail")->backView());
    ASSERT_TRUE(card("Mail")->backView()->menu());
    QMenu* commands = card("Mail")->backView()->menu()->menu();
    ASSERT_TRUE(commands);
    QStringList items;
    for (QAction* action : commands->actions()) items << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Pause Mail", "Quit Mail", "-", "Show details", "Show in Files"}));
    commands->actions()[0]->trigger();
    commands->actions()[1]->trigger();
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{200, 9200}}, {}, {}},
                                                 {"quitApp", {{200, 9200}}, "Mail", bundle("Mail")}}));
    commands->actions()[3]->trigger();
    EXPECT_EQ(view->opened(), bundle("Mail"));
    ASSERT_TRUE(view->sheet()->panel());

    view->showDetails(bundle("Notes"));
    EXPECT_EQ(view->sheet()->shownItem(), QString::fromStdString(bundle("Notes")));
}

TEST_F(RunningPage, TheLaneFollowsThePageWidth) {
    scan();
    view->measureLane(600);
    EXPECT_DOUBLE_EQ(view->lane(), 552);
    EXPECT_EQ(view->grid()->layout().columns, 3);
    view->measureLane(1200);
    EXPECT_DOUBLE_EQ(view->lane(), 884);
    view->measureLane(0);
    EXPECT_DOUBLE_EQ(view->lane(), 884);
}

}  // namespace
}  // namespace runningPageTest
}  // namespace vantry
