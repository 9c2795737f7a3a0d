/*
 * Drives a real OverviewGrid, alone or inside the dashboard window, against a live VantryModel and
 * recording fakes, and checks what the page shows, opens and asks for. Most cases set the model's
 * states (vitals, devices, browsers, processes) as a scan would, then read the result from the
 * refresher's inputs, the board state or the widgets. Clicks, drags and openCard() go the other
 * way and are judged by the model's sheet and section, the strip's selection or the calls the
 * fakes noted. The fixture ties these together: its grid refers to the model and the fakes, so it
 * has to go before them. Waits with a time limit stand where the page updates through the event
 * loop.
 */
#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "devices/services/DevicesState.h"
#include "docket/views/DocketBand.h"
#include "model/AppDefaults.h"
#include "model/FeatureFlag.h"
#include "model/services/SettingsState.h"
#include "running/services/StripSelectionState.h"
#include "system/services/VitalsState.h"
#include "processes/services/ProcessState.h"
#include "monitoring/views/ConsumerStripe.h"
#include "processes/ProcessSnapshot.h"
#include "running/views/AppTileCard.h"
#include "overview/BentoBoard.h"
#include "overview/OverviewTestCalendar.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoSection.h"
#include "overview/views/WidgetBones.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/DesktopPageTable.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/SidebarRow.h"
#include "app/views/OverviewGrid.h"
#include "browsers/services/BrowserState.h"
#include "support/GenLocales.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <unistd.h>

namespace vantry {
namespace overviewGridTest {
namespace {

using W = BentoWidget;

// Widths of zero or less count as not known yet and give 760. Otherwise 80 comes off: 900 gives
// 820, 2000 gives 1920 and is cut to 1300, and 60 gives -20, which is held at 0.
TEST(OverviewGridTest, TheLaneIsThePageLess40OnEachSideUpTo1300) {
    EXPECT_EQ(OverviewGrid::laneFor(0), 760);
    EXPECT_EQ(OverviewGrid::laneFor(-5), 760);
    EXPECT_EQ(OverviewGrid::laneFor(900), 820);
    EXPECT_EQ(OverviewGrid::laneFor(2000), 1300);
    EXPECT_EQ(OverviewGrid::laneFor(60), 0);
}

TEST(OverviewGridTest, TheWindowOpensOnTheOverviewAndItsSidebarRowLeadsBack) {
    test::ensureApp();
    VantryModel model;
    test::FakeShellServices fake;
    DesktopDashboardView view(model);
    // The overrides go on the window before it is shown, so the pages it builds find the fake
    // services and not the machine's own.
    KitEnvironment::setOverrides(&view, {.services = &fake.services});
    view.resize(1080, 760);
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(qobject_cast<OverviewGrid*>(view.page()));
    // A failed ASSERT leaves only this lambda, not the test, so the checks after a click still run
    // when a row is missing.
    auto click = [&](DesktopSection section) {
        SidebarRow* row = view.sidebar()->row(section);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QApplication::processEvents();
    };
    // Going to another page first matters: the window starts on the overview, so only a round trip
    // shows that the row itself leads back.
    click(DesktopSection::clean);
    EXPECT_FALSE(qobject_cast<OverviewGrid*>(view.page()));
    click(DesktopSection::dashboard);
    EXPECT_EQ(model.desktopSection(), DesktopSection::dashboard);
    EXPECT_TRUE(qobject_cast<OverviewGrid*>(view.page()));
}

TEST(OverviewGridTest, AWindowThatOutlivesTheModelAtQuitClosesCleanly) {
    test::ensureApp();
    // Both are held by pointer so that the model can be destroyed first, the reverse of the order
    // the fixture keeps.
    auto model = std::make_unique<VantryModel>();
    auto grid = std::make_unique<OverviewGrid>(*model);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    // The board is left in editing, so hiding and deleting run with an arrangement still open when
    // the model is already gone.
    grid->board()->setEditing(true);
    // At quit the model goes first and the window after it: hiding and
    // deleting the page touch none of the model's states.
    model.reset();
    grid->hide();
    grid.reset();
}

// One page per test over an empty settings store. Disk and shell calls are noted in `fake`,
// process calls in `processes`.
class OverviewGridPageTest : public ::testing::Test {
protected:
    OverviewGridPageTest() {
        test::ensureApp();
        // The members are built before this body runs, so the model already exists when the store
        // is emptied here. The wipe in the destructor is what lets the next test's model start
        // from an empty store.
        AppDefaults::store().removeAll();
        // Has to be set before a card acts: quitting an app goes through this pointer, and the
        // tests read it back from processes.calls.
        fake.services.processes = &processes;
        grid = std::make_unique<OverviewGrid>(model);
        KitEnvironment::setOverrides(grid.get(), {.reduceMotion = true, .services = &fake.services});
        grid->resize(1240, 900);
    }
    ~OverviewGridPageTest() override {
        // The grid goes before the store is emptied, so anything it might save while closing is
        // wiped too.
        grid.reset();
        AppDefaults::store().removeAll();
    }

    // A plain machine: 40% of 16 GB in use, 200 of 500 GB free and 30 hours since boot. Fields not
    // set here stay as VitalsSnapshot::empty() leaves them.
    static VitalsSnapshot sample() {
        VitalsSnapshot now = VitalsSnapshot::empty(std::chrono::system_clock::now());
        now.ramGB = 16;
        now.memUsedPct = 40;
        now.diskTotalGB = 500;
        now.diskFreeGB = 200;
        now.cpuPct = 12;
        now.bootTime = std::chrono::system_clock::now() - std::chrono::hours(30);
        return now;
    }

    // The order of these members counts. They are destroyed from the last to the first, and the
    // grid keeps a reference to the model and a pointer to the fake's services, so it stays at the
    // end.
    VantryModel model;
    test::FakeShellServices fake;
    test::RecordingProcesses processes;
    std::unique_ptr<OverviewGrid> grid;
};

TEST_F(OverviewGridPageTest, TheWindowOpensOnTheOverviewWithLiveCards) {
    // A fresh model is asked, not the fixture's, so that the starting section is the default one.
    EXPECT_EQ(VantryModel().desktopSection(), DesktopSection::dashboard);
    std::unique_ptr<QWidget> page(DesktopPageTable::page(DesktopSection::dashboard).make(model));
    EXPECT_TRUE(qobject_cast<OverviewGrid*>(page.get()));

    // Once the first readings arrive the board draws cards, not only bones.
    VitalsHistory history;
    // The same reading is put into the history and set as the present one, since the model keeps
    // the two apart.
    history.record(sample(), 90);
    model.vitals().setHistory(history);
    model.vitals().setNow(sample());
    grid->show();
    // Nothing here calls refreshNow(): the page has to notice the new readings by itself within
    // ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->boardState().board().cards.empty(); }, 10000));
    BentoSection* board = grid->board();
    ASSERT_FALSE(board->shown().empty());
    // Counts the shown widgets whose cell exists and holds no bones. A widget on the board without
    // a cell yet does not count as built.
    const auto built = [&] {
        int count = 0;
        for (W widget : board->shown()) {
            if (BentoCardCell* cell = board->cell(widget); cell && cell->findChildren<WidgetBones*>().isEmpty()) ++count;
        }
        return count;
    };
    // Three is a floor, not the exact number, as which cards have something to say depends on the
    // readings.
    EXPECT_TRUE(QTest::qWaitFor([&] { return built() >= 3; }, 10000)) << built() << " cards built";
    // The board sits under the band, on the lane of the page.
    EXPECT_EQ(board->width(), static_cast<int>(OverviewGrid::laneFor(grid->page()->below()->width())));
}

// The devices card waits for the devices service's first scan and then reads
// what it found; it never claims a failed reading for a scan not yet made.
// The header's date is in the sentence's language whatever the user's own
// locale: under LANG=fr_FR it once read "JEUDI 31 DÉCEMBRE" above "Good
// morning", under ja_JP "12月31日木曜日" in boxes.
TEST_F(OverviewGridPageTest, TheHeadersDateIsInTheSentencesLanguageUnderEveryLocale) {
    // Every name is listed because the header is stamped with the day the test runs on.
    const QStringList days = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const QStringList months = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    for (const char* lang : {"fr_FR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", "he_IL.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(lang);
        // Replaced inside the loop, so each language is set up afresh for its own turn.
        const test::ScopedIcuDefault icu(lang);
        const DocketHeaderWords words = grid->words(Docket{});
        // Splitting at commas and spaces turns "Thursday, December 31" into three parts: weekday,
        // month and day. A day put before the month would fail the check of parts[1], even with
        // English names.
        const QStringList parts = words.stamp.split(QRegularExpression(QStringLiteral("[, ]+")), Qt::SkipEmptyParts);
        ASSERT_EQ(parts.size(), 3) << words.stamp.toStdString();
        EXPECT_TRUE(days.contains(parts[0])) << words.stamp.toStdString();
        EXPECT_TRUE(months.contains(parts[1])) << words.stamp.toStdString();
        EXPECT_TRUE(words.greeting.startsWith(QStringLiteral("Good "))) << words.greeting.toStdString();
    }
}

TEST_F(OverviewGridPageTest, TheDevicesCardReadsTheDevicesServicesScan) {
    const auto calendar = test::calendarIn("UTC");
    // Builds the slots anew from the model at each call, so a change to the devices state shows at
    // once, without a refresh of the page. The answer is empty when the assembly has no slot for
    // devices.
    const auto devicesSlot = [&] {
        const Date now = std::chrono::system_clock::now();
        const BentoInputs in = grid->refresher().inputs(now).board;
        for (const BentoSlot& slot : BentoAssembly::widgetSlots(in, now, *calendar, {})) {
            if (slot.widget == W::devices) return std::optional<BentoSlot>(slot);
        }
        return std::optional<BentoSlot>();
    };
    // A slot must exist even before the scan: waiting is a kind of slot, not the lack of one.
    ASSERT_TRUE(devicesSlot());
    EXPECT_EQ(devicesSlot()->kind, BentoSlot::Kind::waiting);
    BluetoothDevice keys;
    keys.id = keys.name = "Keyboard K380";
    keys.connected = true;
    keys.battery = 18;
    model.devices().setBluetoothDevices({keys});
    // The scanned flag is what tells an empty list that was read from one not read yet.
    model.devices().setScanned(true);
    ASSERT_TRUE(devicesSlot());
    EXPECT_EQ(devicesSlot()->kind, BentoSlot::Kind::built);
    ASSERT_TRUE(devicesSlot()->card);
    // The scan still counts as done here, so the empty list means nothing is connected. Either no
    // slot at all or a slot without a card is accepted.
    model.devices().setBluetoothDevices({});
    EXPECT_FALSE(devicesSlot() && devicesSlot()->card);  // nothing connected: no card
}

// A card's menu leads only to pages the window offers: Network and Wi-Fi
// sit behind their flag.
TEST_F(OverviewGridPageTest, ACardsMenuOpensOnlyAnOfferedPage) {
    // Gives the text of the first action that begins with "Open ", or an empty string when the
    // menu leads to no page. The menu is deleted on return; the text is a copy.
    const auto opens = [&](W widget) {
        std::unique_ptr<QMenu> menu(grid->board()->makeMenu(widget, false, nullptr));
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("Open "))) return action->text();
        }
        return QString();
    };
    model.settings().setFeatures({});
    EXPECT_EQ(opens(W::network), QString());
    EXPECT_EQ(opens(W::wifi), QString());
    // Space is offered with no flag set, which shows that the empty answers above come from the
    // flags and not from a menu without page actions.
    EXPECT_EQ(opens(W::space), QStringLiteral("Open Space"));
    model.settings().setFeatures({FeatureFlag::network});
    EXPECT_EQ(opens(W::network), QStringLiteral("Open Network"));
}

TEST_F(OverviewGridPageTest, TheBrowsersCardReadsTheBrowsersTheLastScanFound) {
    // Reads the inputs anew at each call, so every check below sees the state as just set.
    auto browsersOf = [&] { return grid->refresher().inputs(std::chrono::system_clock::now()).board; };
    // Unset is not the same as an empty list: it says that no scan has looked yet.
    EXPECT_FALSE(browsersOf().browsers);  // not listed before any scan
    model.browsers().setScanning(true);
    EXPECT_TRUE(browsersOf().browsersScanning);
    // A finished scan in three steps: the list, then the mark that a scan was made, and last the
    // end of scanning.
    model.browsers().setDetected({DetectedBrowser{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}}});
    model.browsers().setScanned(true);
    model.browsers().setScanning(false);
    const BentoInputs board = browsersOf();
    EXPECT_FALSE(board.browsersScanning);
    ASSERT_TRUE(board.browsers);
    ASSERT_EQ(board.browsers->size(), 1u);
    EXPECT_EQ(board.browsers->front().name, "Firefox");
}

TEST_F(OverviewGridPageTest, ACardOpensItsSheetItsPageOrNothing) {
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    // One detail at a time: the digest's review gives way to a card's sheet.
    grid->page()->openReview();
    ASSERT_TRUE(grid->page()->sheets()->shownItem());
    grid->openCard(W::thisMac);
    // The review may take a moment to leave, so its going is waited for, while the card's sheet is
    // expected in the model once it has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->page()->sheets()->shownItem(); }, 5000));
    ASSERT_TRUE(model.overviewSheet());
    model.setOverviewSheet(std::nullopt);

    // The model's sheet was cleared just before, so its being empty shows that this card opened
    // nothing.
    grid->openCard(W::iCloud);
    EXPECT_FALSE(model.overviewSheet());
    grid->openCard(W::thisMac);
    ASSERT_TRUE(model.overviewSheet());
    // The sheet about the computer itself carries no metric tile, unlike the storage sheet further
    // down.
    EXPECT_FALSE(model.overviewSheet()->tile);
    model.setOverviewSheet(std::nullopt);

    // These cards change the window's section instead of setting a sheet.
    grid->openCard(W::apps);
    EXPECT_EQ(model.desktopSection(), DesktopSection::apps);
    grid->openCard(W::browsers);
    EXPECT_EQ(model.desktopSection(), DesktopSection::browserProfiles);

    // A tile still waiting opens nothing; once read it opens its sheet as it is now.
    grid->refresher().refreshNow();
    // The tiles are made as they read when asked for.
    const auto ready = [&](MetricDomain domain) -> std::optional<MetricTile> {
        for (const auto& slot : grid->boardState().tiles()) {
            if (slot.id() == domain && slot.ready()) return *slot.ready();
        }
        return std::nullopt;
    };
    ASSERT_FALSE(ready(MetricDomain::storage));
    grid->openCard(W::space);
    EXPECT_FALSE(model.overviewSheet());
    // No refresh follows: the new vitals alone have to make the storage tile ready, both for this
    // lookup and for openCard().
    model.vitals().setNow(sample());
    const std::optional<MetricTile> storage = ready(MetricDomain::storage);
    ASSERT_TRUE(storage);
    grid->openCard(W::space);
    ASSERT_TRUE(model.overviewSheet());
    ASSERT_TRUE(model.overviewSheet()->tile);
    // Compares the whole tile, so the sheet shows the same reading the board would give.
    EXPECT_EQ(*model.overviewSheet()->tile, *storage);

    // Entering arranging mode closes the detail.
    model.overviewCards().setEditing(true);
    EXPECT_FALSE(model.overviewSheet());
}

TEST_F(OverviewGridPageTest, TheCardsOwnActionsGoThroughTheServices) {
    grid->cardAction({W::bin, {}, std::nullopt});
    EXPECT_EQ(fake.count("disk.emptyTrash"), 1u);
    // Restarting is asked of the model's shell, so the fake has to be set there first. Emptying
    // the bin above was counted without it.
    model.setShell(&fake, grid.get());
    grid->cardAction({W::restart, {}, std::nullopt});
    EXPECT_EQ(fake.count("restartMac"), 1u);
    // The updater opens only where the desktop has one.
    grid->cardAction({W::updates, {}, std::nullopt});
    // Still the two calls from the bin and the restart: with no pane marked as openable, the
    // updates card leaves no call at all.
    EXPECT_EQ(fake.calls.size(), 2u);
    fake.openablePanes = {SystemSettingsLink::softwareUpdate};
    grid->cardAction({W::updates, {}, std::nullopt});
    EXPECT_EQ(fake.count("openPane(softwareUpdate)"), 1u);
    grid->cardAction({W::temperature, {}, std::nullopt});
    // The temperature card has no action of its own, so the count stays at the three calls made so
    // far.
    EXPECT_EQ(fake.calls.size(), 3u);
}

TEST_F(OverviewGridPageTest, QuittingTheIdleAppNamesTheProcessesOfTheScanItsSentenceCameFrom) {
    SentenceContent sentence;
    // The names cover only the app subjects, not the symbol: subjectNames[0] is "Vim" while Vim's
    // artwork is subjects[1]. Pairing the two lists by plain index would go wrong by one.
    sentence.subjects = {WidgetArtworkRef::symbol("memorychip"), WidgetArtworkRef::app("/opt/Vim.app"),
                         WidgetArtworkRef::app("/opt/Python.app")};
    sentence.subjectNames = {"Vim", "Python"};
    const BentoCard speed{W::speed, {}, WidgetContent(sentence)};
    const std::vector<ProcessToken> targets{{4100, 777}, {4101, 778}};

    // No processes from the scan: nothing is quit.
    grid->cardAction(speed);
    EXPECT_TRUE(processes.calls.empty());

    // A copy of the present board with only the targets added, put back with the same slots, as if
    // the last refresh had found these processes.
    BentoBoard board = grid->boardState().board();
    board.speedQuitTargets = targets;
    grid->boardState().setBoard(grid->boardState().widgetSlots(), board);
    grid->cardAction(speed);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].what, "quitWithReceipt");
    // Of the two apps named, the first is the one to quit, and it gets the board's targets whole
    // and in order.
    EXPECT_EQ(processes.calls[0].name, "Vim");
    EXPECT_EQ(processes.calls[0].bundlePath, "/opt/Vim.app");
    EXPECT_EQ(processes.calls[0].processes, targets);

    // Without an app among the subjects or without a name, nothing happens.
    SentenceContent noApp = sentence;
    noApp.subjects = {WidgetArtworkRef::symbol("memorychip")};
    grid->cardAction({W::speed, {}, WidgetContent(noApp)});
    SentenceContent noName = sentence;
    noName.subjectNames.clear();
    grid->cardAction({W::speed, {}, WidgetContent(noName)});
    EXPECT_EQ(processes.calls.size(), 1u);
}

TEST_F(OverviewGridPageTest, ATapOnEmptySpaceClearsTheSelectionAndClosesTheDetail) {
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    // Any id will do, as the test only asks whether the set ends up empty.
    grid->strip().setSelection({{"app:/opt/Vim.app"}});
    grid->openCard(W::thisMac);
    ASSERT_TRUE(model.overviewSheet());
    QWidget* below = grid->page()->below();
    // Between the board and the strip: no card, no tile.
    const QPoint empty(2, grid->board()->geometry().bottom() + 10);
    // Sent straight to the area below the band, in its own coordinates. The press alone has to do
    // both things; no release follows.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(empty), below->mapToGlobal(QPointF(empty)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(below, &press);
    EXPECT_TRUE(grid->strip().selection().ids.empty());
    EXPECT_FALSE(model.overviewSheet());
}

TEST_F(OverviewGridPageTest, ADragFromEmptySpaceSelectsTheAppsItsBandMeetsExceptWhileArranging) {
    std::vector<TrackedProcess> running;
    // Three apps of the current user at 6, 5 and 4 GB, each with its own pid, path and start time
    // so that they stay three separate tiles.
    for (int i = 0; i < 3; ++i) {
        TrackedProcess app;
        app.pid = 300 + i;
        app.uid = ::getuid();
        app.comm = std::string(1, static_cast<char>('A' + i));
        app.executablePath = "/Applications/" + app.comm + ".app/Contents/MacOS/" + app.comm;
        app.residentGB = app.footprintGB = 6.0 - i;
        app.startTime = 9000 + static_cast<std::uint64_t>(i);
        running.push_back(app);
    }
    model.process().setSnapshot(ProcessSnapshot(Date{}, running));
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QApplication::processEvents();
    ConsumerStripe* stripe = grid->stripe();
    ASSERT_EQ(stripe->shownTiles().size(), 3u);
    QWidget* below = grid->page()->below();
    const auto send = [below](QEvent::Type type, QPoint at) {
        // Qt reports a move with no button of its own but with the left one held, and a release
        // with the left button but none held. A drag is recognised only if both fields follow
        // this.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), below->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(below, &event);
    };
    ASSERT_NE(stripe->card("/Applications/A.app"), nullptr);
    // Worked out at each call, since the tile may have moved by the time it is needed, as when
    // arranging starts.
    const auto firstTile = [&] {
        const AppTileCard* card = stripe->card("/Applications/A.app");
        return card->mapTo(below, card->rect().center());
    };
    // From the gap under the board down to the first tile: only it is met.
    const QPoint empty(2, grid->board()->geometry().bottom() + 10);
    send(QEvent::MouseButtonPress, empty);
    // A step of (2, 1) is about 2.2 points long, so it stays under the limit.
    send(QEvent::MouseMove, empty + QPoint(2, 1));
    EXPECT_FALSE(grid->strip().marquee()) << "under 4 points no band starts";
    send(QEvent::MouseMove, firstTile());
    EXPECT_TRUE(grid->strip().marquee());
    EXPECT_EQ(grid->strip().selection().ids, (std::set<std::string>{"/Applications/A.app"}));
    send(QEvent::MouseButtonRelease, firstTile());
    EXPECT_FALSE(grid->strip().marquee());
    // Letting go ends the band but keeps what it selected.
    EXPECT_EQ(grid->strip().selection().ids.size(), 1u);

    // While the board is arranged the same drag draws nothing.
    model.overviewCards().setEditing(true);
    QApplication::processEvents();
    // The gap is measured again because the board may have another height while it is arranged.
    const QPoint gap(2, grid->board()->geometry().bottom() + 10);
    send(QEvent::MouseButtonPress, gap);
    send(QEvent::MouseMove, firstTile());
    EXPECT_FALSE(grid->strip().marquee());
    // The app selected by the first drag is gone as well, so this also shows that the old
    // selection was dropped.
    EXPECT_TRUE(grid->strip().selection().ids.empty());
    send(QEvent::MouseButtonRelease, firstTile());
}

TEST_F(OverviewGridPageTest, LeavingThePageStartsTheBoardsSessionAfresh) {
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    BentoSession session;
    // An entry is put in by hand, so that there is something for hiding the page to clear.
    session.decidedAbsent = {W::iCloud};
    model.overviewCards().setBentoSession(session);
    grid->hide();
    EXPECT_TRUE(model.overviewCards().bentoSession().decidedAbsent.empty());
    EXPECT_TRUE(model.overviewCards().bentoSession().lastDrawn.empty());
}

}  // namespace
}  // namespace overviewGridTest
}  // namespace vantry
