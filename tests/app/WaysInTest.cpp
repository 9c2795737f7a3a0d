// Every page, sheet and panel has a way in on a desktop with no tray, each
// way taken for real through the windows, the menus and the addresses.
#include "DelegateHarness.h"

#include "app/AppURL.h"
#include "app/views/AppMenuBar.h"
#include "app/views/AppWindows.h"
#include "app/views/BuildAwareWindow.h"
#include "app/views/MainWindow.h"
#include "browsers/services/BrowserState.h"
#include "model/AppDefaults.h"
#include "model/FeatureFlag.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/FreeingState.h"
#include "model/services/MemoryState.h"
#include "system/services/VitalsState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewState.h"
#include "overview/views/FreedView.h"
#include "overview/views/FreeingView.h"
#include "overview/views/HealthBreakdownPanel.h"
#include "overview/views/HealthScoreButton.h"
#include "platform/KeyFile.h"
#include "platform/PreferenceDomain.h"
#include "shell/FakeStatusItemHost.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/FreeUpSheet.h"
#include "app/views/OverviewSheets.h"
#include "app/views/PopoverContentView.h"
#include "app/views/PopoverWindow.h"
#include "app/views/SettingsWindow.h"
#include "app/views/SheetHost.h"
#include "app/views/SidebarRow.h"
#include "app/views/StatusItemController.h"
#include "app/views/WaysIn.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace vantry {
namespace waysInTest {
namespace {

using test::DelegateHarness;
using test::FakeStatusItemHost;
using Sheet = SheetHost::Sheet;

// Kept by hand: a new sheet has to be added here before the table test demands an entry for it.
constexpr std::array kAllSheets{Sheet::onboarding,   Sheet::freeUp,     Sheet::batterySaver,  Sheet::memoryRescue,
                                Sheet::about,        Sheet::diskReview, Sheet::overviewSheet, Sheet::transcripts};

// Labels a destination in failure messages. It expects one of the three fields to be set, and
// reads the panel unchecked once page and sheet are ruled out.
std::string nameOf(const Destination& destination) {
    if (destination.page) return "page " + std::string(title(*destination.page));
    if (destination.sheet) return "sheet " + SheetHost::placeholderTitle(*destination.sheet).toStdString();
    return "panel " + std::to_string(static_cast<int>(*destination.panel));
}

// The app's windows on a desktop that runs no tray, the delegate's status
// item made by them as the app makes it.
struct TraylessShell {
    // The windows come first because the harness is given a factory that calls back into them for
    // the status item. Attaching waits for the body, when the delegate the harness owns exists.
    TraylessShell()
        : windows(nullptr,
                  [this] {
                      auto host = std::make_unique<FakeStatusItemHost>(false);
                      // Keeps a plain pointer before ownership leaves with the return, so that a
                      // test can move the tray's anchor or switch the tray on later.
                      tray = host.get();
                      return host;
                  }),
          harness(false, false, [this](VantryAppDelegate& delegate) { return windows.makeStatusItem(delegate); }) {
        windows.attach(*harness.delegate);
    }

    // Null until the main window has been opened, and also if its central widget is of another
    // type, so callers check it or open the window first.
    DesktopDashboardView* dashboard() const {
        return windows.dashboard() ? qobject_cast<DesktopDashboardView*>(windows.dashboard()->centralWidget()) : nullptr;
    }
    AppMenuBar* bar() const { return windows.dashboard() ? qobject_cast<AppMenuBar*>(windows.dashboard()->menuBar()) : nullptr; }
    // Finds a page's entry by its visible text, since that is what the menu offers the user. The
    // window must be open, as the bar is used unchecked; a page without an entry gives null.
    QAction* goItem(DesktopSection section) const {
        for (QMenu* menu : bar()->findChildren<QMenu*>()) {
            if (menu->title() != QStringLiteral("Go")) continue;
            for (QAction* action : menu->actions()) {
                if (action->text() == QString::fromUtf8(title(section).data(), static_cast<qsizetype>(title(section).size())))
                    return action;
            }
        }
        return nullptr;
    }

    // Launched with the main window open: its sheets.
    SheetHost* launchWithMainWindow() {
        // Launching comes before opening, the order the app itself goes through. The sheet host
        // belongs to the dashboard view, so the pointer is good only as long as that window's
        // content stands.
        harness.launch();
        harness.delegate->openWindow(VantryWindow::dashboard);
        return dashboard()->sheets();
    }

    // The declaration order of these three members matters. They are built from top to bottom, so
    // the tray pointer is already null when the factory stores the host in it; declared last, it
    // would be reset to null afterwards. The harness goes first on destruction, while the windows
    // it refers to still exist.
    FakeStatusItemHost* tray = nullptr;
    AppWindows windows;
    DelegateHarness harness;
};

// Every flag on in the app's own domain, off again at the end.
struct AllFlagsOn {
    AllFlagsOn() {
        for (FeatureFlag flag : allCases<FeatureFlag>()) PreferenceDomain::standard()->set(featureFlagKey(flag), true);
    }
    // Empties the whole domain, not just the flags set above, so anything else a test wrote there
    // goes too.
    ~AllFlagsOn() { PreferenceDomain::standard()->removeAll(); }
};

TEST(WaysInTest, TheTableNamesEveryPageSheetAndPanelOnce) {
    std::map<DesktopSection, int> pages;
    std::map<Sheet, int> sheets;
    std::map<AppPanel, int> panels;
    for (const Destination& destination : waysIn()) {
        // Counts the fields that are set: 1 is a proper entry, 0 names nothing, and 2 or 3 would
        // make it unclear what the ways lead to.
        const int named = int(destination.page.has_value()) + int(destination.sheet.has_value()) +
                          int(destination.panel.has_value());
        EXPECT_EQ(named, 1) << nameOf(destination);
        if (destination.page) ++pages[*destination.page];
        if (destination.sheet) ++sheets[*destination.sheet];
        if (destination.panel) ++panels[*destination.panel];
        // The check runs in both directions: a menu way must carry a command and no other kind
        // may, and the same holds for addresses and routes. The test that takes the ways relies on
        // it when it reads these fields without looking.
        for (const WayIn& way : destination.ways) {
            EXPECT_EQ(way.kind == WayIn::Kind::menu, way.command.has_value()) << nameOf(destination);
            EXPECT_EQ(way.kind == WayIn::Kind::address, way.route.has_value()) << nameOf(destination);
        }
    }
    // Indexing the map gives 0 for a page the table lacks, so a missing entry and a double one
    // both fail, with counts of 0 and 2.
    for (DesktopSection section : kAllDesktopSections) EXPECT_EQ(pages[section], 1) << title(section);
    for (Sheet sheet : kAllSheets) EXPECT_EQ(sheets[sheet], 1) << SheetHost::placeholderTitle(sheet).toStdString();
    for (AppPanel panel : kAllAppPanels) EXPECT_EQ(panels[panel], 1) << static_cast<int>(panel);
}

TEST(WaysInTest, WithNoTrayEveryDestinationHasAWayInAndEveryWayWorks) {
    // Must stand before the shell, so that the flags are in place when the launch reads them and
    // are cleared only after the shell is gone.
    AllFlagsOn flags;
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    TraylessShell shell;
    shell.harness.launch();
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    DesktopDashboardView* dashboard = shell.dashboard();
    ASSERT_TRUE(dashboard && shell.bar());
    ASSERT_FALSE(shell.windows.statusItemAvailable());
    // Confirms that the flags reached the model. With one of them off its page could be hidden,
    // and the loop below would fail for a reason that has nothing to do with the way in.
    ASSERT_EQ(shell.harness.model().settings().features().size(), allCases<FeatureFlag>().size());
    VantryModel& model = shell.harness.model();
    // The menu's free-up runs on the reading it judges; the recorded call
    // starts the flow the way the real one does.
    Snapshot reading;
    reading.totalGB = 16;
    reading.safeReclaimGB = 1.2;
    reading.safeReclaimPids = {4242};
    model.memory().setSnapshot(reading);
    // Stands in for a forced memory refresh by stamping the same reading with the current time and
    // publishing it again, which makes it fresh. Unforced refreshes leave the snapshot as it was.
    shell.harness.calls->onRefreshMemory = [&](bool force) {
        if (!force) return;
        reading.timestamp = std::chrono::system_clock::now();
        model.memory().setSnapshot(reading);
    };

    // The status panel's health score stands once vitals are sampled.
    VitalsHistory sampled;
    sampled.health = {0.82};
    model.vitals().setHistory(sampled);
    // Looks the button up anew on each call, because the popover and its content may not exist
    // before the panel opens. Null means not there yet, which lets the callers poll it.
    const auto healthButton = [&]() -> HealthScoreButton* {
        QWidget* content = shell.windows.statusItem()->popover() ? shell.windows.statusItem()->popover()->content() : nullptr;
        return content ? content->findChild<HealthScoreButton*>() : nullptr;
    };

    // Tells whether a destination is on screen, and is polled until it says yes. It is not a pure
    // query: for the free-up sheet it also carries the flow one step forward.
    const auto shown = [&](const Destination& destination) {
        if (destination.page) return dashboard->shownSection() == *destination.page;
        if (destination.sheet) {
            // The harness records the free-up call without running it, so the phase change the
            // real call would bring is made here. Asking for the overview phase first limits this
            // to one step, however often the wait polls.
            if (*destination.sheet == Sheet::freeUp && shell.harness.calls->count("memory.freeUpMemory") > 0 &&
                model.phase() == Phase::overview) {
                model.setPhase(Phase::freeing);
            }
            return dashboard->sheets()->current() == *destination.sheet;
        }
        switch (*destination.panel) {
            case AppPanel::statusPanel: return shell.windows.statusItem()->isPopoverShown();
            case AppPanel::settings: return shell.windows.settings() && shell.windows.settings()->isVisible();
            case AppPanel::buildAware: return shell.windows.buildAware() && shell.windows.buildAware()->isVisible();
            // There is no lookup for this panel, so a way to it that the loop did take would time
            // out and fail.
            case AppPanel::departureNotice: return false;
            case AppPanel::healthBreakdown: {
                HealthScoreButton* button = healthButton();
                return button && button->breakdown() && button->breakdown()->isVisible();
            }
        }
        return false;
    };
    // Returns the shell to a closed, quiet state between ways, so that a destination left open by
    // one way cannot count as reached by the next.
    const auto putBack = [&] {
        shell.windows.statusItem()->closePopover();
        if (shell.windows.settings()) shell.windows.settings()->hide();
        if (shell.windows.buildAware()) shell.windows.buildAware()->hide();
        // Has to come before the sheets are dismissed. The free-up sheet refuses dismissal while
        // the phase is freeing, so the loop that follows would never end.
        if (model.phase() != Phase::overview) model.setPhase(Phase::overview);
        while (dashboard->sheets()->current()) dashboard->sheets()->dismissCurrent();
        model.navigate(DesktopSection::dashboard);
        // A free-up call left in the log would make shown() raise the sheet by itself, and a later
        // menu way would pass without having done anything.
        shell.harness.callLog.clear();
    };

    // Counts the ways really taken, so that the test cannot pass by skipping most of them; the
    // bound at the end checks it.
    int taken = 0;
    for (const Destination& destination : waysIn()) {
        const auto ways = traylessWays(destination);
        EXPECT_FALSE(ways.empty()) << nameOf(destination) << " has no way in without a tray";
        for (const WayIn& way : ways) {
            // A way with a non-empty where is passed over, with two exceptions that this test can
            // set up: the menu's free-up, thanks to the reading above, and a control inside the
            // status panel, which is opened first.
            if (!way.where.empty() && !(way.kind == WayIn::Kind::menu && destination.sheet == Sheet::freeUp) &&
                way.kind != WayIn::Kind::panelControl)
                continue;
            // A page is reached from another one.
            if (destination.page) {
                // The start page must differ from the target, or the check would hold before the
                // way was taken. The dashboard is therefore reached from system, and the other
                // pages from the dashboard.
                model.navigate(*destination.page == DesktopSection::dashboard ? DesktopSection::system
                                                                              : DesktopSection::dashboard);
                ASSERT_FALSE(shown(destination)) << nameOf(destination);
            }
            bool driven = true;
            switch (way.kind) {
                case WayIn::Kind::sidebar: {
                    SidebarRow* row = dashboard->sidebar()->row(*destination.page);
                    ASSERT_TRUE(row) << nameOf(destination);
                    row->click();
                    break;
                }
                case WayIn::Kind::goMenu: {
                    QAction* item = shell.goItem(*destination.page);
                    ASSERT_TRUE(item) << nameOf(destination);
                    item->trigger();
                    break;
                }
                case WayIn::Kind::menu: {
                    QAction* action = shell.bar()->action(*way.command);
                    ASSERT_TRUE(action) << nameOf(destination);
                    // Triggering a disabled action does nothing in Qt, so without this check a
                    // greyed-out item would show up only as a timeout.
                    ASSERT_TRUE(action->isEnabled()) << nameOf(destination);
                    action->trigger();
                    break;
                }
                case WayIn::Kind::address:
                    // Builds the address from the route and hands it to the delegate, so writing
                    // and reading an address are tested together.
                    shell.harness.delegate->handleURL(AppURL::address(*way.route));
                    break;
                case WayIn::Kind::settingsButton: dashboard->sidebar()->settingsButton()->click(); break;
                case WayIn::Kind::panelControl: {
                    // The control lives in the panel, so the panel is opened through the menu and
                    // the button awaited before a mouse click is sent to it.
                    shell.bar()->action(MenuCommand::statusPanel)->trigger();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return healthButton() && healthButton()->isVisible(); }, 5'000))
                        << nameOf(destination);
                    QTest::mouseClick(healthButton(), Qt::LeftButton);
                    break;
                }
                default: driven = false; break;
            }
            if (!driven) continue;
            ++taken;
            // Some ways finish only in the event loop, hence the wait. A failure here does not end
            // the test, so one run can report several broken ways.
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown(destination); }, 5'000))
                << nameOf(destination) << " through way " << static_cast<int>(way.kind);
            putBack();
        }
    }
    // Two ways for each page but the conversation, and the menus and addresses besides.
    EXPECT_GE(taken, 2 * static_cast<int>(kAllDesktopSections.size() - 1) + 7);
}

TEST(WaysInTest, TheStatusPanelOpensAtTheTopRightFromTheMenuAndTheDesktopAction) {
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    TraylessShell shell;
    shell.harness.launch();
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    ASSERT_TRUE(shell.bar());
    StatusItemController* item = shell.windows.statusItem();
    ASSERT_TRUE(item);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    // The desktop entry carries the action and its address.
    const auto entry = readKeyFile(std::string(VANTRY_TEST_DATA_DIR) + "/../../packaging/com.dunmarrow.vantry.desktop");
    ASSERT_TRUE(entry);
    // The semicolon ends an item in a desktop file's list, so the search wants the complete entry
    // and not a longer name that starts the same way.
    EXPECT_NE(entry->at("Desktop Entry").at("Actions").find("status-panel;"), std::string::npos);
    EXPECT_EQ(entry->at("Desktop Action status-panel").at("Name"), "Status Panel");
    EXPECT_EQ(entry->at("Desktop Action status-panel").at("Exec"), "vantry " + std::string(AppURL::kPanel));

    struct Case {
        const char* way;
        std::function<void()> open;
    };
    const std::vector<Case> cases{
        {"Window \u25b8 Status Panel", [&] { shell.bar()->action(MenuCommand::statusPanel)->trigger(); }},
        {"the desktop action", [&] { shell.harness.delegate->handleURL(AppURL::kPanel); }},
    };
    for (const auto& c : cases) {
        // Each way starts from a closed panel; otherwise the second would find the first one's
        // panel and prove nothing.
        item->closePopover();
        ASSERT_FALSE(item->isPopoverShown()) << c.way;
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->isPopoverShown(); }, 5'000)) << c.way;
        const QRect placed = item->popover()->geometry();
        // QRect::right() is left + width - 1, so 1919 for a 1920 wide area that starts at 0. Both
        // sides use it, so the margin compares exactly.
        EXPECT_EQ(placed.right(), screen.right() - PopoverWindow::kScreenMargin) << c.way;
        EXPECT_EQ(placed.top(), screen.top() + PopoverWindow::kScreenMargin) << c.way;
        EXPECT_TRUE(shell.harness.model().popoverVisible) << c.way;
    }

    // Its cards read what the main board reads, the states above the
    // overview included: the browsers the last scan found.
    QWidget* content = item->popover()->content();
    ASSERT_TRUE(content);
    auto* board = content->findChild<OverviewBoardState*>();
    ASSERT_TRUE(board);
    // Gives an empty optional when the widget has no slot on the board, so the comparison below is
    // simply false and the end iterator is not read.
    const auto slotOf = [](const OverviewBoardState& state, BentoWidget widget) {
        auto found = std::ranges::find(state.widgetSlots(), widget, &BentoSlot::widget);
        return found == state.widgetSlots().end() ? std::optional<BentoSlot::Kind>() : std::optional(found->kind);
    };
    // Changes the app's own browser state, not the panel's. The slot turns to waiting only if the
    // panel's board is connected to that same state.
    shell.harness.model().browsers().setScanning(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slotOf(*board, BentoWidget::browsers) == BentoSlot::Kind::waiting; }, 5'000));
    item->closePopover();
}

// A tray that leaves while its popover is open: the popover stays until it
// is closed, and the next Status Panel opens at the top right.
TEST(WaysInTest, ATrayLeavingWithThePopoverOpenLeavesTheStatusPanelReachable) {
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    TraylessShell shell;
    shell.harness.launch();
    StatusItemController* item = shell.windows.statusItem();
    ASSERT_TRUE(item);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Places the item near the left edge, far from the top right corner used without a tray, so
    // the two placements can be told apart.
    shell.tray->anchor = QRect(screen.left() + 100, screen.top(), 24, 24);
    shell.tray->setAvailable(true);
    item->showPanel();
    ASSERT_TRUE(item->isPopoverShown());
    // Under the item while the tray says where it is.
    EXPECT_LT(item->popover()->geometry().left(), screen.center().x());
    // The anchor is cleared as well as the availability, since a tray that has left can no longer
    // say where its item was.
    shell.tray->anchor = QRect();
    shell.tray->setAvailable(false);
    EXPECT_TRUE(item->isPopoverShown());
    item->closePopover();
    EXPECT_FALSE(shell.harness.model().popoverVisible);
    shell.harness.delegate->handleURL(AppURL::kPanel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isPopoverShown(); }, 5'000));
    EXPECT_EQ(item->popover()->geometry().right(), screen.right() - PopoverWindow::kScreenMargin);
    item->closePopover();
}

// The status panel is a popup the main window cannot stand above: a sheet
// that comes up over the main window closes it, whichever sheet it is and
// whether the panel asked for it (its This Computer card) or not.
TEST(WaysInTest, ASheetOpensAboveTheStatusPanelByClosingIt) {
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    TraylessShell shell;
    SheetHost* sheets = shell.launchWithMainWindow();
    VantryModel& model = shell.harness.model();
    StatusItemController* item = shell.windows.statusItem();
    ASSERT_TRUE(item);
    struct Case {
        const char* what;
        Sheet sheet;
        std::function<void()> raise;
        std::function<void()> lower;
    };
    const std::vector<Case> cases{
        {"the profile sheet", Sheet::overviewSheet, [&] { openMachineProfileSheet(model); },
         [&] { model.setOverviewSheet(std::nullopt); }},
        {"About", Sheet::about, [&] { model.setShowAbout(true); }, [&] { model.setShowAbout(false); }},
        {"Battery Saver", Sheet::batterySaver, [&] { model.setShowBatterySaver(true); },
         [&] { model.setShowBatterySaver(false); }},
        {"memory rescue", Sheet::memoryRescue, [&] { model.setShowMemoryRescue(true); },
         [&] { model.setShowMemoryRescue(false); }},
        {"the transcripts", Sheet::transcripts, [&] { model.setShowTranscripts(true); },
         [&] { model.setShowTranscripts(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item->showPanel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->isPopoverShown(); }, 5'000));
        c.raise();
        // Checked straight after raise() with no event loop in between, so the sheet must appear
        // and the panel close within the model call itself.
        EXPECT_EQ(sheets->current(), c.sheet);
        EXPECT_FALSE(item->isPopoverShown()) << "the sheet came up under the status panel";
        EXPECT_FALSE(model.popoverVisible);
        c.lower();
        EXPECT_FALSE(sheets->current());
    }
    // The panel's own This Computer card: the sheet, and no panel over it.
    item->showPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isPopoverShown(); }, 5'000));
    ASSERT_TRUE(item->popover()->content());
    auto* content = item->popover()->content()->findChild<PopoverContentView*>();
    // findChild() searches only below the widget, so content that is itself the view has to be
    // caught with a cast.
    if (!content) content = qobject_cast<PopoverContentView*>(item->popover()->content());
    ASSERT_TRUE(content);
    content->openWidget(BentoWidget::thisMac);
    // Lets work the card queued run before the result is checked.
    QApplication::processEvents();
    EXPECT_EQ(sheets->current(), Sheet::overviewSheet);
    EXPECT_FALSE(item->isPopoverShown());
    model.setOverviewSheet(std::nullopt);
}

TEST(WaysInTest, AFreeUpWithNoPopoverShowsOverTheMainWindow) {
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    TraylessShell shell;
    SheetHost* sheets = shell.launchWithMainWindow();
    VantryModel& model = shell.harness.model();

    struct Case {
        const char* what;
        bool popoverOpen;
        std::optional<Sheet> sheet;
    };
    const std::vector<Case> cases{{"no popover open", false, Sheet::freeUp}, {"the popover shows it", true, std::nullopt}};
    for (const auto& c : cases) {
        // The flag is set by hand and no real popover opens. It has to be in place before the
        // phase changes, as that is when the sheet appears or stays away.
        model.popoverVisible = c.popoverOpen;
        model.setPhase(Phase::freeing);
        EXPECT_EQ(sheets->current(), c.sheet) << c.what;
        if (c.sheet) {
            auto* card = qobject_cast<FreeUpSheet*>(sheets->card());
            ASSERT_TRUE(card) << c.what;
            EXPECT_TRUE(qobject_cast<FreeingView*>(card->face())) << c.what;
            // The ring runs to its outcome: Escape and dismissal leave it.
            sheets->dismissCurrent();
            EXPECT_EQ(sheets->current(), Sheet::freeUp) << c.what;
            model.freeing().setFreedTitle(QStringLiteral("Freed 1.2 GB"));
            model.setPhase(Phase::freed);
            ASSERT_EQ(sheets->current(), Sheet::freeUp) << c.what;
            // The card fetched during freeing is used again here: the sheet keeps its card across
            // the phase change and only swaps the face from the ring to the result.
            auto* freed = qobject_cast<FreedView*>(card->face());
            ASSERT_TRUE(freed) << c.what;
            freed->doneButton()->click();
            EXPECT_EQ(model.phase(), Phase::overview) << c.what;
            EXPECT_FALSE(sheets->current()) << c.what;
        } else {
            // With no sheet there is no Done button to press, so the phase is put back directly.
            model.setPhase(Phase::overview);
        }
    }
    model.popoverVisible = false;
}

}  // namespace
}  // namespace waysInTest
}  // namespace vantry
