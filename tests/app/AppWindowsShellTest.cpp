#include "DelegateHarness.h"

#include "app/MenuCommands.h"
#include "app/views/AppMenuBar.h"
#include "docket/views/DocketBand.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoSection.h"
#include "overview/views/WidgetBones.h"
#include "app/views/OverviewGrid.h"
#include "app/views/AppWindows.h"
#include "model/AppDefaults.h"
#include "shell/FakeStatusItemHost.h"
#include "model/services/SettingsState.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/DesktopOnboardingView.h"
#include "ui/views/QuietTextButton.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/SettingsWindow.h"
#include "app/views/StatusMenu.h"
#include "app/views/SectionPlaceholderPage.h"
#include "app/views/SheetHost.h"
#include "app/views/StatusItemController.h"
#include "ui/KitTesting.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace vantry {
namespace appWindowsShellTest {
namespace {

using test::DelegateHarness;
using test::FakeStatusItemHost;

// The app's windows with a tray that a test controls.
struct Shell {
    explicit Shell(bool trayAvailable)
        : windows(nullptr, [this, trayAvailable] {
              auto host = std::make_unique<FakeStatusItemHost>(trayAvailable);
              tray = host.get();
              return host;
          }) {
        windows.attach(*harness.delegate);
        item = windows.makeStatusItem(*harness.delegate);
    }

    DelegateHarness harness;
    AppWindows windows;
    FakeStatusItemHost* tray = nullptr;
    std::unique_ptr<StatusItemControlling> item;
};

TEST(AppWindowsShell, TheDelegateShowsTheMainWindowWithItsPages) {
    Shell shell(true);
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    MainWindow* window = shell.windows.dashboard();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    auto* dashboard = qobject_cast<DesktopDashboardView*>(window->centralWidget());
    ASSERT_TRUE(dashboard);
    // The window opens on the overview: the digest's band over the board.
    auto* overview = qobject_cast<OverviewGrid*>(dashboard->page());
    ASSERT_TRUE(overview);
    EXPECT_TRUE(overview->page());
    // Once the first readings arrive the board draws live cards, not only bones.
    const auto liveCards = [overview] {
        int live = 0;
        for (BentoWidget widget : overview->board()->shown()) {
            BentoCardCell* cell = overview->board()->cell(widget);
            if (cell && cell->findChildren<WidgetBones*>().isEmpty()) ++live;
        }
        return live;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return liveCards() > 0; }, 20000));
    // Its least width, or all a screen narrower than that holds.
    const int room = window->screen()->availableGeometry().width() - window->windowHandle()->frameMargins().left() -
                     window->windowHandle()->frameMargins().right();
    EXPECT_GE(window->minimumSizeHint().width(), std::min(DesktopDashboardView::kMinimumWidth, room));
    // The views find the app's services around them.
    EXPECT_EQ(KitEnvironment::of(dashboard->page()).services->shell, shell.harness.delegate.get());

    // A page chosen from anywhere shows in it.
    shell.harness.model().navigate(DesktopSection::devices);
    EXPECT_EQ(dashboard->shownSection(), DesktopSection::devices);
    // About opens as the window's sheet.
    shell.harness.delegate->openWindow(VantryWindow::about);
    EXPECT_TRUE(shell.harness.model().showAbout());
    EXPECT_TRUE(dashboard->sheets()->current());
}

// The scheme the settings choose reaches the whole window: the menu bar (and
// its menus) and the toasts as well as the pages.
TEST(AppWindowsShell, TheMenuBarFollowsTheSchemeShown) {
    test::ScopedAppOverrides lightDesktop({.colorScheme = ColorScheme::light});
    Shell shell(true);
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    MainWindow* window = shell.windows.dashboard();
    ASSERT_TRUE(window && window->menuBar());
    QMenuBar* bar = window->menuBar();
    auto windowColour = [](const QWidget* widget) { return widget->palette().color(QPalette::Window); };
    const QColor lightFloor = toQColor(paletteColor("surface-floor", ColorScheme::light));
    const QColor darkFloor = toQColor(paletteColor("surface-floor", ColorScheme::dark));
    EXPECT_EQ(windowColour(bar), lightFloor);

    auto settings = shell.harness.model().settings().values();
    settings.appearanceMode = AppearanceMode::dark;
    shell.harness.model().settings().setValues(settings);
    QApplication::processEvents();
    EXPECT_EQ(KitEnvironment::of(bar).colorScheme, ColorScheme::dark);
    EXPECT_EQ(windowColour(bar), darkFloor);
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), toQColor(paletteColor("ink-label", ColorScheme::dark)));
    const QList<QMenu*> menus = bar->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (QMenu* menu : menus) EXPECT_EQ(windowColour(menu), darkFloor) << menu->title().toStdString();

    settings.appearanceMode = AppearanceMode::system;
    shell.harness.model().settings().setValues(settings);
    QApplication::processEvents();
    EXPECT_EQ(windowColour(bar), lightFloor);
}

TEST(AppWindowsShell, WithoutATrayClosingTheLastWindowQuits) {
    Shell shell(false);
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    ASSERT_TRUE(shell.windows.dashboard()->isVisible());
    shell.windows.dashboard()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.harness.application.quits == 1; }, 5000));
}

TEST(AppWindowsShell, WithATrayTheAppStaysWhenItsWindowsClose) {
    Shell shell(true);
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    shell.windows.openWindow("buildAware");
    shell.windows.dashboard()->close();
    QApplication::processEvents();
    shell.windows.buildAware()->close();
    QApplication::processEvents();
    EXPECT_EQ(shell.harness.application.quits, 0);

    // The tray goes away: now the last window closing quits.
    shell.tray->setAvailable(false);
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    shell.windows.dashboard()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.harness.application.quits == 1; }, 5000));
}

// The app's pages are given back once it rests in the tray: only when the
// last window has closed, and never on the way to quitting.
TEST(AppWindowsShell, TheLastWindowClosingToTheTrayIsAnnounced) {
    {
        Shell shell(true);
        QSignalSpy resting(&shell.windows, &AppWindows::restingInStatusItem);
        shell.harness.delegate->openWindow(VantryWindow::dashboard);
        shell.windows.openWindow("buildAware");
        shell.windows.dashboard()->close();
        QApplication::processEvents();
        EXPECT_EQ(resting.count(), 0) << "a window still shows";
        shell.windows.buildAware()->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return resting.count() == 1; }, 5000));
    }
    {
        Shell shell(false);
        QSignalSpy resting(&shell.windows, &AppWindows::restingInStatusItem);
        shell.harness.delegate->openWindow(VantryWindow::dashboard);
        shell.windows.dashboard()->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shell.harness.application.quits == 1; }, 5000));
        EXPECT_EQ(resting.count(), 0) << "without a tray the app quits";
    }
}

// Minimised, the main window draws nothing: its pages are given back too,
// but not while another window of the app still shows, nor on a restore.
TEST(AppWindowsShell, TheMainWindowMinimisedWithNoOtherWindowIsAnnounced) {
    for (bool tray : {true, false}) {
        Shell shell(tray);
        QSignalSpy resting(&shell.windows, &AppWindows::restingMinimized);
        shell.harness.delegate->openWindow(VantryWindow::dashboard);
        shell.windows.openWindow("buildAware");
        shell.windows.dashboard()->showMinimized();
        QApplication::processEvents();
        EXPECT_EQ(resting.count(), 0) << "a window still shows; tray " << tray;
        shell.windows.dashboard()->showNormal();
        shell.windows.buildAware()->close();
        QApplication::processEvents();
        shell.windows.dashboard()->showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return resting.count() == 1; }, 5000)) << "tray " << tray;
        // The window system reports the state again: still one announcement.
        QTest::qWait(100);
        EXPECT_EQ(resting.count(), 1) << "tray " << tray;
        shell.windows.dashboard()->showNormal();
        QTest::qWait(100);
        EXPECT_EQ(resting.count(), 1) << "a restore is not a rest; tray " << tray;
        EXPECT_EQ(shell.harness.application.quits, 0) << "tray " << tray;
    }
}

TEST(AppWindowsShell, MenuBarOnlyNeverHidesTheWindowWithoutATray) {
    {
        Shell shell(false);
        shell.windows.presentAtLaunch(true);
        ASSERT_TRUE(shell.windows.dashboard());
        EXPECT_TRUE(shell.windows.dashboard()->isVisible());
    }
    {
        Shell shell(true);
        shell.windows.presentAtLaunch(true);
        EXPECT_FALSE(shell.windows.dashboard());
        shell.windows.presentAtLaunch(false);
        ASSERT_TRUE(shell.windows.dashboard());
        EXPECT_TRUE(shell.windows.dashboard()->isVisible());
    }
}

TEST(AppWindowsShell, TheLaunchMakesTheStatusItemBeforeTheFirstMemoryReading) {
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    FakeStatusItemHost* tray = nullptr;
    std::size_t callsWhenMade = 0;
    std::vector<std::string>* log = nullptr;
    DelegateHarness harness(false, false, [&](VantryAppDelegate& delegate) -> std::unique_ptr<StatusItemControlling> {
        callsWhenMade = log->size();
        auto host = std::make_unique<FakeStatusItemHost>();
        tray = host.get();
        return std::make_unique<StatusItemController>(delegate, std::move(host));
    });
    log = &harness.callLog;
    harness.launch();
    ASSERT_TRUE(harness.delegate->statusItemController());
    ASSERT_TRUE(tray);
    const std::vector<std::string> before(harness.callLog.begin(), harness.callLog.begin() + callsWhenMade);
    EXPECT_NE(std::ranges::find(before, "energy.refresh"), before.end());
    EXPECT_EQ(std::ranges::find(before, "memory.refresh"), before.end());
    EXPECT_NE(std::ranges::find(harness.callLog, "memory.refresh"), harness.callLog.end());
    EXPECT_EQ(tray->toolTip, "Vantry: flowing freely");
    harness.delegate->willTerminate();
}

// A first start with nothing stored shows the welcome over the main window;
// once it is skipped, the next start (reading the stored file again) does not.
TEST(AppWindowsShell, AFreshStartShowsTheWelcomeAndTheNextStartDoesNot) {
    AppDefaults::store().removeAll();
    {
        Shell shell(true);
        shell.harness.launch();
        MainWindow* window = shell.windows.dashboard();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        auto* sheets = qobject_cast<DesktopDashboardView*>(window->centralWidget())->sheets();
        ASSERT_EQ(sheets->current(), SheetHost::Sheet::onboarding);
        auto* flow = qobject_cast<DesktopOnboardingView*>(sheets->card());
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->page().id(), "message.welcome");
        ASSERT_TRUE(flow->secondaryButton());
        EXPECT_EQ(flow->secondaryButton()->text(), "Skip");
        flow->secondaryButton()->click();
        EXPECT_FALSE(shell.harness.model().needsOnboarding());
        QApplication::processEvents();
        EXPECT_NE(sheets->current(), SheetHost::Sheet::onboarding);
        shell.harness.delegate->willTerminate();
    }
    AppDefaults::store().reloadForTesting();
    {
        Shell shell(true);
        shell.harness.launch();
        EXPECT_FALSE(shell.harness.model().needsOnboarding());
        // The window opens only when asked; nothing of the welcome shows in it.
        shell.harness.delegate->openWindow(VantryWindow::dashboard);
        auto* sheets = qobject_cast<DesktopDashboardView*>(shell.windows.dashboard()->centralWidget())->sheets();
        EXPECT_NE(sheets->current(), SheetHost::Sheet::onboarding);
        shell.harness.delegate->willTerminate();
    }
}

// The main window's exposure stands in for occlusion: exposed again after
// it went from view, it refreshes once.
TEST(AppWindowsShell, TheMainWindowExposedAgainCountsAsUncovered) {
    Shell shell(true);
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    MainWindow* window = shell.windows.dashboard();
    ASSERT_TRUE(window && window->windowHandle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    shell.harness.model().dashboardVisible = false;  // as when covered
    shell.harness.callLog.clear();
    QExposeEvent exposed(QRegion(0, 0, 10, 10));
    QCoreApplication::sendEvent(window->windowHandle(), &exposed);
    QCoreApplication::sendEvent(window->windowHandle(), &exposed);
    EXPECT_TRUE(shell.harness.model().dashboardVisible);
    EXPECT_EQ(shell.harness.callLog,
              (std::vector<std::string>{"memory.refresh", "monitoring.vitalsTick", "monitoring.scanProcesses(utility)",
                                        "devices.scan"}));
}

// The settings window is reached from the menu (Settings… Ctrl+,), the
// sidebar's Settings button and the tray menu, and is one window, raised.
TEST(AppWindowsShell, TheSettingsWindowOpensFromTheMenuTheSidebarAndTheTray) {
    Shell shell(true);
    shell.harness.launch();
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    MainWindow* main = shell.windows.dashboard();
    ASSERT_TRUE(main);
    auto* bar = qobject_cast<AppMenuBar*>(main->menuBar());
    ASSERT_TRUE(bar);
    QAction* settings = bar->action(MenuCommand::settings);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));

    struct Entry {
        const char* what;
        std::function<void()> open;
    };
    auto* dashboard = qobject_cast<DesktopDashboardView*>(main->centralWidget());
    ASSERT_TRUE(dashboard);
    const std::vector<Entry> entries{
        {"the menu", [&] { settings->trigger(); }},
        {"the sidebar", [&] { dashboard->sidebar()->settingsButton()->click(); }},
        {"the tray menu", [&] {
             QMenu menu;
             StatusMenu::build(*shell.harness.delegate, menu);
             for (QAction* action : menu.actions()) {
                 if (action->text().startsWith(QStringLiteral("Settings"))) action->trigger();
             }
         }},
    };
    SettingsWindow* window = nullptr;
    for (const auto& entry : entries) {
        shell.harness.model().setSettingsTab(SettingsTab::privacy);
        if (shell.windows.settings()) shell.windows.settings()->close();
        entry.open();
        ASSERT_TRUE(shell.windows.settings()) << entry.what;
        if (!window) window = shell.windows.settings();
        EXPECT_EQ(shell.windows.settings(), window) << entry.what;  // one window
        EXPECT_TRUE(window->isVisible()) << entry.what;
        EXPECT_EQ(window->tab(), SettingsTab::general) << entry.what;
        EXPECT_TRUE(shell.harness.model().showSettings()) << entry.what;
    }
    // Asked again while open, on another tab: the same window shows that tab.
    shell.harness.delegate->openWindow(VantryWindow::autopilot);
    EXPECT_EQ(window->tab(), SettingsTab::autopilot);
    // The views inside reach the app's services.
    EXPECT_EQ(KitEnvironment::of(window->body()).services->shell, shell.harness.delegate.get());
    window->close();
    EXPECT_FALSE(shell.harness.model().showSettings());
}

// Settings opens over the middle of the main window, held inside the
// screen: a main window at the screen's left draws it to the left edge, one
// at the right to the right edge.
TEST(AppWindowsShell, SettingsOpensCentredOnTheMainWindow) {
    Shell shell(true);
    shell.harness.launch();
    shell.harness.delegate->openWindow(VantryWindow::dashboard);
    MainWindow* main = shell.windows.dashboard();
    ASSERT_TRUE(main);
    const QRect screen = main->screen()->availableGeometry();
    main->setMinimumSize(200, 200);
    main->centralWidget()->setMinimumSize(0, 0);
    for (const bool left : {true, false}) {
        main->setGeometry(left ? screen.left() : screen.right() - 299, screen.top() + 40, 300, 240);
        QApplication::processEvents();
        if (shell.windows.settings()) shell.windows.settings()->close();
        shell.harness.delegate->openWindow(VantryWindow::settings);
        SettingsWindow* settings = shell.windows.settings();
        ASSERT_TRUE(settings);
        const QRect placed = settings->frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << left;
        if (left) EXPECT_EQ(placed.left(), screen.left());
        else EXPECT_EQ(placed.right(), screen.right());
        // Where the screen leaves room, its middle is the main window's.
        if (placed.width() < screen.width()) {
            const int centre = main->frameGeometry().center().x();
            EXPECT_NEAR(placed.center().x(),
                        std::clamp(centre, screen.left() + placed.width() / 2, screen.right() - placed.width() / 2), 1)
                << left;
        }
    }
    shell.windows.settings()->close();
}

// The Theme the user pinned is the scheme Settings opens in, whatever the
// desktop shows: its environment, the palette its stock widgets take and
// the ground it paints. A change of Theme while it is open follows at once.
TEST(AppWindowsShell, SettingsOpensInThePinnedTheme) {
    test::ScopedAppOverrides lightDesktop({.colorScheme = ColorScheme::light});
    const struct {
        AppearanceMode pinned;
        ColorScheme shown;
    } cases[] = {
        {AppearanceMode::dark, ColorScheme::dark},
        {AppearanceMode::light, ColorScheme::light},
        {AppearanceMode::system, ColorScheme::light},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pinned));
        Shell shell(true);
        auto settings = shell.harness.model().settings().values();
        settings.appearanceMode = c.pinned;
        shell.harness.model().settings().setValues(settings);
        shell.harness.delegate->openWindow(VantryWindow::settings);
        SettingsWindow* window = shell.windows.settings();
        ASSERT_TRUE(window);
        QApplication::processEvents();
        EXPECT_EQ(KitEnvironment::of(window->body()).colorScheme, c.shown);
        EXPECT_EQ(window->palette().color(QPalette::Window), toQColor(paletteColor("surface-floor", c.shown)));
        const QImage pixels = window->grab().toImage();
        EXPECT_EQ(pixels.pixelColor(pixels.width() - 3, pixels.height() - 3),
                  toQColor(paletteColor("surface-well", c.shown)));

        // Flipped while it is open.
        settings.appearanceMode = c.shown == ColorScheme::dark ? AppearanceMode::light : AppearanceMode::dark;
        shell.harness.model().settings().setValues(settings);
        QApplication::processEvents();
        const ColorScheme flipped = c.shown == ColorScheme::dark ? ColorScheme::light : ColorScheme::dark;
        EXPECT_EQ(window->palette().color(QPalette::Window), toQColor(paletteColor("surface-floor", flipped)));
        EXPECT_EQ(window->grab().toImage().pixelColor(pixels.width() - 3, pixels.height() - 3),
                  toQColor(paletteColor("surface-well", flipped)));
        window->close();
    }
}

}  // namespace
}  // namespace appWindowsShellTest
}  // namespace vantry
