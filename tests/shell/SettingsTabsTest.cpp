// The Maintenance, Autopilot and Menu Bar tabs of the settings window driven
// as a user would: every control's write into the store (read back from the
// file), the keep list against a real clean service, watched folders from a
// picker and from drops of a real tree, what Autopilot protects, today's
// sweeps, the alerts banner, the quick tools arranger dragged with the mouse
// and a shortcut recorded through the registrar.
#include "FakeShellServices.h"

#include "app/services/LocalizationManager.h"
#include "app/services/VantryModel.h"
#include "clean/CleanLedgerStore.h"
#include "clean/services/CleanService.h"
#include "helper/services/MaintenanceState.h"
#include "model/AppDefaults.h"
#include "model/StoredValues.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "platform/qt/GlobalShortcuts.h"
#include "shell/services/AutopilotState.h"
#include "shell/services/PermissionsServicing.h"
#include "shell/services/PermissionsState.h"
#include "shell/views/AutopilotSettingsTab.h"
#include "shell/views/KeepListSection.h"
#include "shell/views/LearnedPreferencesView.h"
#include "shell/views/MaintenanceSettingsTab.h"
#include "shell/views/MenuBarSettingsTab.h"
#include "shell/views/QuickToolArranger.h"
#include "shell/views/SettingsWindow.h"
#include "shell/views/ShortcutRecorder.h"
#include "shell/views/ToggleSwitch.h"
#include "shell/views/WatchedFoldersSection.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SelectChip.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/ValueStepper.h"

#include <QAccessible>
#include <QDir>
#include <QScrollArea>
#include <QKeySequenceEdit>
#include <QMimeData>
#include <QTest>

#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry {
namespace {

// The permissions service as the Menu Bar tab reaches it.
class RecordingPermissions final : public PermissionsServicing {
public:
    explicit RecordingPermissions(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;
    bool opens = true;
    void ask(PermissionID) override {}
    void recheck(PermissionID) override {}
    void openSettings(PermissionID id) override { calls.push_back("openSettings " + std::string(rawValue(id))); }
    bool canOpenSettings(PermissionID) const override { return opens; }
    bool canAsk(PermissionID) const override { return true; }
    void settleAwaitingGrants() override {}
    void relaunch() override {}
};

struct SettingsTabsTest : ::testing::Test {
    SettingsTabsTest() {
        test::ensureApp();
        AppDefaults::store().removeAll();
        fake.services.permissions = &permissions;
        model.setShell(&fake, &shellLifetime);
        model.loadSettings();
    }

    std::unique_ptr<SettingsWindow> open(SettingsTab tab, MenuBarHost host = {}) {
        localization = std::make_unique<LocalizationManager>(std::vector<std::string>{"en"});
        model.setSettingsTab(tab);
        auto window = std::make_unique<SettingsWindow>(model, localization.get(), [] { return std::vector<std::string>{}; });
        KitEnvironment::setOverrides(window.get(), EnvironmentOverrides{.services = &fake.services});
        window->setMenuBarHost(std::move(host));
        window->present();
        return window;
    }

    template <class Tab>
    Tab* body(SettingsWindow& window) {
        return qobject_cast<Tab*>(window.body());
    }

    StoredSettings reloaded() {
        AppDefaults::store().reloadForTesting();
        return SettingsPersistence::load();
    }
    std::optional<bool> storedBool(const char* key) {
        AppDefaults::store().reloadForTesting();
        auto value = AppDefaults::store().object(key);
        if (!value || !value->asBool()) return std::nullopt;
        return *value->asBool();
    }

    VantryModel model;
    QObject shellLifetime;
    test::FakeShellServices fake;
    RecordingPermissions permissions{fake.calls};
    std::unique_ptr<LocalizationManager> localization;
};

void pickSegment(ModeStrip* strip, int index) {
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(index).center().toPoint());
}

QString texts(const QWidget* root) {
    QStringList all;
    for (auto* text : root->findChildren<KitText*>()) {
        if (text->isVisibleTo(root->window())) all << text->text();
    }
    return all.join('\n');
}

// MARK: - The model's writers

TEST_F(SettingsTabsTest, EveryWriterStoresItsKeyAndTheAlertSwitchesTellTheShell) {
    struct Case {
        const char* key;
        void (VantryModel::*toggle)();
        bool before;
        bool tellsMonitors;
    };
    const std::vector<Case> cases{
        {"vantry.autopilot", &VantryModel::toggleAutopilot, true, true},
        {"vantry.sched.idle", &VantryModel::toggleIdleSchedule, true, false},
        {"vantry.sched.tight", &VantryModel::toggleTightSchedule, true, false},
        {"vantry.pauseBuilds", &VantryModel::togglePauseBuilds, true, false},
        {"vantry.preClear", &VantryModel::togglePreClear, true, false},
        {"vantry.clear.pkg", &VantryModel::toggleClearPackageCaches, true, false},
        {"vantry.clear.build", &VantryModel::toggleClearBuildArtifacts, true, false},
        {"vantry.clear.app", &VantryModel::toggleClearAppCaches, true, false},
        {"vantry.notchAnnouncement", &VantryModel::toggleNotchAnnouncement, true, false},
        {"vantry.backupAlerts", &VantryModel::toggleBackupAlerts, true, true},
        {"vantry.sustainedPressureAlerts", &VantryModel::toggleSustainedPressureAlerts, false, false},
        {"vantry.reclogAlerts", &VantryModel::toggleReclogAlerts, false, false},
        {"vantry.awakeReminders", &VantryModel::toggleAwakeReminders, true, false},
        {"vantry.privacyAlerts", &VantryModel::togglePrivacyAlerts, false, true},
        {"vantry.btLowBattery", &VantryModel::toggleBluetoothLowBatteryAlerts, false, true},
    };
    for (const auto& c : cases) {
        const std::size_t told = fake.count("alertSwitchesChanged");
        (model.*c.toggle)();
        EXPECT_EQ(storedBool(c.key), !c.before) << c.key;
        EXPECT_EQ(fake.count("alertSwitchesChanged"), told + (c.tellsMonitors ? 1 : 0)) << c.key;
    }
    const StoredSettings stored = reloaded();
    EXPECT_FALSE(stored.autopilot.enabled);
    EXPECT_TRUE(stored.settings.bluetoothLowBatteryAlerts);

    // The keep-free steps stop at 4 and 32.
    for (int step = 0; step < 3; ++step) model.lowerKeepFree();
    EXPECT_EQ(model.autopilot().values().keepFreeGB, 4);
    for (int step = 0; step < 20; ++step) model.raiseKeepFree();
    EXPECT_EQ(model.autopilot().values().keepFreeGB, 32);
    EXPECT_EQ(reloaded().autopilot.keepFreeGB, 32);
}

// MARK: - Maintenance

TEST_F(SettingsTabsTest, TheMaintenanceChoicesShowTheirSubtitlesAndAreStoredAtOnce) {
    auto window = open(SettingsTab::maintenance);
    auto* tab = body<MaintenanceSettingsTab>(*window);
    ASSERT_TRUE(tab);
    // Fresh defaults.
    EXPECT_EQ(tab->cacheRemovalPicker()->selected(), 0);
    EXPECT_EQ(tab->cacheRemovalRow()->subtitleText()->text(), "Deletes permanently \u2014 frees the shown space immediately.");
    EXPECT_EQ(tab->appRemovalPicker()->selected(), 1);
    EXPECT_EQ(tab->appRemovalRow()->subtitleText()->text(), "Moves them to the Trash \u2014 put them back from Files.");
    EXPECT_EQ(tab->sensitivityPicker()->selected(), 1);
    EXPECT_EQ(tab->mayClearHeading()->accessory(), nullptr);
    EXPECT_FALSE(tab->dryRunSwitch()->isOn());

    pickSegment(tab->cacheRemovalPicker(), 1);
    EXPECT_EQ(tab->cacheRemovalRow()->subtitleText()->text(), "Moves to the Trash \u2014 recover it in Files.");
    EXPECT_EQ(storedBool("vantry.cacheRemovalPermanent"), false);
    pickSegment(tab->appRemovalPicker(), 0);
    EXPECT_EQ(storedBool("vantry.appRemovalPermanent"), true);

    const std::vector<std::pair<int, QString>> sensitivities{
        {0, "Vantry only speaks up when your computer is genuinely struggling."},
        {2, "Vantry nudges early and keeps things spacious at all times."},
        {1, "A balanced nudge when pressure climbs \u2014 the recommended setting."},
    };
    for (const auto& [index, subtitle] : sensitivities) {
        pickSegment(tab->sensitivityPicker(), index);
        EXPECT_EQ(tab->sensitivityRow()->subtitleText()->text(), subtitle);
        EXPECT_EQ(static_cast<int>(reloaded().settings.sensitivity), index);
    }

    tab->dryRunSwitch()->click();
    EXPECT_TRUE(model.maintenance().dryRun());
    EXPECT_EQ(storedBool("vantry.maintenanceDryRun"), true);
    tab->dryRunSwitch()->click();
    EXPECT_EQ(storedBool("vantry.maintenanceDryRun"), false);
    for (auto* control : {tab->packageCachesSwitch(), tab->buildArtifactsSwitch(), tab->appCachesSwitch()}) {
        control->click();
        EXPECT_FALSE(control->isOn());
    }
    const StoredSettings stored = reloaded();
    EXPECT_FALSE(stored.settings.clearPackageCaches);
    EXPECT_FALSE(stored.settings.clearBuildArtifacts);
    EXPECT_FALSE(stored.settings.clearAppCaches);
    // A change made elsewhere shows at once.
    model.setCacheRemovalPermanent(true);
    EXPECT_EQ(tab->cacheRemovalPicker()->selected(), 0);
}

TEST_F(SettingsTabsTest, BatterySettingsShowsOnlyWhereTheDesktopHasAPowerPanel) {
    {
        auto window = open(SettingsTab::maintenance);
        EXPECT_EQ(body<MaintenanceSettingsTab>(*window)->batteryRow()->accessory(), nullptr);
    }
    fake.openablePanes.insert(SystemSettingsLink::battery);
    auto window = open(SettingsTab::maintenance);
    auto* button = qobject_cast<QAbstractButton*>(body<MaintenanceSettingsTab>(*window)->batteryRow()->accessory());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Battery Settings");
    button->click();
    EXPECT_EQ(fake.count("openPane(battery)"), 1u);
}

// A clean service over a ledger domain of the test's own, holding `paths`.
struct KeptPaths {
    std::shared_ptr<PreferenceDomain> domain =
        std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.tests.keeplist");
    std::unique_ptr<CleanService> service;

    explicit KeptPaths(const std::vector<std::string>& paths) {
        domain->removeAll();
        auto ledgers = std::make_shared<CleanLedgerStore>(domain, [] { return std::int64_t{1'000'000'000}; });
        ledgers->keep(paths);
        CleanServiceParts parts;
        parts.ledgers = ledgers;
        parts.helperApproved = [] { return false; };
        parts.readsOtherAppData = [] { return true; };
        parts.recordScanDurations = [](const auto&) {};
        service = std::make_unique<CleanService>(std::move(parts));
        service->hydrate(ledgers->load());
    }
};

TEST_F(SettingsTabsTest, TheKeepListIsSortedAndOfferAgainTakesAPathOffUntilTheEmptyLineReturns) {
    KeptPaths kept({"/home/ada/.cache/zed", "/home/ada/.cache/Arc", "/var/cache/apt/archives/"});
    fake.services.clean = kept.service.get();
    auto window = open(SettingsTab::maintenance);
    auto* section = body<MaintenanceSettingsTab>(*window)->keepList();
    // Byte order: the capital letter first; trailing slashes were trimmed when kept.
    EXPECT_EQ(section->shownPaths(),
              (QStringList{"/home/ada/.cache/Arc", "/home/ada/.cache/zed", "/var/cache/apt/archives"}));
    EXPECT_EQ(section->emptyLine(), nullptr);
    KeepListRow* row = section->row("/var/cache/apt/archives");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->shortName()->text(), "apt/archives");
    EXPECT_EQ(row->fullPath()->text(), "/var/cache/apt/archives");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(row);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Never cleaned: apt/archives");
    EXPECT_EQ(row->offerAgainButton()->toolTip(), "Lets Vantry list this again the next time you look around.");

    row->offerAgainButton()->click();
    EXPECT_EQ(section->shownPaths(), (QStringList{"/home/ada/.cache/Arc", "/home/ada/.cache/zed"}));
    EXPECT_EQ(CleanLedgerStore(kept.domain).keepList().count(), 2u);  // saved at once
    section->row("/home/ada/.cache/Arc")->offerAgainButton()->click();
    section->row("/home/ada/.cache/zed")->offerAgainButton()->click();
    EXPECT_TRUE(section->shownPaths().isEmpty());
    ASSERT_TRUE(section->emptyLine());
    EXPECT_EQ(section->emptyLine()->text(), "You haven't told Vantry to skip anything yet.");
}

TEST_F(SettingsTabsTest, WithoutACleanServiceTheKeepListShowsItsEmptyLine) {
    auto window = open(SettingsTab::maintenance);
    auto* section = body<MaintenanceSettingsTab>(*window)->keepList();
    EXPECT_TRUE(section->shownPaths().isEmpty());
    ASSERT_TRUE(section->emptyLine());
    EXPECT_TRUE(texts(section).contains("Never clean these"));
}

// A small tree: two project folders, a link to one, a file and a protected folder.
struct FolderTree {
    test::TempFolder tree;
    std::string web = tree.mkdir("work/web");
    std::string api = tree.mkdir("work/api");
    std::string link = tree.symlink("work/web-link", tree / "work/web");
    std::string file = tree.write("work/readme.txt", "x");
};

TEST_F(SettingsTabsTest, FoldersAreAddedFromThePickerAndFromDropsAndRemoved) {
    FolderTree folders;
    auto window = open(SettingsTab::maintenance);
    auto* section = body<MaintenanceSettingsTab>(*window)->watchedFolders();
    ASSERT_TRUE(section->dropHint());
    EXPECT_EQ(section->dropHint()->text(), "Drop a folder here to watch it.");

    // Cancelling the picker adds nothing; a chosen folder is added and measured.
    std::optional<QString> answer;
    section->setFolderPicker([&answer](QWidget*) { return answer; });
    section->addButton()->click();
    EXPECT_TRUE(model.settings().values().watchedFolders.empty());
    EXPECT_EQ(fake.count("disk.scanCategories"), 0u);
    answer = QString::fromStdString(folders.web);
    section->addButton()->click();
    EXPECT_EQ(section->shownFolders(), (QStringList{QString::fromStdString(folders.web)}));
    EXPECT_EQ(section->dropHint(), nullptr);
    EXPECT_EQ(fake.count("disk.scanCategories"), 1u);

    // A drop of two folders and a file: both folders in drop order, the file
    // refused with a toast; the link is the folder already listed.
    const QList<QUrl> urls{QUrl::fromLocalFile(QString::fromStdString(folders.link)),
                           QUrl::fromLocalFile(QString::fromStdString(folders.api)),
                           QUrl::fromLocalFile(QString::fromStdString(folders.file))};
    EXPECT_TRUE(section->dropFolders(urls));
    EXPECT_EQ(model.settings().values().watchedFolders, (std::vector<std::string>{folders.web, folders.api}));
    EXPECT_EQ(fake.count("disk.scanCategories"), 2u);
    ASSERT_TRUE(model.toast());
    EXPECT_EQ(model.toast()->text, "Only folders can be watched, not single files.");
    EXPECT_EQ(reloaded().settings.watchedFolders, (std::vector<std::string>{folders.web, folders.api}));

    // Only a folder already listed: taken, nothing added, measured again.
    EXPECT_TRUE(section->dropFolders({QUrl::fromLocalFile(QString::fromStdString(folders.api))}));
    EXPECT_EQ(model.settings().values().watchedFolders.size(), 2u);
    EXPECT_EQ(fake.count("disk.scanCategories"), 3u);

    auto* remove = section->removeButton(QString::fromStdString(folders.web));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->accessibleName(), "Remove watched folder " + QString::fromStdString(folders.web));
    remove->click();
    section->removeButton(QString::fromStdString(folders.api))->click();
    EXPECT_TRUE(reloaded().settings.watchedFolders.empty());
    ASSERT_TRUE(section->dropHint());
}

TEST_F(SettingsTabsTest, BadDropsAreRefusedWithAToastAndStoreNothing) {
    FolderTree folders;
    auto window = open(SettingsTab::maintenance);
    auto* section = body<MaintenanceSettingsTab>(*window)->watchedFolders();
    struct Case {
        QUrl url;
        std::string toast;
    };
    const std::vector<Case> cases{
        {QUrl::fromLocalFile(QString::fromStdString(folders.file)), "Only folders can be watched, not single files."},
        {QUrl("https://example.com/projects"), "Only folders on this computer can be watched."},
        {QUrl::fromLocalFile(QDir::homePath()),
         "Your whole home folder is too wide to watch. Pick the folder that holds your projects."},
        {QUrl::fromLocalFile("/"), "That folder belongs to the system or to your own files, so Vantry won't watch it."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(section->dropFolders({c.url})) << c.url.toString().toStdString();
        ASSERT_TRUE(model.toast());
        EXPECT_EQ(model.toast()->text, c.toast);
    }
    EXPECT_TRUE(model.settings().values().watchedFolders.empty());
    EXPECT_EQ(fake.count("disk.scanCategories"), 0u);

    // A real drop event: the outline shows while the drag is over the group.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folders.api))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(section, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(section->dropTargeted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(section, &drop);
    EXPECT_FALSE(section->dropTargeted());
    EXPECT_EQ(model.settings().values().watchedFolders, (std::vector<std::string>{folders.api}));
}

// MARK: - Autopilot

TEST_F(SettingsTabsTest, WithAutopilotOffTheScheduleAndMemoryOptionsAreDisabledAndFaded) {
    auto window = open(SettingsTab::autopilot);
    auto* tab = body<AutopilotSettingsTab>(*window);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->autopilotSwitch()->isOn());
    EXPECT_TRUE(tab->scheduleGroup()->isEnabled());
    EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(tab->scheduleGroup()), 1.0);

    tab->autopilotSwitch()->click();
    EXPECT_FALSE(model.autopilot().enabled());
    EXPECT_EQ(fake.count("alertSwitchesChanged"), 1u);
    for (QWidget* group : {tab->scheduleGroup(), tab->memoryGroup()}) {
        EXPECT_FALSE(group->isEnabled());
        EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(group), 0.55);
    }
    // The header switch still works, and turns them back on at once.
    tab->autopilotSwitch()->click();
    EXPECT_TRUE(tab->memoryGroup()->isEnabled());
    EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(tab->memoryGroup()), 1.0);

    QTest::mouseClick(tab->idleChip(), Qt::LeftButton);
    EXPECT_FALSE(tab->idleChip()->isSelected());
    tab->preClearSwitch()->click();
    const StoredSettings stored = reloaded();
    EXPECT_FALSE(stored.autopilot.schedIdle);
    EXPECT_FALSE(stored.autopilot.preClearEnabled);

    // Nightly is never selected nor pressed, and speaks as one element.
    AutopilotValues values = model.autopilot().values();
    values.schedNightly = true;
    model.autopilot().setValues(values);
    EXPECT_FALSE(tab->nightly()->chip()->isSelected());
    EXPECT_FALSE(tab->nightly()->chip()->isEnabled());
    QAccessibleInterface* nightly = QAccessible::queryAccessibleInterface(tab->nightly());
    EXPECT_EQ(nightly->text(QAccessible::Name), "Nightly");
    EXPECT_EQ(nightly->text(QAccessible::Value), "Coming soon, not yet active");
    EXPECT_EQ(nightly->childCount(), 0);

    // The disk stepper shows the stored value, is disabled and says it is a preview.
    EXPECT_EQ(tab->keepFreeStepper()->value(), 8);
    EXPECT_FALSE(tab->keepFreeStepper()->isEnabled());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tab->keepFreeStepper())->text(QAccessible::Value),
              "Preview, disk autopilot not enabled yet");
    EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(tab->diskGroup()), 0.7);
}

TEST_F(SettingsTabsTest, TodaysSweepsAreListedUnderASeparatorEach) {
    auto window = open(SettingsTab::autopilot);
    auto* tab = body<AutopilotSettingsTab>(*window);
    ASSERT_TRUE(tab->noSweepsLine());
    EXPECT_EQ(tab->noSweepsLine()->text(), "No memory sweeps yet today.");
    EXPECT_TRUE(tab->sweepRows().isEmpty());

    test::ScopedEnv zone("TZ", "UTC");
    ::tzset();
    const Date day = std::chrono::sys_days{std::chrono::year{2026} / 12 / 18};
    model.autopilot().setTodaySweeps({
        AutopilotSweep{UUID::random(), day + std::chrono::hours(15) + std::chrono::minutes(5), "Idle sweep \u00B7 orphans + leftovers", 1.6},
        AutopilotSweep{UUID::random(), day + std::chrono::hours(9), "<b>Tight</b> sweep", 0.3},
    });
    EXPECT_EQ(tab->noSweepsLine(), nullptr);
    EXPECT_EQ(tab->sweepRows(), (QStringList{"Idle sweep \u00B7 orphans + leftovers  3:05 \u00B7 2 GB",
                                             "<b>Tight</b> sweep  9:00 \u00B7 307 MB"}));

    // Under each sweep, the processes it ended.
    AutopilotSweep swept{UUID::random(), day + std::chrono::hours(16), "Idle sweep \u00B7 idle servers", 1.2};
    swept.ended = {{"Vite dev server", 4242, 98765, 0.9}, {"node", 4250, 98800, 0.3}};
    model.autopilot().setTodaySweeps({swept});
    EXPECT_EQ(tab->sweepRows(),
              (QStringList{"Idle sweep \u00B7 idle servers  4:00 \u00B7 1 GB\n  Ended Vite dev server \u00B7 pid 4242 \u00B7 " +
                           QString::fromStdString(formatSizeGB(0.9)) + "\n  Ended node \u00B7 pid 4250 \u00B7 " +
                           QString::fromStdString(formatSizeGB(0.3))}));
}

TEST_F(SettingsTabsTest, WhatAutopilotProtectsIsListedOnceSortedAndRemovable) {
    auto& store = AppDefaults::store();
    store.set("vantry.kept.commands", stringArrayValue({"vite", "node", "vite", "cargo"}));
    store.set("vantry.never.suggest", stringArrayValue({"/Applications/Slack.app", "org.gnome.Calculator"}));
    auto window = open(SettingsTab::autopilot);
    auto* learned = body<AutopilotSettingsTab>(*window)->learned();
    EXPECT_EQ(learned->kept(), (QStringList{"cargo", "node", "vite"}));
    EXPECT_EQ(learned->never(), (QStringList{"/Applications/Slack.app", "org.gnome.Calculator"}));
    EXPECT_EQ(learned->separatorCount(), 4);  // five rows
    QApplication::processEvents();  // rows made while shown show on the next turn
    const QString shown = texts(learned);
    EXPECT_TRUE(shown.contains("Slack")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Slack.app"));
    auto buttons = learned->removeButtons();
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_EQ(buttons.at(0)->accessibleName(), "Stop protecting cargo");
    EXPECT_EQ(buttons.at(3)->accessibleName(), "Stop protecting Slack");

    buttons.at(2)->click();  // vite, stored twice
    store.reloadForTesting();
    EXPECT_EQ(storedStringArray(store, "vantry.kept.commands"), (std::vector<std::string>{"cargo", "node"}));
    EXPECT_EQ(learned->kept(), (QStringList{"cargo", "node"}));
    for (auto* button : learned->removeButtons()) button->click();
    store.reloadForTesting();
    EXPECT_EQ(storedStringArray(store, "vantry.never.suggest"), std::vector<std::string>{});
    ASSERT_TRUE(learned->emptyLine());
    EXPECT_TRUE(learned->emptyLine()->text().startsWith("Nothing protected yet"));
}

// MARK: - Menu Bar

TEST_F(SettingsTabsTest, TheMenuBarTabStartsFromTheDefaultsAndEverySwitchIsStored) {
    auto window = open(SettingsTab::menuBar);
    auto* tab = body<MenuBarSettingsTab>(*window);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->displayPicker()->selected(), 0);
    EXPECT_EQ(tab->noTrayLine(), nullptr);
    const std::array<bool, 7> fresh{true, true, false, false, true, false, false};
    const std::array<const char*, 7> keys{"vantry.notchAnnouncement",   "vantry.backupAlerts", "vantry.sustainedPressureAlerts",
                                          "vantry.reclogAlerts",        "vantry.awakeReminders",
                                          "vantry.privacyAlerts",       "vantry.btLowBattery"};
    for (std::size_t index = 0; index < 7; ++index) {
        ToggleSwitch* control = tab->alertSwitches()[index];
        EXPECT_EQ(control->isOn(), fresh[index]) << keys[index];
        control->click();
        EXPECT_EQ(control->isOn(), !fresh[index]) << keys[index];
        EXPECT_EQ(storedBool(keys[index]), !fresh[index]) << keys[index];
        EXPECT_EQ(control->accessibleName(), tab->alertRows()[index]->titleText()->text());
    }
    // Backup, privacy and Bluetooth alerts have the monitors read their switches.
    EXPECT_EQ(fake.count("alertSwitchesChanged"), 3u);
    pickSegment(tab->displayPicker(), 1);
    EXPECT_EQ(reloaded().settings.menuBarDisplay, MenuBarDisplay::metrics);
    AppDefaults::store().set("vantry.menuBarDisplay", std::string("ticker"));
    EXPECT_EQ(reloaded().settings.menuBarDisplay, MenuBarDisplay::runner);
}

TEST_F(SettingsTabsTest, TheNotificationsBannerShowsOnlyWhileNotificationsAreRecordedOff) {
    auto window = open(SettingsTab::menuBar);
    auto* tab = body<MenuBarSettingsTab>(*window);
    EXPECT_EQ(tab->notificationsBanner(), nullptr);  // never probed
    auto& state = model.permissions();
    state.record(PermissionID::notifications, PermissionStatus::notDetermined);
    EXPECT_EQ(tab->notificationsBanner(), nullptr);
    state.record(PermissionID::notifications, PermissionStatus::denied);
    ASSERT_TRUE(tab->notificationsBanner());
    tab->openNotificationSettingsButton()->click();
    EXPECT_EQ(fake.count("openSettings notifications"), 1u);
    state.record(PermissionID::notifications, PermissionStatus::granted);
    EXPECT_EQ(tab->notificationsBanner(), nullptr);
}

TEST_F(SettingsTabsTest, WithoutATrayDisplayAndTheArrangerAreDisabledAndKeepTheirValues) {
    model.setMenuBarDisplay(MenuBarDisplay::metrics);
    auto window = open(SettingsTab::menuBar, MenuBarHost{nullptr, [] { return false; }});
    auto* tab = body<MenuBarSettingsTab>(*window);
    ASSERT_TRUE(tab->noTrayLine());
    EXPECT_FALSE(tab->displayPicker()->isEnabled());
    EXPECT_FALSE(tab->arranger()->isEnabled());
    EXPECT_EQ(tab->displayPicker()->selected(), 1);
    // No registrar: both recorders are disabled and say why.
    for (auto* recorder : {tab->openRecorder(), tab->awakeRecorder()}) {
        EXPECT_FALSE(recorder->field()->isEnabled());
        EXPECT_EQ(recorder->detail()->text(), GlobalShortcutRegistrar::kAbsentReason);
    }
}

// A shortcut backend that takes every combination.
class TakingBackend final : public GlobalShortcutBackend {
public:
    void bind(const std::vector<GlobalShortcutBinding>&, std::function<void(Refusals)> done) override { done({}); }
};

TEST_F(SettingsTabsTest, ARecordedShortcutGoesToTheRegistrarAndIsStored) {
    GlobalShortcutRegistrar::Backends backends;
    backends.portalOffered = [](std::function<void(bool)> answer) { answer(true); };
    backends.portal = [] { return std::make_unique<TakingBackend>(); };
    GlobalShortcutRegistrar registrar(AppDefaults::storePointer(), std::move(backends));
    registrar.registerHandler("openVantry", "Open Vantry", [] {});
    registrar.registerHandler("toggleAwake", "Turn Keep Awake on or off", [] {});
    registrar.start();
    auto window = open(SettingsTab::menuBar, MenuBarHost{&registrar, {}});
    auto* recorder = body<MenuBarSettingsTab>(*window)->openRecorder();
    EXPECT_TRUE(recorder->field()->isEnabled());
    EXPECT_TRUE(recorder->field()->keySequence().isEmpty());  // nothing until the user records

    recorder->field()->setFocus();
    QTest::keyClick(recorder->field(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !registrar.keys("openVantry").isEmpty(); }, 5'000));
    EXPECT_EQ(registrar.keys("openVantry"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    AppDefaults::store().reloadForTesting();
    EXPECT_TRUE(AppDefaults::store().object("vantry.shortcut.openVantry"));
    EXPECT_TRUE(registrar.keys("toggleAwake").isEmpty());

    // A plain letter would take the key from every app: refused, with the reason.
    auto* awake = body<MenuBarSettingsTab>(*window)->awakeRecorder();
    awake->field()->setFocus();
    QTest::keyClick(awake->field(), Qt::Key_K);
    ASSERT_TRUE(QTest::qWaitFor([&] { return awake->detail()->isVisibleTo(window.get()); }, 5'000));
    EXPECT_FALSE(awake->detail()->text().isEmpty());
    EXPECT_TRUE(registrar.keys("toggleAwake").isEmpty());
}

// MARK: - The quick tools arranger

struct ArrangerTest : SettingsTabsTest {
    QuickToolArranger* arranger = nullptr;
    std::unique_ptr<SettingsWindow> window;

    void openArranger() {
        window = open(SettingsTab::menuBar);
        window->resize(720, 1400);
        arranger = body<MenuBarSettingsTab>(*window)->arranger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The mouse reaches only what the scroll area shows.
        window->findChild<QScrollArea*>()->ensureWidgetVisible(arranger, 0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return arranger->tile(QuickToolID::eject)->width() > 20; }, 5'000));
    }

    // Presses a tile, moves to a point of another tile's face (fractions of
    // its size) and lets go there, as the mouse does.
    void drag(QuickToolID from, QuickToolID onto, double fx, double fy) {
        QuickToolTile* source = arranger->tile(from);
        QuickToolTile* target = arranger->tile(onto);
        const QPoint start = source->rect().center();
        const QPoint end = source->mapFrom(window.get(), target->mapTo(window.get(), QPoint(int(target->width() * fx),
                                                                                        int(target->height() * fy))));
        QTest::mousePress(source, Qt::LeftButton, {}, start);
        QTest::mouseMove(source, start + QPoint(6, 6));
        QTest::mouseMove(source, end);
        QTest::mouseRelease(source, Qt::LeftButton, {}, end);
    }

    std::vector<QuickToolID> order() const { return model.quickTools().values().order; }
};

TEST_F(ArrangerTest, DraggingMovesToolsWithinAndAcrossTheGroups) {
    openArranger();
    using T = QuickToolID;
    EXPECT_EQ(arranger->popoverGrid()->tiles().size(), 7u);
    EXPECT_TRUE(arranger->popoverGrid()->moreTile());
    EXPECT_EQ(arranger->moreGrid()->tiles().size(), 2u);
    EXPECT_TRUE(arranger->moreGroup()->isVisibleTo(window.get()));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(arranger->tile(T::dns))->text(QAccessible::Name),
              "DNS, drag to rearrange");
    EXPECT_EQ(arranger->tile(T::dns)->toolTip(), "Drag to rearrange");

    // Within the popover group: the right half of IP puts DNS after it.
    drag(T::dns, T::ip, 0.8, 0.5);
    EXPECT_EQ(order(), (std::vector{T::ip, T::dns, T::ports, T::strip, T::mic, T::files, T::present, T::awake, T::eject}));
    EXPECT_FALSE(arranger->dragging());
    EXPECT_EQ(arranger->dragOffset(), QPointF());

    // The worked example: the 7th onto the left half of the first behind More
    // changes nothing; onto its right half, the two swap across the groups.
    drag(T::present, T::awake, 0.2, 0.5);
    EXPECT_EQ(order()[6], T::present);
    drag(T::present, T::awake, 0.8, 0.5);
    EXPECT_EQ(order(), (std::vector{T::ip, T::dns, T::ports, T::strip, T::mic, T::files, T::awake, T::present, T::eject}));
    EXPECT_EQ(arranger->popoverGrid()->tiles().back()->tool(), T::awake);
    EXPECT_EQ(arranger->moreGrid()->tiles().front()->tool(), T::present);
    EXPECT_EQ(reloaded().quickTools.order, order());

    // A drag shorter than 10 pixels is a click: nothing moves.
    QuickToolTile* ip = arranger->tile(T::ip);
    QTest::mousePress(ip, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(ip, QPoint(11, 9));
    QTest::mouseRelease(ip, Qt::LeftButton, {}, QPoint(11, 9));
    EXPECT_EQ(order()[0], T::ip);

    // Reset puts the nine back in their own order.
    arranger->resetButton()->click();
    EXPECT_EQ(order(), defaultToolOrder());
    EXPECT_EQ(reloaded().quickTools.order, defaultToolOrder());
}

TEST_F(ArrangerTest, DropsOnNothingOrOnTheMoreTileChangeNothing) {
    openArranger();
    using T = QuickToolID;
    const auto before = order();
    QuickToolTile* dns = arranger->tile(T::dns);
    QuickToolTile* more = arranger->popoverGrid()->moreTile();
    const QPoint start = dns->rect().center();
    for (QPoint end : {dns->mapFrom(window.get(), more->mapTo(window.get(), more->rect().center())),
                       dns->mapFrom(window.get(), arranger->resetButton()->mapTo(window.get(), QPoint(2, 2))),
                       start + QPoint(12, 0)}) {
        QTest::mousePress(dns, Qt::LeftButton, {}, start);
        QTest::mouseMove(dns, start + QPoint(6, 6));
        QTest::mouseMove(dns, end);
        EXPECT_EQ(arranger->dragging(), T::dns);
        QTest::mouseRelease(dns, Qt::LeftButton, {}, end);
        EXPECT_EQ(order(), before);
        EXPECT_FALSE(arranger->dragging());
    }
    // With eight tools or fewer there is no More tile and no overflow group.
    model.setToolOrder({T::dns, T::ip, T::ports});
    EXPECT_EQ(arranger->popoverGrid()->tiles().size(), 3u);
    EXPECT_EQ(arranger->popoverGrid()->moreTile(), nullptr);
    EXPECT_FALSE(arranger->moreGroup()->isVisibleTo(window.get()));
}

TEST_F(ArrangerTest, AnAbsentToolHasNoTileAndKeepsItsPlaceInTheOrder) {
    openArranger();
    using T = QuickToolID;
    model.quickTools().setAbsentTools({T::mic});
    EXPECT_EQ(arranger->tile(T::mic), nullptr);
    // Eight left: all in the popover row, no More tile.
    EXPECT_EQ(arranger->popoverGrid()->tiles().size(), 8u);
    EXPECT_EQ(arranger->popoverGrid()->moreTile(), nullptr);
    EXPECT_FALSE(arranger->moreGroup()->isVisibleTo(window.get()));
    QApplication::processEvents();
    // Files now sits where the microphone's tile was: a drop there lands beside Files.
    drag(T::dns, T::files, 0.8, 0.5);
    EXPECT_EQ(order(), (std::vector{T::ip, T::ports, T::strip, T::mic, T::files, T::dns, T::present, T::awake, T::eject}));
    model.quickTools().setAbsentTools({});
    ASSERT_TRUE(arranger->tile(T::mic));
    EXPECT_EQ(arranger->moreGrid()->tiles().size(), 2u);
}

}  // namespace
}  // namespace vantry
