#include "FakeStatusItemHost.h"

#include "ui/KitTesting.h"

#include "app/DelegateHarness.h"
#include "model/services/SettingsState.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "platform/Log.h"
#include "platform/qt/SystemTrayStatusItemHost.h"
#include "app/services/AutopilotState.h"
#include "app/views/PopoverBoardView.h"
#include "app/views/PopoverContentView.h"
#include "app/views/PopoverWindow.h"
#include "app/views/SheetHost.h"
#include "app/views/StatusItemController.h"
#include "app/views/StatusMenu.h"
#include "ui/views/KitText.h"

#include <QCursor>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace statusItemControllerTest {
namespace {

using Click = StatusItemHost::Click;
using Route = StatusItemController::Route;
using test::DelegateHarness;
using test::FakeStatusItemHost;

struct Item {
    explicit Item(bool trayAvailable = true) {
        auto made = std::make_unique<FakeStatusItemHost>(trayAvailable);
        host = made.get();
        controller = std::make_unique<StatusItemController>(*harness.delegate, std::move(made));
        harness.callLog.clear();
    }
    ~Item() { controller.reset(); }

    void settle() { QApplication::processEvents(); }
    std::size_t logged(const std::string& message) const {
        return static_cast<std::size_t>(std::ranges::count_if(Log::recent(), [&](const LogRecord& record) {
            return record.category == "statusitem" && record.message == message;
        }));
    }

    DelegateHarness harness;
    FakeStatusItemHost* host;
    std::unique_ptr<StatusItemController> controller;
};

TEST(StatusItemController, ClicksRouteToThePopoverOrTheMenu) {
    struct Case {
        Click click;
        Qt::KeyboardModifiers held;
        Route route;
    };
    const std::vector<Case> cases{
        {Click::trigger, Qt::NoModifier, Route::togglePopover},
        {Click::trigger, Qt::ControlModifier, Route::openMenu},
        {Click::trigger, Qt::ShiftModifier, Route::togglePopover},
        {Click::context, Qt::NoModifier, Route::openMenu},
        {Click::doubleClick, Qt::NoModifier, Route::ignore},
        {Click::middle, Qt::NoModifier, Route::togglePopover},
        {Click::unknown, Qt::NoModifier, Route::togglePopover},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusItemController::route(c.click, c.held), c.route);

    Item item;
    item.host->click(Click::trigger);
    EXPECT_TRUE(item.controller->isPopoverShown());
    EXPECT_TRUE(item.harness.model().popoverVisible);
    EXPECT_EQ(item.harness.calls->count("memory.refresh"), 1u);
    EXPECT_EQ(item.harness.calls->count("monitoring.scanProcesses(userInitiated)"), 1u);
    // A double click's first click already toggled; the double click itself does nothing.
    item.host->click(Click::doubleClick);
    EXPECT_TRUE(item.controller->isPopoverShown());

    // A right click while the popover is shown closes it and opens the menu.
    item.host->click(Click::context);
    EXPECT_FALSE(item.controller->isPopoverShown());
    EXPECT_FALSE(item.harness.model().popoverVisible);
    EXPECT_EQ(item.harness.calls->count("memory.refresh(force)"), 1u);
    EXPECT_EQ(item.host->popUps, 0);  // the tray pops its menu up by itself

    // Control with the main button opens the menu, not the popover.
    item.host->click(Click::trigger, Qt::ControlModifier);
    EXPECT_EQ(item.host->popUps, 1);
    EXPECT_FALSE(item.controller->isPopoverShown());
    EXPECT_EQ(item.harness.calls->count("memory.refresh(force)"), 2u);

    // After the menu, a left click opens the popover again; a click without
    // a known kind toggles it.
    item.host->click(Click::trigger);
    EXPECT_TRUE(item.controller->isPopoverShown());
    item.host->click(Click::unknown);
    EXPECT_FALSE(item.controller->isPopoverShown());
    EXPECT_GE(item.logged("togglePopover (isShown: true)"), 1u);
    EXPECT_GE(item.logged("show() completed (isShown: true)"), 1u);
}

// While the popover shows, a popup takes every press on the screen, the
// tray's icon too: a press on the item is routed there as the tray would
// have routed it. The item is where the tray says, else within an icon's
// box around the click that opened the popover.
TEST(StatusItemController, APressOnTheItemWhileThePopoverShowsIsRoutedAsTheTrayWould) {
    const QRect tray(500, 0, 24, 24);
    const QPoint opened(300, 200);
    struct Case {
        const char* what;
        QRect anchor;  // where the tray says the item is; empty: it does not say
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers held;
        bool menu;
    };
    const std::vector<Case> cases{
        {"a right click on the item", tray, {510, 12}, Qt::RightButton, Qt::NoModifier, true},
        {"Control with the main button on the item", tray, {503, 3}, Qt::LeftButton, Qt::ControlModifier, true},
        {"a left click on the item", tray, {510, 12}, Qt::LeftButton, Qt::NoModifier, false},
        {"a middle click on the item", tray, {510, 12}, Qt::MiddleButton, Qt::NoModifier, false},
        {"a right click beside the item", tray, {530, 12}, Qt::RightButton, Qt::NoModifier, false},
        {"a right click where the popover was opened", {}, {312, 190}, Qt::RightButton, Qt::NoModifier, true},
        {"a Ctrl-click where the popover was opened", {}, {288, 186}, Qt::LeftButton, Qt::ControlModifier, true},
        {"a right click away from it", {}, {340, 200}, Qt::RightButton, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        Item item;
        item.host->anchor = c.anchor;
        QCursor::setPos(opened);
        item.host->click(Click::trigger);
        ASSERT_TRUE(item.controller->isPopoverShown()) << c.what;
        QWidget* popover = item.controller->popover();
        ASSERT_FALSE(popover->geometry().contains(c.at)) << c.what;
        QTest::mousePress(popover, c.button, c.held, popover->mapFromGlobal(c.at));
        item.settle();
        EXPECT_FALSE(item.controller->isPopoverShown()) << c.what << " left the popover open";
        EXPECT_EQ(item.host->popUps, c.menu ? 1 : 0) << c.what;
        EXPECT_EQ(item.harness.calls->count("memory.refresh(force)"), c.menu ? 1u : 0u) << c.what;
    }
}

TEST(StatusItemController, ThePopoversContentIsMadeAtEveryShowAndGoesAtClose) {
    Item item;
    item.controller->showPopoverAt(QPoint(400, 10));
    ASSERT_TRUE(item.controller->popover()->content());
    QPointer<QWidget> first = item.controller->popover()->content();
    EXPECT_EQ(first->objectName(), "popoverRoot");
    // The board face: the top bar names this computer, the rail and the board follow.
    auto* content = first->findChild<PopoverContentView*>();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->face(), Phase::overview);
    auto* title = first->findChild<KitText*>("popoverTitle");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->text().isEmpty());
    item.settle();
    EXPECT_TRUE(title->isVisible() && content->board() && content->board()->isVisible());
    EXPECT_EQ(item.controller->popover()->width(), PopoverWindow::kWidth);
    item.controller->closePopover();
    EXPECT_FALSE(item.harness.model().popoverVisible);
    item.settle();
    EXPECT_TRUE(first.isNull());
    item.controller->showPopoverAt(QPoint(400, 10));
    EXPECT_TRUE(item.controller->popover()->content());
    EXPECT_TRUE(item.harness.model().popoverVisible);
    // Escape closes it too.
    QTest::keyClick(item.controller->popover(), Qt::Key_Escape);
    EXPECT_FALSE(item.controller->isPopoverShown());
    EXPECT_FALSE(item.harness.model().popoverVisible);
}

// Nothing in the popover starts a free-up (the menus and the desktop action
// do, and the tray's menu closes the popover first): a popover opened from
// the item while a run goes on shows its ring, stays open on Escape while
// freeing, then shows the outcome, and still does when opened again later.
TEST(StatusItemController, APopoverOpenedFromTheItemDuringAFreeUpShowsItsScreens) {
    Item item;
    // The main window's sheets: the free-up's screens while no popover shows.
    item.harness.model().setNeedsOnboarding(false);
    QWidget window;
    window.resize(900, 700);
    SheetHost sheets(item.harness.model(), &window);
    const auto face = [&]() -> std::optional<Phase> {
        QWidget* root = item.controller->popover()->content();
        auto* content = root ? root->findChild<PopoverContentView*>() : nullptr;
        if (!content) return std::nullopt;
        return content->face();
    };
    item.harness.model().setPhase(Phase::freeing);
    EXPECT_EQ(sheets.current(), SheetHost::Sheet::freeUp);
    item.host->click(Click::trigger);
    ASSERT_TRUE(item.controller->isPopoverShown());
    EXPECT_EQ(face(), Phase::freeing);
    QTest::keyClick(item.controller->popover()->content()->findChild<PopoverContentView*>(), Qt::Key_Escape);
    EXPECT_TRUE(item.controller->isPopoverShown());
    item.harness.model().setPhase(Phase::freed);
    item.settle();
    EXPECT_EQ(face(), Phase::freed);
    EXPECT_EQ(sheets.current(), std::nullopt);  // the popover shows the outcome
    QTest::keyClick(item.controller->popover()->content()->findChild<PopoverContentView*>(), Qt::Key_Escape);
    EXPECT_FALSE(item.controller->isPopoverShown());
    item.settle();
    // Closed with the outcome unread: the main window shows it.
    EXPECT_EQ(sheets.current(), SheetHost::Sheet::freeUp);
    item.host->click(Click::trigger);
    ASSERT_TRUE(item.controller->isPopoverShown());
    EXPECT_EQ(face(), Phase::freed);
    item.harness.model().setPhase(Phase::overview);
    item.settle();
    EXPECT_EQ(face(), Phase::overview);
    EXPECT_EQ(sheets.current(), std::nullopt);
}

TEST(StatusItemController, ThePopoverHangsBelowOrAboveItsAnchorInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(372, 372);
    // Upper half: below the anchor, centred on it.
    EXPECT_EQ(PopoverWindow::placement(QRect(1000, 0, 24, 24), size, screen), QRect(QPoint(825, 28), size));
    // Lower half (a bottom panel): above it.
    EXPECT_EQ(PopoverWindow::placement(QRect(1000, 1056, 24, 24), size, screen).bottom(), 1056 - 4 - 1);
    // At the right edge: kept 8 inside.
    EXPECT_EQ(PopoverWindow::placement(QRect(1910, 0, 10, 24), size, screen).right(), 1920 - 8 - 1);
    EXPECT_EQ(PopoverWindow::placement(QRect(0, 0, 10, 24), size, screen).left(), 8);
}

TEST(StatusItemController, TheFaceAndTooltipFollowTheStates) {
    Item item;
    EXPECT_GE(item.host->iconsSet, 1);
    EXPECT_FALSE(item.host->icon.isNull());
    EXPECT_EQ(item.host->toolTip, "Vantry: flowing freely");
    const int before = item.host->iconsSet;

    item.harness.model().process().setOrphans({OrphanedProcess{.pid = 10}, OrphanedProcess{.pid = 11}});
    item.harness.model().setPhase(Phase::freeing);
    item.settle();
    EXPECT_EQ(item.host->toolTip, "Vantry: plunging — freeing space · 2 agent orphans");
    EXPECT_EQ(item.host->iconsSet, before + 1);  // one redraw for both changes

    item.harness.model().setPhase(Phase::overview);
    auto autopilot = item.harness.model().autopilot().values();
    autopilot.enabled = false;
    item.harness.model().autopilot().setValues(autopilot);
    item.harness.model().process().setOrphans({});
    item.settle();
    EXPECT_EQ(item.host->toolTip, "Vantry: paused — Autopilot snoozed");

    // A change the face does not show sends the tray nothing new.
    const int icons = item.host->iconsSet;
    item.harness.model().memory().setSnapshot(Snapshot{.freeGB = 9});
    item.settle();
    EXPECT_EQ(item.host->iconsSet, icons);

    // The metrics display writes its line into the tooltip.
    auto settings = item.harness.model().settings().values();
    settings.menuBarDisplay = MenuBarDisplay::metrics;
    item.harness.model().settings().setValues(settings);
    Snapshot reading;
    reading.freeGB = 4;
    item.harness.model().memory().setSnapshot(reading);
    item.settle();
    EXPECT_TRUE(item.host->toolTip.startsWith("Vantry: paused — Autopilot snoozed\nCPU \u2014 \u00b7 "));
}

TEST(StatusItemController, AMemoryReadingRetitlesItsEntryWithoutRebuildingTheMenu) {
    Item item;
    item.settle();
    const QList<QAction*> built = item.controller->menu()->actions();
    ASSERT_NE(StatusMenu::memoryEntry(*item.controller->menu()), nullptr);
    EXPECT_FALSE(StatusMenu::memoryEntry(*item.controller->menu())->isEnabled());

    Snapshot reading;
    reading.safeReclaimGB = 2.2;
    reading.safeReclaimPids = {41, 42};
    item.harness.model().memory().setSnapshot(reading);
    item.settle();
    QAction* memory = StatusMenu::memoryEntry(*item.controller->menu());
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->text(), "Free Up Memory · 2.2 GB");
    EXPECT_TRUE(memory->isEnabled());
    EXPECT_EQ(item.controller->menu()->actions(), built) << "the same entries, not a new menu";

    // A change the entries do show still rebuilds them.
    auto features = item.harness.model().settings().features();
    if (!features.erase(FeatureFlag::network)) features.insert(FeatureFlag::network);
    item.harness.model().settings().setFeatures(features);
    item.settle();
    EXPECT_NE(item.controller->menu()->actions(), built);
}

TEST(StatusItemController, OrphansPutARedDotOnTheGlyph) {
    test::ensureApp();
    const QImage calm = StatusItemController::faceImage(MenuState::flowing, 0, 32, GlyphInk::dark);
    const QImage marked = StatusItemController::faceImage(MenuState::flowing, 3, 32, GlyphInk::dark);
    const QColor corner = marked.pixelColor(31 - 5, 5);
    EXPECT_GT(corner.red(), 150);
    EXPECT_LT(corner.green(), 120);
    EXPECT_NE(calm.pixelColor(31 - 5, 5), corner);
    EXPECT_EQ(marked.text("Description"), "Vantry: flowing freely · 3 agent orphans");
}

// The glyph's ink is chosen for the panel it sits on, never for the app's
// own scheme: where the tray names its ink that wins, else the desktop
// palette's window colour decides.
TEST(StatusItemController, TheGlyphInkReadsOnThePanel) {
    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(42, 42, 46));
    const struct {
        std::optional<QColor> trayInk;
        const QPalette* desktop;
        GlyphInk ink;
    } cases[] = {
        {std::nullopt, &light, GlyphInk::dark},
        {std::nullopt, &dark, GlyphInk::light},
        {QColor(250, 250, 250), &light, GlyphInk::light},  // a dark panel on a light desktop says light ink
        {QColor(20, 20, 20), &dark, GlyphInk::dark},
        {QColor(), &dark, GlyphInk::light},                // an unreadable colour says nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusItemController::glyphInk(c.trayInk, *c.desktop), c.ink)
            << (c.trayInk ? c.trayInk->name().toStdString() : "none");
    }

    // A dark app on a light panel keeps dark ink; a tray that asks for light
    // ink gets it as soon as it comes.
    test::ScopedAppOverrides darkApp({.colorScheme = ColorScheme::dark});
    Item item(false);
    const bool lightDesktop = QGuiApplication::palette().color(QPalette::Window).lightness() >= 128;
    EXPECT_EQ(item.controller->ink(), lightDesktop ? GlyphInk::dark : GlyphInk::light);
    item.host->ink = QColor(255, 255, 255);
    item.host->setAvailable(true);
    EXPECT_EQ(item.controller->ink(), GlyphInk::light);
    const QImage shown = item.host->icon.pixmap(32, 32).toImage();
    const QImage lightFace = StatusItemController::faceImage(MenuState::flowing, 0, 32, GlyphInk::light);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), lightFace.convertToFormat(QImage::Format_ARGB32));
}

TEST(StatusItemController, WithoutATrayTheItemIsAbsentUntilAHostComes) {
    Log::clearRecent();
    Item item(false);
    EXPECT_FALSE(item.controller->isAvailable());
    EXPECT_EQ(item.logged("no system tray host — the status item is absent"), 1u);
    item.settle();
    item.harness.model().setPhase(Phase::freeing);
    item.settle();
    EXPECT_EQ(item.logged("no system tray host — the status item is absent"), 1u);
    // The popover still opens, at a point.
    item.controller->showPopoverAt(QPoint(200, 200));
    EXPECT_TRUE(item.controller->isPopoverShown());
    item.controller->closePopover();

    const int before = item.host->iconsSet;
    item.host->setAvailable(true);
    EXPECT_TRUE(item.controller->isAvailable());
    EXPECT_EQ(item.host->iconsSet, before + 1);
    EXPECT_EQ(item.host->menu, item.controller->menu());
    EXPECT_EQ(item.host->toolTip, "Vantry: plunging — freeing space");
}

TEST(SystemTrayStatusItemHost, TheOffscreenPlatformHasNoTray) {
    test::ensureApp();
    SystemTrayStatusItemHost host;
    EXPECT_FALSE(host.available());
    // What the item hands it is kept without a tray to show it in.
    host.setIcon(QIcon(QPixmap::fromImage(StatusItemController::faceImage(MenuState::flowing, 0, 22, GlyphInk::dark))));
    host.setToolTip("Vantry: flowing freely");
    QMenu menu;
    host.setMenu(&menu);
    EXPECT_TRUE(host.anchorRect().isEmpty());
}

// Qt's own X11 tray is its fallback wherever no StatusNotifier host runs:
// asked for on Wayland, it connects to a signal only X11's platform has.
TEST(SystemTrayStatusItemHost, AnIconIsAskedForOnlyWhereThePlatformCanShowOne) {
    const struct {
        const char* platform;
        bool trayAvailable;
        bool asks;
    } cases[] = {
        {"offscreen", false, false}, {"offscreen", true, false}, {"minimal", true, false},
        {"xcb", false, true},        {"xcb", true, true},        {"wayland", false, false},
        {"wayland", true, true},     {"wayland-egl", false, false}, {"eglfs", false, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(SystemTrayStatusItemHost::asksForIcon(QString::fromLatin1(each.platform), each.trayAvailable), each.asks)
            << each.platform << (each.trayAvailable ? " with a tray" : " without a tray");
}

}  // namespace
}  // namespace statusItemControllerTest
}  // namespace vantry
