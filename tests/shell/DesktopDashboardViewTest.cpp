#include "developer/views/DesktopDeveloperView.h"
#include "FakeShellServices.h"
#include "apps/services/AppsState.h"
#include "ask/views/AskThreadView.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/UninstallReviewOverlay.h"
#include "ui/views/KitText.h"

#include "app/services/VantryModel.h"
#include "checkup/views/CheckupPage.h"
#include "shell/views/OverviewGrid.h"
#include "disk/views/DiskSectionView.h"
#include "leftovers/views/LeftoversLookStage.h"
#include "leftovers/views/LeftoversPage.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/ScanLaunch.h"
#include "ui/views/ScanStage.h"
#include "checkup/views/CheckupStart.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppProfileView.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/StartupListView.h"
#include "apps/views/UninstallListView.h"
#include "apps/views/UpdatesListView.h"
#include "clean/views/CleanLookStage.h"
#include "clean/views/CleanSectionView.h"
#include "disk/services/DiskScanState.h"
#include "model/AppDefaults.h"
#include "model/services/SettingsState.h"
#include "network/views/DesktopNetworkView.h"
#include "running/views/RunningAppsView.h"
#include "shell/services/PermissionsState.h"
#include "shell/views/DesktopDashboardView.h"

#include "devices/services/DevicesServicing.h"
#include "devices/views/DesktopDevicesView.h"
#include "shell/views/DesktopSidebarList.h"
#include "shell/views/SectionPlaceholderPage.h"
#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/KeyboardSettingsPage.h"
#include "tweaks/views/SystemLedgerPage.h"
#include "tweaks/FakePreferenceStore.h"
#include "tweaks/services/SystemServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ai/services/AIState.h"
#include "ai/views/AIResidueView.h"
#include "ai/views/AISectionView.h"
#include "ui/views/TintPillButton.h"
#include "shell/views/SidebarRow.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/DesktopBrowserProfilesView.h"
#include "browsers/views/DesktopBrowsersView.h"
#include "support/TestEnvironment.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/NavigationHistoryControl.h"
#include "ui/views/NavigationHistoryKey.h"
#include "ui/views/PageChromeBar.h"
#include "quicktools/views/ToolboxSection.h"
#include "support/RecordingQuickTools.h"

#include <QAbstractButton>
#include <algorithm>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace {

struct Dashboard {
    explicit Dashboard(bool withServices = true) {
        test::ensureApp();
        AppDefaults::store().remove(DesktopDashboardView::kSidebarCollapsedKey);
        view = std::make_unique<DesktopDashboardView>(model);
        if (withServices) KitEnvironment::setOverrides(view.get(), EnvironmentOverrides{.services = &fake.services});
        view->resize(1080, 760);
    }
    void show() {
        view->show();
        QApplication::processEvents();
    }
    SectionPlaceholderPage* placeholder() const { return qobject_cast<SectionPlaceholderPage*>(view->page()); }

    VantryModel model;
    test::FakeShellServices fake;
    std::unique_ptr<DesktopDashboardView> view;
};

TEST(DesktopDashboardView, EveryPageNotYetBuiltShowsItsPlaceholderUnderItsTitle) {
    Dashboard dashboard;
    dashboard.model.settings().setFeatures({FeatureFlag::aiTab, FeatureFlag::network, FeatureFlag::developer});
    dashboard.show();
    for (DesktopSection section : kAllDesktopSections) {
        dashboard.model.navigate(section);
        ASSERT_EQ(dashboard.view->shownSection(), section);
        // The pages that are built replace their placeholders.
        if (section == DesktopSection::clean) {
            EXPECT_NE(qobject_cast<CleanSectionView*>(dashboard.view->page()), nullptr);
            EXPECT_EQ(dashboard.view->pageTitle(), "Clean");
            continue;
        }
        if (section == DesktopSection::network) {
            EXPECT_TRUE(qobject_cast<DesktopNetworkView*>(dashboard.view->page()));
            continue;
        }
        if (section == DesktopSection::dashboard) {
            EXPECT_TRUE(qobject_cast<OverviewGrid*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), "");
            continue;
        }
        if (section == DesktopSection::appsRunning) {
            EXPECT_TRUE(qobject_cast<RunningAppsView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), "Running now");
            continue;
        }
        if (section == DesktopSection::checkup) {
            EXPECT_TRUE(qobject_cast<CheckupPage*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), "Checkup");
            continue;
        }
        if (section == DesktopSection::apps || section == DesktopSection::updates ||
            section == DesktopSection::startup) {
            EXPECT_FALSE(dashboard.placeholder()) << title(section);
            continue;
        }
        if (section == DesktopSection::ask) {
            EXPECT_TRUE(qobject_cast<AskThreadView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::leftovers) {
            EXPECT_TRUE(qobject_cast<LeftoversPage*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::system) {
            EXPECT_TRUE(qobject_cast<DesktopSystemView*>(dashboard.view->page()));
            continue;
        }
        if (section == DesktopSection::browserExtensions) {
            EXPECT_TRUE(qobject_cast<DesktopBrowsersView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::browserProfiles) {
            EXPECT_TRUE(qobject_cast<DesktopBrowserProfilesView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::developer) {
            EXPECT_TRUE(qobject_cast<DesktopDeveloperView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::devices) {
            EXPECT_TRUE(qobject_cast<DesktopDevicesView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::fleet) {
            EXPECT_TRUE(qobject_cast<AISectionView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::toolbox) {
            EXPECT_TRUE(qobject_cast<ToolboxSection*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        if (section == DesktopSection::disk) {
            EXPECT_TRUE(qobject_cast<DiskSectionView*>(dashboard.view->page()));
            EXPECT_EQ(dashboard.view->pageTitle(), QString::fromUtf8(title(section).data()));
            continue;
        }
        ASSERT_TRUE(dashboard.placeholder()) << title(section);
        EXPECT_EQ(dashboard.placeholder()->section(), section);
        EXPECT_EQ(dashboard.placeholder()->title(), QString::fromUtf8(title(section).data()));
        const QString name = QString::fromUtf8(title(section).data());
        EXPECT_EQ(dashboard.view->pageTitle(), section == DesktopSection::dashboard ? QString() : name);
        EXPECT_EQ(dashboard.view->chromeBar()->page(), dashboard.view->page());
    }
}

TEST(DesktopDashboardView, TheSidebarsDevicesRowOpensTheDevicesPageWhichAsksForAScan) {
    struct CountingDevices final : DevicesServicing {
        int scans = 0;
        void start() override {}
        void stop() override {}
        void scan() override { ++scans; }
        void forgetDevice(const BluetoothDevice&) override {}
        void forgetDevices(const std::vector<BluetoothDevice>&) override {}
        void ejectVolume(const MountedVolume&, std::function<void(std::optional<std::string>)>) override {}
        void ejectAllExternal(std::function<void(const EjectSweep&)>) override {}
    } devices;
    Dashboard dashboard;
    dashboard.fake.services.devices = &devices;
    dashboard.show();
    SidebarRow* row = dashboard.view->sidebar()->row(DesktopSection::devices);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::devices);
    ASSERT_NE(qobject_cast<DesktopDevicesView*>(dashboard.view->page()), nullptr);
    // Nothing known yet: the page asks for a scan as it comes on screen.
    EXPECT_EQ(devices.scans, 1);
    EXPECT_EQ(dashboard.view->chromeBar()->searchField()->placeholderText(), "Search devices");
}

// The Tools row opens the Tools page, which reads the switches back and
// lists the sockets again each time it shows.
TEST(DesktopDashboardView, TheSidebarsToolsRowOpensTheToolsPageWhichRefreshesEachTimeItShows) {
    test::RecordingQuickTools tools;
    Dashboard dashboard;
    dashboard.fake.services.quickTools = &tools;
    dashboard.show();
    const auto open = [&](DesktopSection section) {
        SidebarRow* row = dashboard.view->sidebar()->row(section);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(dashboard.model.desktopSection(), section);
    };
    const auto count = [&](const std::vector<std::string>& calls, const char* name) {
        return std::count(calls.begin(), calls.end(), name);
    };
    open(DesktopSection::toolbox);
    ASSERT_TRUE(qobject_cast<ToolboxSection*>(dashboard.view->page()));
    EXPECT_EQ(count(tools.calls, "refreshSwitchStates"), 1);
    EXPECT_EQ(count(dashboard.fake.calls, "network.refreshSockets"), 1);
    open(DesktopSection::devices);
    open(DesktopSection::toolbox);
    EXPECT_EQ(count(tools.calls, "refreshSwitchStates"), 2);
    EXPECT_EQ(count(dashboard.fake.calls, "network.refreshSockets"), 2);
}

TEST(DesktopDashboardView, TheSidebarsCleanRowOpensTheCleanPage) {
    Dashboard dashboard;
    test::FakeCleanService clean;
    dashboard.fake.services.clean = &clean;
    dashboard.show();
    SidebarRow* row = dashboard.view->sidebar()->row(DesktopSection::clean);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::clean);
    auto* page = qobject_cast<CleanSectionView*>(dashboard.view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->service(), &clean);
    EXPECT_EQ(page->stage(), CleanSectionView::Stage::firstLook);
    EXPECT_EQ(dashboard.view->chromeBar()->searchField()->placeholderText(), "Filter this review");
}

TEST(DesktopDashboardView, TheSidebarsLeftoversRowOpensTheLeftoversPageWhichStartsALook) {
    Dashboard dashboard;
    dashboard.show();
    SidebarRow* row = dashboard.view->sidebar()->row(DesktopSection::leftovers);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::leftovers);
    auto* page = qobject_cast<LeftoversPage*>(dashboard.view->page());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->lookStage(), nullptr);
    dashboard.fake.calls.clear();
    auto* look = page->lookStage()->stage()->actions()->button();
    QTest::mouseClick(look, Qt::LeftButton, {}, look->rect().center());
    EXPECT_EQ(dashboard.fake.calls, std::vector<std::string>{"disk.scanLeftovers"});
}

// The Extensions and Profiles rows open their pages; the first to appear
// scans once, and a finished or running scan is not started again.
TEST(DesktopDashboardView, TheSidebarsBrowserRowsOpenTheirPagesAndTheFirstScans) {
    Dashboard dashboard;
    dashboard.show();
    auto open = [&](DesktopSection section) {
        SidebarRow* row = dashboard.view->sidebar()->row(section);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(dashboard.model.desktopSection(), section);
    };
    auto scans = [&] { return std::count(dashboard.fake.calls.begin(), dashboard.fake.calls.end(), "browsers.scan"); };
    open(DesktopSection::browserExtensions);
    EXPECT_TRUE(qobject_cast<DesktopBrowsersView*>(dashboard.view->page()));
    EXPECT_EQ(scans(), 1);
    dashboard.model.browsers().setScanning(true);
    open(DesktopSection::browserProfiles);
    EXPECT_TRUE(qobject_cast<DesktopBrowserProfilesView*>(dashboard.view->page()));
    EXPECT_EQ(scans(), 1);
    dashboard.model.browsers().setScanning(false);
    dashboard.model.browsers().setScanned(true);
    open(DesktopSection::browserExtensions);
    EXPECT_EQ(scans(), 1);
}

// The uninstall review lies over the whole window while review ids are set,
// and Escape or Cancel takes it away again.
TEST(DesktopDashboardView, TheUninstallReviewCoversTheWindowWhileReviewIDsAreSet) {
    Dashboard dashboard;
    dashboard.show();
    UninstallReviewOverlay* overlay = dashboard.view->uninstallReview();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    dashboard.model.apps().setReviewIDs(std::set<std::string>{"/Applications/Gone.app"});
    QApplication::processEvents();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), dashboard.view->rect());
    EXPECT_EQ(overlay->modal()->title()->text(), "Uninstall 0 Apps");
    QTest::mouseClick(overlay->modal()->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(dashboard.model.apps().reviewIDs());
    EXPECT_FALSE(overlay->isVisible());
}

// The Installed, Updates and Opens-at-login rows open their pages, and an
// app's click on the Installed page pushes its profile, which "Done" pops.
TEST(DesktopDashboardView, TheSidebarsAppsRowsOpenTheirPagesAndAnAppsProfile) {
    Dashboard dashboard;
    auto editor = InstalledApp("/usr/share/applications/editor.desktop", "Editor",
                               "/usr/share/applications/editor.desktop", "org.x.Editor", "1", 10, 0, {}, std::nullopt,
                               std::nullopt, false, false, "", false, std::nullopt);
    dashboard.model.apps().setInstalled({editor});
    dashboard.show();
    auto open = [&](DesktopSection section) {
        SidebarRow* row = dashboard.view->sidebar()->row(section);
        EXPECT_NE(row, nullptr);
        if (row) QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(dashboard.model.desktopSection(), section);
    };
    open(DesktopSection::updates);
    EXPECT_TRUE(qobject_cast<UpdatesListView*>(dashboard.view->page()));
    open(DesktopSection::startup);
    EXPECT_TRUE(qobject_cast<StartupListView*>(dashboard.view->page()));
    open(DesktopSection::apps);
    auto* apps = qobject_cast<DesktopAppsView*>(dashboard.view->page());
    ASSERT_TRUE(apps);
    EXPECT_EQ(dashboard.view->chromeBar()->searchField()->placeholderText(), "Search apps");
    apps->list()->browser()->activate(QString::fromStdString(editor.id));
    ASSERT_EQ(dashboard.view->detailPath(), (std::vector<SectionRoute>{SectionRoute::appProfile(editor.id)}));
    auto* profile = qobject_cast<AppProfileView*>(dashboard.view->topScreen());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->appID(), editor.id);
    // The list's controls leave the toolbar while the profile shows.
    EXPECT_FALSE(dashboard.view->chromeBar()->findChild<CollectionScopeMenu*>() &&
                 dashboard.view->chromeBar()->findChild<CollectionScopeMenu*>()->isVisible());
    // The app leaves; its receipt's "Done" takes the profile off the path.
    dashboard.model.apps().setInstalled({});
    QAbstractButton* done = nullptr;
    for (QAbstractButton* button : profile->findChildren<QAbstractButton*>())
        if (button->text() == "Done") done = button;
    ASSERT_TRUE(done);
    done->click();
    EXPECT_TRUE(dashboard.view->detailPath().empty());
    auto* scope = dashboard.view->chromeBar()->findChild<CollectionScopeMenu*>();
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope->isVisible());
}

// The System page's rows push the keyboard page and the ledger page on the
// detail path, both over the container's system services.
TEST(DesktopDashboardView, TheSystemPagesRowsOpenTheKeyboardAndLedgerPages) {
    // The services outlive the pages, as the app's do.
    test::TempFolder folder;
    auto prefs = std::make_shared<test::FakePreferenceStore>();
    SystemServices system({.prefs = prefs, .ledgerPath = folder / "ledger.json", .family = DesktopFamily::gnome});
    Dashboard dashboard;
    dashboard.fake.services.systemTweaks = &system.tweaks();
    dashboard.fake.services.keyboardSettings = &system.keyboard();
    dashboard.show();
    dashboard.model.navigate(DesktopSection::system);
    auto* page = qobject_cast<DesktopSystemView*>(dashboard.view->page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->groupRow(SystemGroup::keyboard) != nullptr; }, 5000));
    test::click(page->groupRow(SystemGroup::keyboard));
    ASSERT_EQ(dashboard.view->detailPath().size(), 1u);
    EXPECT_EQ(dashboard.view->detailPath().back(), SectionRoute::systemGroup(SystemGroup::keyboard));
    EXPECT_TRUE(qobject_cast<KeyboardSettingsPage*>(dashboard.view->topScreen()));
    dashboard.view->popRoute();
    test::click(page->ledgerRow());
    EXPECT_EQ(dashboard.view->detailPath().back(), SectionRoute::systemLedger());
    EXPECT_TRUE(qobject_cast<SystemLedgerPage*>(dashboard.view->topScreen()));
}

// Shown, the AI page asks for the residue, the usage and the installed
// tools; its Browse raises the transcripts sheet.
TEST(DesktopDashboardView, TheSidebarsAIRowOpensTheAIPage) {
    Dashboard dashboard;
    dashboard.model.settings().setFeatures({FeatureFlag::aiTab});
    dashboard.show();
    dashboard.fake.calls.clear();
    SidebarRow* row = dashboard.view->sidebar()->row(DesktopSection::fleet);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::fleet);
    auto* page = qobject_cast<AISectionView*>(dashboard.view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lens(), AISectionView::Lens::live);
    EXPECT_EQ(dashboard.fake.count("ai.refreshResidue"), 1u);
    EXPECT_EQ(dashboard.fake.count("ai.refreshAgentUsage"), 1u);
    EXPECT_EQ(dashboard.fake.count("ai.refreshInstalledAgents"), 1u);
    page->setLens(AISectionView::Lens::footprint);
    dashboard.model.ai().setResidue(AIResidueReport{
        {{"/h/c", "Claude", "/h/c", AIResidueKind::transcripts, AIResidueAction::archive, 10, ""}}, Date{}});
    auto* footprint = qobject_cast<AIResidueView*>(page->panel());
    ASSERT_TRUE(footprint);
    ASSERT_TRUE(footprint->browseButton());
    footprint->browseButton()->click();
    EXPECT_TRUE(dashboard.model.showTranscripts());
}

TEST(DesktopDashboardView, TheSidebarsCheckupRowOpensTheCheckupPageOverTheCheckupService) {
    Dashboard dashboard;
    dashboard.show();
    dashboard.fake.calls.clear();
    SidebarRow* row = dashboard.view->sidebar()->row(DesktopSection::checkup);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::checkup);
    auto* page = qobject_cast<CheckupPage*>(dashboard.view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->service(), &dashboard.fake.checkup);
    ASSERT_NE(page->startPanel(), nullptr);
    EXPECT_EQ(page->startPanel()->state().checkCount, 26);
    EXPECT_EQ(dashboard.view->chromeBar()->subtitle(), "Reads this computer and reports what it finds");
    page->runCheckup();
    EXPECT_EQ(dashboard.fake.count("checkup.run"), 1u);
    // A finding's restart goes to the app's own restart; its navigate verb moves the window.
    const ActionVerb restart = ActionVerb::act("Restart", CheckupAct::restartMac);
    EXPECT_TRUE(page->actions().label(restart));
    page->actions().perform(restart);  // no app around the model: nothing happens
    EXPECT_EQ(dashboard.fake.count("restartMac"), 0u);
    {
        QObject lifetime;
        dashboard.model.setShell(&dashboard.fake, &lifetime);
        page->actions().perform(restart);
        EXPECT_EQ(dashboard.fake.count("restartMac"), 1u);
    }
    page->actions().perform(restart);  // the app gone again
    EXPECT_EQ(dashboard.fake.count("restartMac"), 1u);
    page->actions().perform(ActionVerb::navigate("Open Explore", CheckupDestination::disk));
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::disk);
}

TEST(DesktopDashboardView, TheCleanPageAsksForFullDiskAccessOnlyWhenItIsRecordedAsMissing) {
    Dashboard dashboard;
    test::FakeCleanService clean;
    dashboard.fake.services.clean = &clean;
    dashboard.show();
    dashboard.model.navigate(DesktopSection::clean);
    auto* page = qobject_cast<CleanSectionView*>(dashboard.view->page());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->lookStage(), nullptr);
    // Nothing probed yet: Linux has no such gate, so nothing is asked.
    EXPECT_EQ(page->lookStage()->banner(), nullptr);
    dashboard.model.permissions().record(PermissionID::fullDiskAccess, PermissionStatus::denied);
    EXPECT_NE(page->lookStage()->banner(), nullptr);
    dashboard.model.permissions().record(PermissionID::fullDiskAccess, PermissionStatus::granted);
    EXPECT_EQ(page->lookStage()->banner(), nullptr);
}

TEST(DesktopDashboardView, AGatedPageShowsTheOverviewAndFollowsTheFlag) {
    Dashboard dashboard;
    dashboard.show();
    dashboard.model.setDesktopSection(DesktopSection::network);
    EXPECT_EQ(dashboard.view->shownSection(), DesktopSection::dashboard);
    EXPECT_EQ(dashboard.view->pageTitle(), "");
    EXPECT_TRUE(qobject_cast<OverviewGrid*>(dashboard.view->page()));
    // The overview's entry loading ran, not the network page's.
    EXPECT_EQ(dashboard.fake.count("apps.readStartupItems"), 0u);  // onboarding holds it back

    dashboard.model.settings().setFeatures({FeatureFlag::network});
    EXPECT_EQ(dashboard.view->shownSection(), DesktopSection::network);
    EXPECT_EQ(dashboard.view->pageTitle(), "Network");
}

TEST(DesktopDashboardView, TheNetworkPageRefreshesSocketsAndUsageAsItComesOnScreen) {
    Dashboard dashboard;
    dashboard.model.settings().setFeatures({FeatureFlag::network});
    dashboard.show();
    dashboard.fake.calls.clear();
    dashboard.model.navigate(DesktopSection::network);
    EXPECT_EQ(dashboard.fake.calls, (std::vector<std::string>{"network.refreshSockets", "network.refreshUsage"}));
    auto* page = qobject_cast<DesktopNetworkView*>(dashboard.view->page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->section(), NetworkSection::traffic);
    EXPECT_EQ(dashboard.view->chromeBar()->subtitle(), "0 active apps · 0 listening · live");
}

TEST(DesktopDashboardView, PageEntryLoadsThroughServicesWhenAPageComesOnScreen) {
    Dashboard dashboard;
    dashboard.model.setNeedsOnboarding(false);
    dashboard.model.setDesktopSection(DesktopSection::checkup);
    // Nothing is loaded before the window shows.
    EXPECT_TRUE(dashboard.fake.calls.empty());
    dashboard.show();
    EXPECT_EQ(dashboard.fake.calls, std::vector<std::string>{"maintenance.refresh"});

    dashboard.model.navigate(DesktopSection::updates);
    EXPECT_EQ(dashboard.fake.count("apps.checkForUpdates"), 1u);
    EXPECT_TRUE(dashboard.model.apps().updatesAutoChecked);
    // The updates page checks by itself once per run.
    dashboard.model.navigate(DesktopSection::startup);
    EXPECT_EQ(dashboard.fake.count("apps.readStartupItems"), 1u);
    dashboard.model.navigate(DesktopSection::updates);
    EXPECT_EQ(dashboard.fake.count("apps.checkForUpdates"), 1u);
    // Re-selecting the page shown starts nothing.
    dashboard.model.navigate(DesktopSection::updates);
    EXPECT_EQ(dashboard.fake.count("apps.readStartupItems"), 1u);
    // The apps section asks for the installed apps unless the list is fresh.
    dashboard.model.navigate(DesktopSection::apps);
    EXPECT_EQ(dashboard.fake.count("apps.refreshIfStale"), 1u);
    EXPECT_EQ(dashboard.fake.count("apps.refresh"), 0u);
}

TEST(DesktopDashboardView, TheDiskPagesLoadThroughTheDiskService) {
    Dashboard dashboard;
    dashboard.model.settings().setFeatures({FeatureFlag::developer});
    dashboard.show();
    dashboard.model.navigate(DesktopSection::disk);
    EXPECT_EQ(dashboard.fake.calls, std::vector<std::string>{"disk.refreshVolumes"});
    dashboard.fake.calls.clear();
    dashboard.model.navigate(DesktopSection::developer);
    // The Tools sub-page asks for the developer survey it still lacks as it
    // comes on screen, then the page's entry asks for its three surveys (the
    // disk service runs one developer survey at a time).
    EXPECT_EQ(dashboard.fake.calls, (std::vector<std::string>{"disk.scanDeveloperTools", "disk.scanDeveloperTools",
                                                              "disk.scanConfig", "disk.scanEnvironment"}));
    // The page is the developer page, opening on its Tools sub-page.
    auto* developer = qobject_cast<DesktopDeveloperView*>(dashboard.view->page());
    ASSERT_TRUE(developer);
    EXPECT_EQ(developer->tab(), DevSubTab::tools);
    dashboard.fake.calls.clear();
    dashboard.model.navigate(DesktopSection::leftovers);
    EXPECT_EQ(dashboard.fake.calls, std::vector<std::string>{"disk.scanConfig"});
}

TEST(DesktopDashboardView, LeavingTheDiskPageDismissesItsReviewOnly) {
    Dashboard dashboard;
    dashboard.show();
    dashboard.model.navigate(DesktopSection::disk);
    dashboard.model.diskScan().setReviewPlan(DiskReviewPlan{});
    dashboard.fake.calls.clear();
    // Staying on the disk page (a sub-screen of its own) dismisses nothing.
    dashboard.model.navigate(DesktopSection::disk);
    EXPECT_EQ(dashboard.fake.count("disk.cancelReview"), 0u);
    dashboard.model.navigate(DesktopSection::clean);
    EXPECT_EQ(dashboard.fake.count("disk.cancelReview"), 1u);
}

TEST(DesktopDashboardView, WithoutServicesPagesShowAndNothingLoads) {
    Dashboard dashboard(false);
    dashboard.model.setNeedsOnboarding(false);
    dashboard.show();
    dashboard.model.navigate(DesktopSection::updates);
    EXPECT_EQ(dashboard.view->shownSection(), DesktopSection::updates);
    EXPECT_FALSE(dashboard.model.apps().updatesAutoChecked);
    EXPECT_TRUE(dashboard.fake.calls.empty());
}

TEST(DesktopDashboardView, TheHistoryReachesThePageChrome) {
    Dashboard dashboard;
    dashboard.show();
    dashboard.model.navigate(DesktopSection::clean);
    dashboard.model.navigate(DesktopSection::disk);
    auto history = NavigationHistoryKey::read(dashboard.view->page());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->backTitle, "Clean");
    EXPECT_FALSE(history->forwardTitle);
    EXPECT_TRUE(dashboard.view->chromeBar()->historyControl()->isVisible());
    history->goBack();
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::clean);
    history = NavigationHistoryKey::read(dashboard.view->page());
    EXPECT_EQ(history->backTitle, "Overview");
    EXPECT_EQ(history->forwardTitle, "Explore");
}

TEST(DesktopDashboardView, ASectionChangeEmptiesTheDetailPathAndClosesQuickLook) {
    Dashboard dashboard;
    dashboard.show();
    dashboard.model.navigate(DesktopSection::apps);
    QWidget* root = dashboard.view->page();
    dashboard.view->pushRoute(SectionRoute::appProfile("org.gnome.Calculator"));
    EXPECT_EQ(dashboard.view->detailPath().size(), 1u);
    EXPECT_NE(dashboard.view->topScreen(), root);

    dashboard.model.navigate(DesktopSection::disk);
    dashboard.model.diskScan().setQuickLook(DiskQuickLook{});
    dashboard.model.navigate(DesktopSection::clean);
    EXPECT_TRUE(dashboard.view->detailPath().empty());
    EXPECT_EQ(dashboard.view->topScreen(), dashboard.view->page());
    EXPECT_FALSE(dashboard.model.diskScan().quickLook());
    // Back lands on the apps page's root, not on the profile.
    dashboard.model.goBack();
    dashboard.model.goBack();
    EXPECT_EQ(dashboard.view->shownSection(), DesktopSection::apps);
    EXPECT_TRUE(dashboard.view->detailPath().empty());
}

TEST(DesktopDashboardView, TheSidebarsVisibilityIsKeptAcrossLaunches) {
    Dashboard dashboard;
    dashboard.show();
    EXPECT_TRUE(dashboard.view->sidebarShown());
    EXPECT_GE(dashboard.view->sidebar()->width(), DesktopSidebarList::kMinimumWidth);
    EXPECT_FALSE(AppDefaults::store().hasObject(DesktopDashboardView::kSidebarCollapsedKey));
    dashboard.view->setSidebarShown(false);
    EXPECT_FALSE(dashboard.view->sidebarShown());
    EXPECT_EQ(AppDefaults::store().object(DesktopDashboardView::kSidebarCollapsedKey)->boolReading(), true);

    DesktopDashboardView relaunched(dashboard.model);
    relaunched.resize(1080, 760);
    relaunched.show();
    QApplication::processEvents();
    EXPECT_FALSE(relaunched.sidebarShown());
    relaunched.setSidebarShown(true);
    EXPECT_EQ(AppDefaults::store().object(DesktopDashboardView::kSidebarCollapsedKey)->boolReading(), false);
    EXPECT_GE(dashboard.view->minimumWidth(), DesktopDashboardView::kMinimumWidth);
}

TEST(DesktopDashboardView, TheAppearanceSettingReachesEverythingInside) {
    Dashboard dashboard;
    dashboard.show();
    SettingsValues values = dashboard.model.settings().values();
    values.appearanceMode = AppearanceMode::dark;
    dashboard.model.settings().setValues(values);
    EXPECT_EQ(KitEnvironment::of(dashboard.view->page()).colorScheme, ColorScheme::dark);
    values.appearanceMode = AppearanceMode::light;
    dashboard.model.settings().setValues(values);
    EXPECT_EQ(KitEnvironment::of(dashboard.view->page()).colorScheme, ColorScheme::light);
    EXPECT_EQ(KitEnvironment::of(dashboard.view->page()).cardGround,
              KitEnvironment::of(dashboard.view->page()).color(tokens::surfaceWell));
}

}  // namespace
}  // namespace vantry
