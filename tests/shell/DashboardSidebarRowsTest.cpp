#include "DashboardFixture.h"

#include "FakeShellServices.h"
#include "apps/views/UninstallReviewOverlay.h"

#include "checkup/views/CheckupPage.h"
#include "leftovers/views/LeftoversPage.h"
#include "apps/views/AppProfileView.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/StartupListView.h"
#include "apps/views/UpdatesListView.h"
#include "clean/views/CleanSectionView.h"
#include "app/views/DesktopDashboardView.h"

#include "devices/services/DevicesServicing.h"
#include "devices/views/DesktopDevicesView.h"
#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/KeyboardSettingsPage.h"
#include "tweaks/views/SystemLedgerPage.h"
#include "tweaks/FakePreferenceStore.h"
#include "tweaks/services/SystemServices.h"
#include "ai/views/AIResidueView.h"
#include "ai/views/AISectionView.h"
#include "app/views/SidebarRow.h"
#include "browsers/views/DesktopBrowserProfilesView.h"
#include "browsers/views/DesktopBrowsersView.h"
#include "quicktools/views/ToolboxSection.h"
#include "support/RecordingQuickTools.h"

#include "overview/services/OverviewState.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <algorithm>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace dashboardSidebarRowsTest {
namespace {

using namespace dashboardtest;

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

// Each opening of the Overview or the Running page has the power log read
// again: the awake hours they show follow a sleep since the last look.
TEST(DesktopDashboardView, TheOverviewAndRunningPagesAskForTheAwakeHoursAtEachOpening) {
    Dashboard dashboard;
    dashboard.show();
    QSignalSpy asked(&dashboard.model.overview(), &OverviewState::awakeAsked);
    const auto open = [&](DesktopSection section) {
        dashboard.model.navigate(section);
        QApplication::processEvents();
        EXPECT_EQ(dashboard.model.desktopSection(), section);
    };
    open(DesktopSection::devices);
    const auto before = asked.size();
    open(DesktopSection::dashboard);
    EXPECT_EQ(asked.size(), before + 1);
    open(DesktopSection::devices);
    EXPECT_EQ(asked.size(), before + 1) << "a page without the hours asks nothing";
    open(DesktopSection::dashboard);
    EXPECT_EQ(asked.size(), before + 2);
    open(DesktopSection::appsRunning);
    EXPECT_EQ(asked.size(), before + 3);
}

TEST(DesktopDashboardView, TheSidebarsCleanRowOpensTheCleanPage) {
    Dashboard dashboard;
    test::FakeShellCleanService clean;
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

// The Extensions and Profiles rows open their pages; each appearance reads
// the browsers again (a profile added since shows), a running scan is not
// started a second time.
TEST(DesktopDashboardView, TheSidebarsBrowserRowsOpenTheirPagesAndEachReadsAgain) {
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
    EXPECT_EQ(scans(), 2) << "a finished scan is read again at the next opening";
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

}  // namespace
}  // namespace dashboardSidebarRowsTest
}  // namespace vantry
