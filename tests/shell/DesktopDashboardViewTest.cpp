#include "DashboardFixture.h"

#include "developer/views/DesktopDeveloperView.h"
#include "FakeShellServices.h"
#include "support/RecordingQuickTools.h"
#include "ask/views/AskThreadView.h"

#include "checkup/views/CheckupPage.h"
#include "app/views/OverviewGrid.h"
#include "disk/views/DiskSectionView.h"
#include "leftovers/views/LeftoversPage.h"
#include "clean/views/CleanSectionView.h"
#include "model/AppDefaults.h"
#include "network/views/DesktopNetworkView.h"
#include "running/views/RunningAppsView.h"
#include "app/views/DesktopDashboardView.h"

#include "devices/views/DesktopDevicesView.h"
#include "app/views/DesktopSidebarList.h"
#include "tweaks/views/DesktopSystemView.h"
#include "ai/views/AISectionView.h"
#include "browsers/views/DesktopBrowserProfilesView.h"
#include "browsers/views/DesktopBrowsersView.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/NavigationHistoryKey.h"
#include "quicktools/views/ToolboxSection.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace desktopDashboardViewTest {
namespace {

using namespace dashboardtest;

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

TEST(DesktopDashboardView, TheCleanPageAsksForFullDiskAccessOnlyWhenItIsRecordedAsMissing) {
    Dashboard dashboard;
    test::FakeShellCleanService clean;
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

// The window's title says which page shows, as its sidebar row names it;
// a page behind a switch that is off shows the Overview, and says so.
TEST(DesktopDashboardView, TheWindowsTitleNamesThePageShown) {
    Dashboard dashboard;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(dashboard.view.get());
    window.resize(1080, 760);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantry \u2014 Overview"));
    const struct {
        DesktopSection section;
        const char* title;
    } cases[] = {
        {DesktopSection::clean, "Vantry \u2014 Clean"},
        {DesktopSection::disk, "Vantry \u2014 Explore"},
        {DesktopSection::apps, "Vantry \u2014 Installed"},
        {DesktopSection::network, "Vantry \u2014 Overview"},
        {DesktopSection::startup, "Vantry \u2014 Opens at login"},
    };
    for (const auto& c : cases) {
        dashboard.model.navigate(c.section);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title)) << c.title;
    }
    dashboard.model.settings().setFeatures({FeatureFlag::network});
    dashboard.model.navigate(DesktopSection::network);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantry \u2014 Network"));
    column->removeWidget(dashboard.view.get());
    dashboard.view->setParent(nullptr);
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
    // No usage scan has measured a rate yet: the header says it is collecting.
    EXPECT_EQ(dashboard.view->chromeBar()->subtitle(), "Collecting traffic · 0 listening · live");
}

TEST(DesktopDashboardView, TheToolsPageReadsTheSwitchesBackThenTheSocketsEachTimeItShows) {
    Dashboard dashboard;
    dashboard.model.setNeedsOnboarding(false);
    // Its calls join the shell's, so their order shows.
    struct Tools final : test::RecordingQuickTools {
        std::vector<std::string>* shell = nullptr;
        void refreshSwitchStates() override { shell->push_back("quickTools.refreshSwitchStates"); }
    } tools;
    tools.shell = &dashboard.fake.calls;
    dashboard.fake.services.quickTools = &tools;
    dashboard.show();
    const std::vector<std::string> entry{"quickTools.refreshSwitchStates", "network.refreshSockets"};
    dashboard.fake.calls.clear();
    dashboard.model.navigate(DesktopSection::toolbox);
    EXPECT_EQ(dashboard.fake.calls, entry);
    dashboard.model.navigate(DesktopSection::dashboard);
    dashboard.fake.calls.clear();
    dashboard.model.navigate(DesktopSection::toolbox);
    EXPECT_EQ(dashboard.fake.calls, entry);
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
    // The Tools sub-page asks for the developer survey it still lacks and for
    // the installed apps unless they are fresh (its casks' icons) as it comes
    // on screen, then the page's entry asks for its three surveys (the disk
    // service runs one developer survey at a time).
    EXPECT_EQ(dashboard.fake.calls,
              (std::vector<std::string>{"disk.scanDeveloperTools", "apps.refreshIfStale", "disk.scanDeveloperTools",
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
}  // namespace desktopDashboardViewTest
}  // namespace vantry
