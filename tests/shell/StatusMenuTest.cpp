#include "FakeStatusItemHost.h"

#include "app/DelegateHarness.h"
#include "devices/services/DevicesState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "model/services/MemoryState.h"
#include "app/views/StatusItemController.h"
#include "app/views/StatusMenu.h"
#include "ui/ValueFormatting.h"

#include <QMenu>

#include <QPointer>

#include <gtest/gtest.h>

namespace vantry {
namespace statusMenuTest {
namespace {

using test::DelegateHarness;

QStringList titles(const QMenu& menu) {
    QStringList shown;
    for (QAction* action : menu.actions()) shown << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return shown;
}

QAction* named(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
    }
    return nullptr;
}

struct Menu {
    Menu() {
        harness.attachWindows();
        StatusMenu::build(*harness.delegate, menu);
    }
    void rebuild() { StatusMenu::build(*harness.delegate, menu); }
    QMenu* submenu(const QString& title) const {
        QAction* parent = named(menu, title);
        return parent ? parent->menu() : nullptr;
    }
    void setReading(double gigabytes, std::vector<int> pids) {
        Snapshot reading;
        reading.safeReclaimGB = gigabytes;
        reading.safeReclaimPids = std::move(pids);
        harness.model().memory().setSnapshot(reading);
    }

    DelegateHarness harness;
    QMenu menu;
};

TEST(StatusMenu, EntriesInOrderWithTheirKeys) {
    Menu m;
    const QStringList expected{
        "Open Vantry", "—",        "Overview",   "Clean",           "Explore",         "Installed",
        "Updates",     "Opens at login", "Leftovers",  "Profiles",   "Extensions",      "Checkup",
        "Running now", "Devices",  "System",     "Tools",           "—",               "Free Up Memory",
        "Scan Disk",   "Keep Awake", "Eject", "—",          "Settings…",       "About Vantry",
        "Check for Updates…", "—", "Quit Vantry"};
    EXPECT_EQ(titles(m.menu), expected);
    auto keys = [&](const QString& title) {
        return named(m.menu, title)->shortcut().toString(QKeySequence::PortableText);
    };
    EXPECT_EQ(keys("Open Vantry"), "Ctrl+0");
    EXPECT_EQ(keys("Overview"), "Ctrl+1");
    EXPECT_EQ(keys("Extensions"), "Ctrl+9");
    EXPECT_EQ(keys("Checkup"), "");
    EXPECT_EQ(keys("Tools"), "");
    EXPECT_EQ(keys("Free Up Memory"), "Ctrl+Shift+F");
    EXPECT_EQ(keys("Scan Disk"), "Ctrl+Shift+D");
    EXPECT_EQ(keys("Settings…"), "Ctrl+,");
    EXPECT_EQ(keys("Quit Vantry"), "Ctrl+Q");
    EXPECT_EQ(keys("About Vantry"), "");
    EXPECT_FALSE(named(m.menu, "Overview")->icon().isNull());

    // More pages shift the numbering: keys follow the position.
    m.harness.model().settings().setFeatures({FeatureFlag::developer, FeatureFlag::network});
    m.rebuild();
    EXPECT_EQ(named(m.menu, "Network"), m.menu.actions()[13]);
    EXPECT_EQ(keys("Developer"), "");
    EXPECT_EQ(keys("Extensions"), "Ctrl+9");
}

TEST(StatusMenu, TheMemoryEntryOffersOnlyWhatCanBeFreedSafely) {
    Menu m;
    m.setReading(0.1, {42});
    m.rebuild();
    QAction* entry = StatusMenu::memoryEntry(m.menu);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(entry->text(), "Free Up Memory · " + QString::fromStdString(formatSizeGB(0.1)));
    EXPECT_NE(formatSizeGB(0.1).find('0'), std::string::npos);  // reads as 0 GB
    m.setReading(0.09, {42});
    m.rebuild();
    EXPECT_FALSE(StatusMenu::memoryEntry(m.menu)->isEnabled());
    EXPECT_EQ(StatusMenu::memoryEntry(m.menu)->text(), "Free Up Memory");
    m.setReading(6, {});
    m.rebuild();
    EXPECT_FALSE(StatusMenu::memoryEntry(m.menu)->isEnabled());

    m.setReading(6, {42});
    m.rebuild();
    StatusMenu::memoryEntry(m.menu)->trigger();
    EXPECT_EQ(m.harness.application.count("window dashboard"), 1u);
    EXPECT_EQ(m.harness.calls->count("memory.freeUpMemory"), 1u);
}

TEST(StatusMenu, KeepAwakeShowsTheDurationThatIsOn) {
    Menu m;
    QMenu* awake = m.submenu("Keep Awake");
    ASSERT_TRUE(awake);
    EXPECT_EQ(titles(*awake), (QStringList{"Until I turn it off", "One hour", "Rest of the day"}));
    EXPECT_FALSE(named(m.menu, "Keep Awake")->isChecked());
    for (QAction* action : awake->actions()) EXPECT_FALSE(action->isChecked());

    QuickToolsState& tools = m.harness.model().quickTools();
    AwakeConfig config;
    config.duration = AwakeDuration::hour;
    tools.setAwakeConfig(config);
    tools.setAwakeEnabled(true);
    m.rebuild();
    awake = m.submenu("Keep Awake");
    EXPECT_TRUE(named(m.menu, "Keep Awake")->isChecked());
    EXPECT_EQ(titles(*awake), (QStringList{"Until I turn it off", "One hour", "Rest of the day", "—", "Turn Off"}));
    EXPECT_TRUE(named(*awake, "One hour")->isChecked());
    EXPECT_FALSE(named(*awake, "Rest of the day")->isChecked());
    // Choosing a duration sets it in the state.
    named(*awake, "Rest of the day")->trigger();
    EXPECT_EQ(tools.awakeConfig().duration, AwakeDuration::restOfDay);
}

TEST(StatusMenu, KeepAwakeChoicesAndTurnOffSwitchItThroughTheActions) {
    DelegateHarness harness;
    QuickToolsState& tools = harness.model().quickTools();
    tools.setAwakeEnabled(true);
    std::vector<bool> switched;
    StatusMenuActions actions;
    actions.setKeepAwake = [&switched](bool on) { switched.push_back(on); };
    QMenu menu;
    StatusMenu::build(harness.model(), actions, menu);
    QMenu* awake = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->menu() && named(*action->menu(), "Turn Off")) awake = action->menu();
    }
    ASSERT_TRUE(awake);
    named(*awake, "One hour")->trigger();
    EXPECT_EQ(tools.awakeConfig().duration, AwakeDuration::hour);
    named(*awake, "Turn Off")->trigger();
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
}

TEST(StatusMenu, EjectListsExternalDrivesWithTheirNamesAsGiven) {
    Menu m;
    EXPECT_EQ(titles(*m.submenu("Eject")), QStringList{"Eject All External Drives"});
    MountedVolume internal{.id = "1", .name = "Data", .ejectable = true, .isInternal = true};
    MountedVolume fixed{.id = "2", .name = "Backup", .ejectable = false};
    MountedVolume stick{.id = "3", .name = "Tom & Jerry", .ejectable = true};
    MountedVolume marked{.id = "4", .name = "<b>Card</b>", .ejectable = true};
    m.harness.model().devices().setVolumes({internal, fixed, stick, marked});
    m.rebuild();
    QMenu* eject = m.submenu("Eject");
    EXPECT_EQ(titles(*eject), (QStringList{"Tom && Jerry", "<b>Card</b>", "—", "Eject All External Drives"}));
    EXPECT_EQ(StatusMenu::entryTitle("R&D"), "R&&D");
}

TEST(StatusMenu, EjectEntriesEjectThroughTheDevicesService) {
    Menu m;
    MountedVolume stick{.id = "/media/a/Stick", .name = "Stick", .path = "/media/a/Stick", .ejectable = true};
    m.harness.model().devices().setVolumes({stick});
    std::vector<std::string> ejected;
    int all = 0;
    StatusMenuActions actions;
    actions.ejectVolume = [&](const MountedVolume& volume) { ejected.push_back(volume.path); };
    actions.ejectAllExternal = [&] { ++all; };
    QMenu menu;
    StatusMenu::build(m.harness.model(), actions, menu);
    QMenu* eject = named(menu, "Eject")->menu();
    named(*eject, "Stick")->trigger();
    named(*eject, "Eject All External Drives")->trigger();
    EXPECT_EQ(ejected, std::vector<std::string>{"/media/a/Stick"});
    EXPECT_EQ(all, 1);
}

TEST(StatusMenu, EntriesActThroughTheDelegate) {
    Menu m;
    // A page entry opens the main window, then shows the page.
    named(m.menu, "Updates")->trigger();
    EXPECT_EQ(m.harness.model().desktopSection(), DesktopSection::updates);
    EXPECT_EQ(m.harness.application.count("window dashboard"), 1u);
    named(m.menu, "Scan Disk")->trigger();
    EXPECT_EQ(m.harness.model().desktopSection(), DesktopSection::disk);
    EXPECT_EQ(m.harness.calls->count("disk.scanCategories"), 1u);
    EXPECT_EQ(m.harness.model().backStack().back(), DesktopSection::updates);
    named(m.menu, "Open Vantry")->trigger();
    EXPECT_EQ(m.harness.application.count("window dashboard"), 3u);
    named(m.menu, "Settings…")->trigger();
    EXPECT_TRUE(m.harness.model().showSettings());
    named(m.menu, "About Vantry")->trigger();
    EXPECT_TRUE(m.harness.model().showAbout());
    named(m.menu, "Check for Updates…")->trigger();
    EXPECT_EQ(m.harness.calls->count("updates.checkForUpdates"), 1u);
    named(m.menu, "Quit Vantry")->trigger();
    EXPECT_EQ(m.harness.application.quits, 1);
}

TEST(StatusMenu, TheItemsMenuFollowsTheStatesItReadsWithoutBeingOpened) {
    DelegateHarness harness;
    auto host = std::make_unique<test::FakeStatusItemHost>();
    test::FakeStatusItemHost* tray = host.get();
    StatusItemController controller(*harness.delegate, std::move(host));
    ASSERT_EQ(tray->menu, controller.menu());
    EXPECT_EQ(StatusMenu::memoryEntry(*controller.menu())->text(), "Free Up Memory");

    Snapshot reading;
    reading.safeReclaimGB = 3.2;
    reading.safeReclaimPids = {9};
    harness.model().memory().setSnapshot(reading);
    QApplication::processEvents();
    QAction* entry = StatusMenu::memoryEntry(*controller.menu());
    EXPECT_EQ(entry->text(), "Free Up Memory · " + QString::fromStdString(formatSizeGB(3.2)));
    EXPECT_TRUE(entry->isEnabled());

    harness.model().settings().setFeatures({FeatureFlag::aiTab});
    QApplication::processEvents();
    EXPECT_TRUE(named(*controller.menu(), "AI"));

    // A drive's free space moves with every scan: the menu stays as built
    // until the drives it lists change.
    auto settle = [] {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    MountedVolume stick{.id = "3", .name = "Stick", .path = "/media/stick", .ejectable = true, .freeBytes = 100};
    harness.model().devices().setVolumes({stick});
    settle();
    QPointer<QAction> built = named(*controller.menu(), "Eject");
    ASSERT_TRUE(built);
    EXPECT_TRUE(named(*built->menu(), "Stick"));
    for (std::int64_t free : {200, 300}) {
        stick.freeBytes = free;
        harness.model().devices().setVolumes({stick});
        settle();
    }
    EXPECT_FALSE(built.isNull()) << "not built again for a figure it does not show";
    stick.name = "Backup Stick";
    harness.model().devices().setVolumes({stick});
    settle();
    EXPECT_TRUE(built.isNull());
    const QAction* renamed = named(*controller.menu(), "Eject");
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(named(*renamed->menu(), "Backup Stick"));
}

}  // namespace
}  // namespace statusMenuTest
}  // namespace vantry
