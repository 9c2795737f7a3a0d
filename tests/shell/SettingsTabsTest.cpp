#include "SettingsTabsFixture.h"

#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "clean/CleanLedgerStore.h"
#include "clean/services/CleanService.h"
#include "app/views/MaintenanceSettingsTab.h"

#include <QAccessible>
#include <QDir>
#include <QMimeData>

#include <gtest/gtest.h>

namespace vantry {
namespace settingsTabsTest {
namespace {

using namespace settingstabstest;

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

// Offer Again closes the list over the row with the short spring while the
// rest redraws at once; under Reduce Motion the row goes at once.
TEST_F(SettingsTabsTest, OfferAgainClosesTheListOverItsRowOrDropsItAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        KeptPaths kept({"/srv/cache/one", "/srv/cache/two", "/srv/cache/three"});
        fake.services.clean = kept.service.get();
        auto window = open(SettingsTab::maintenance);
        setReduceMotion(*window, reduceMotion);
        auto* section = body<MaintenanceSettingsTab>(*window)->keepList();
        ASSERT_TRUE(section->row("/srv/cache/three"));
        section->row("/srv/cache/three")->offerAgainButton()->click();
        EXPECT_EQ(section->shownPaths(), (QStringList{"/srv/cache/one", "/srv/cache/two"})) << reduceMotion;
        QWidget* leaving = leavingRow(section);
        if (reduceMotion) {
            EXPECT_EQ(leaving, nullptr) << "the row goes at once";
            continue;
        }
        ASSERT_TRUE(leaving);
        // It stands where it sorted: after "one", before "two".
        QLayout* list = leaving->parentWidget()->layout();
        EXPECT_LT(list->indexOf(section->row("/srv/cache/one")), list->indexOf(leaving));
        EXPECT_GT(list->indexOf(section->row("/srv/cache/two")), list->indexOf(leaving));
        EXPECT_TRUE(leaving->findChild<KeepListRow*>()) << "with its rule";
        const int start = leaving->maximumHeight();
        ASSERT_GT(start, 0);
        closeTo(*leaving, 0.5);
        EXPECT_LT(leaving->maximumHeight(), start);
        closeTo(*leaving, 1.0);
        EXPECT_TRUE(ChildSwap::isRetired(leaving));
        // The last one out: the empty line is there while the row still closes.
        section->row("/srv/cache/one")->offerAgainButton()->click();
        section->row("/srv/cache/two")->offerAgainButton()->click();
        ASSERT_TRUE(section->emptyLine());
        EXPECT_TRUE(leavingRow(section));
    }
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

}  // namespace
}  // namespace settingsTabsTest
}  // namespace vantry
