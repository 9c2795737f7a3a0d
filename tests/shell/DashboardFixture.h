#pragma once

// The main window's dashboard over a model of its own and fake services,
// 1080 by 760.
#include "developer/views/DesktopDeveloperView.h"
#include "FakeShellServices.h"
#include "apps/services/AppsState.h"
#include "ask/views/AskThreadView.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/UninstallReviewOverlay.h"
#include "ui/views/KitText.h"

#include "app/services/VantryModel.h"
#include "checkup/views/CheckupPage.h"
#include "app/views/OverviewGrid.h"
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
#include "app/services/PermissionsState.h"
#include "app/views/DesktopDashboardView.h"

#include "devices/services/DevicesServicing.h"
#include "devices/views/DesktopDevicesView.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/SectionPlaceholderPage.h"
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
#include "app/views/SidebarRow.h"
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

namespace vantry::dashboardtest {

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

}  // namespace vantry::dashboardtest
