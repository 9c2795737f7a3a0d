#pragma once

#include "ai/services/AIServicing.h"
#include "app/services/AppShellServicing.h"
#include "apps/services/AppsServicing.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "checkup/services/CheckupServicing.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "support/FakeDiskService.h"
#include "helper/services/MaintenanceServicing.h"
#include "model/services/AppServices.h"
#include "network/services/NetworkServicing.h"

#include <QObject>

#include <set>
#include <string>
#include <vector>

namespace vantry::test {

// The clean service's scan as the sidebar reads it, changed by the test,
// with the signals of the real service.
class FakeShellCleanService final : public QObject, public CleanServicing {
    Q_OBJECT
public:
    void setScan(bool scanning, std::optional<CleanScanProgress> progress, std::optional<CleanScanSnapshot> snapshot) {
        scanning_ = scanning;
        progress_ = std::move(progress);
        snapshot_ = std::move(snapshot);
        emit scanningChanged();
    }

    const std::optional<CleanScanSnapshot>& snapshot() const override { return snapshot_; }
    const std::optional<CleanScanProgress>& scanProgress() const override { return progress_; }
    bool isScanning() const override { return scanning_; }
    bool isCleaning() const override { return false; }
    int cleanedCount() const override { return 0; }
    int cleanTotal() const override { return 0; }
    const std::optional<CleanReceipt>& lastReceipt() const override { return receipt_; }
    std::int64_t freedSoFar() const override { return 0; }
    std::int64_t diskCapacityBytes() const override { return 0; }
    const CleanKeepList& keepList() const override { return keepList_; }
    const CleanHistory& history() const override { return history_; }
    void reveal(const CleanFinding&) override {}
    void stopScan() override {}
    bool isPlunging() const override { return false; }
    const SmartPlungeLedger& plungeLedger() const override { return ledger_; }
    CleanStage stage() const override { return CleanStage::invitation; }
    CleanSelectionStore& review() override { return review_; }
    void startScan() override { ++scansStarted; }
    QCoro::Task<> clean(std::vector<CleanFinding>) override { co_return; }
    void stopClean() override {}
    void dismissReceipt() override {}
    void reloadHistory() override {}
    void keepAlways(const std::vector<CleanFinding>&) override {}
    void offerAgain(const std::string&) override {}
    std::vector<CleanComparison> snapshotComparisons() const override { return {}; }
    std::vector<CleanComparison> receiptComparisons() const override { return {}; }
    void setPlungeSchedule(SmartPlungeSchedule) override {}
    void setPlungeGroup(SmartPlungeGroup, bool) override {}

    // How many looks the page asked for.
    int scansStarted = 0;

signals:
    void snapshotChanged();
    void scanProgressChanged();
    void scanningChanged();

private:
    bool scanning_ = false;
    std::optional<CleanScanProgress> progress_;
    std::optional<CleanScanSnapshot> snapshot_;
    std::optional<CleanReceipt> receipt_;
    CleanKeepList keepList_;
    CleanHistory history_;
    SmartPlungeLedger ledger_;
    CleanSelectionStore review_;
};

// The app shell, the apps, disk and maintenance services as the main window
// reaches them, recording each call by name.
// The network service as the main window reaches it, recorded.
class FakeNetworkService final : public NetworkServicing {
public:
    explicit FakeNetworkService(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;

    void refreshSockets() override { calls.push_back("network.refreshSockets"); }
    void refreshUsage() override { calls.push_back("network.refreshUsage"); }
    void closePort(NetworkSocket) override { calls.push_back("network.closePort"); }
};

// The AI service as the AI page reaches it, recorded.
class FakeAIService final : public AIServicing {
public:
    explicit FakeAIService(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;

    void refreshAgentUsage() override { calls.push_back("ai.refreshAgentUsage"); }
    void refreshInstalledAgents() override { calls.push_back("ai.refreshInstalledAgents"); }
    void refreshResidue() override { calls.push_back("ai.refreshResidue"); }
    void reclaimCaches(const std::vector<AIResidueItem>&) override { calls.push_back("ai.reclaimCaches"); }
    void archiveTranscripts(const std::vector<AIResidueItem>&) override { calls.push_back("ai.archiveTranscripts"); }
    void removeTranscript(const std::string&) override { calls.push_back("ai.removeTranscript"); }
};

// The browsers service as the browser pages reach it, recorded.
class FakeBrowsersService final : public BrowserInventoryServicing {
public:
    explicit FakeBrowsersService(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;

    QCoro::Task<> scan() override {
        calls.push_back("browsers.scan");
        co_return;
    }
    void openExtensionsPage(const InstalledExtension& extension, const DetectedBrowser&) override {
        calls.push_back("browsers.openExtensionsPage " + extension.id());
    }
};

// The checkup service as the Checkup page reaches it: no report, idle;
// a run and a stop are recorded.
class FakeCheckupService final : public CheckupServicing {
public:
    explicit FakeCheckupService(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;

    const std::optional<CheckupReport>& report() const override { return report_; }
    bool isRunning() const override { return false; }
    std::optional<CheckCategory> currentCategory() const override { return std::nullopt; }
    int completedCount() const override { return 0; }
    int plannedCount() const override { return 0; }
    QCoro::Task<> run() override {
        calls.push_back("checkup.run");
        co_return;
    }
    void cancel() override { calls.push_back("checkup.cancel"); }

private:
    std::optional<CheckupReport> report_;
};

// The apps service as the main window reaches it: the calls the window makes
// are recorded by name into the shared log, the rest do nothing.
class FakeAppsService final : public AppsServicing {
public:
    explicit FakeAppsService(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;

    void checkForUpdates() override { calls.push_back("apps.checkForUpdates"); }
    void updateApp(const AppUpdate&) override {}
    void updateAll() override {}
    void ignoreUpdate(const AppUpdate&) override {}
    std::optional<std::string> systemUpdaterName() const override { return updaterName; }
    void openSystemUpdater() override { calls.push_back("apps.openSystemUpdater"); }
    std::optional<std::string> updaterName;
    void readStartupItems() override { calls.push_back("apps.readStartupItems"); }
    void refreshStartupItems() override {}
    void setBackgroundItem(const BTMItem&, bool) override {}
    void setStartupItem(const StartupItem&, bool) override {}
    void removeLoginItem(const LoginItem&) override {}
    void openLoginItemsSettings() override {}

    void refresh() override { calls.push_back("apps.refresh"); }
    void refreshIfStale() override { calls.push_back("apps.refreshIfStale"); }
    void surveyFootprint(const InstalledApp&) override {}
    void surveyMissingFootprints(const std::vector<InstalledApp>&) override {}
    void removeItems(const std::vector<std::string>&, const InstalledApp&) override {}
    void uninstallBatch(std::vector<InstalledApp>, std::map<std::string, std::vector<std::string>>, bool,
                        std::set<std::string>, std::function<void()>) override {}
    void retryUninstall(std::vector<InstalledApp>, std::map<std::string, std::vector<std::string>>, bool,
                        std::set<std::string>) override {}
    void requestUninstallStop() override {}
    void dismissUninstallRun() override {}
    void refreshPinnedDockTiles() override {}
};

class FakeShellServices final : public AppShellServicing, public MaintenanceServicing {
public:
    std::vector<std::string> calls;
    FakeDiskService disk{calls};
    FakeNetworkService network{calls};
    FakeAppsService apps{calls};
    FakeCheckupService checkup{calls};
    FakeBrowsersService browsers{calls};
    FakeAIService ai{calls};
    AppServices services;

    FakeShellServices() {
        services.shell = this;
        services.apps = &apps;
        services.maintenance = this;
        services.disk = &disk;
        services.fileActions = &disk;
        services.leftovers = &disk;
        services.trash = &disk;
        services.network = &network;
        services.checkup = &checkup;
        services.browsers = &browsers;
        services.ai = &ai;
    }

    void openWindow(VantryWindow window) override { calls.push_back("openWindow(" + name(window) + ")"); }
    void openSettings(SettingsTab) override { calls.push_back("openSettings"); }
    void dashboardDidAppear() override {}
    void dashboardDidDisappear() override {}
    void popoverDidOpen() override { calls.push_back("popoverDidOpen"); }
    void closeStatusPanel() override { calls.push_back("closeStatusPanel"); }
    void completeOnboarding() override { calls.push_back("completeOnboarding"); }
    void requestQuit() override { calls.push_back("requestQuit"); }
    void openSystemSettingsPane(SystemSettingsLink link) override {
        calls.push_back("openPane(" + std::string(rawValue(settingsPane(link))) + ")");
    }
    bool canOpenSystemSettingsPane(SystemSettingsLink link) const override { return openablePanes.contains(link); }
    // The panes this desktop has (none unless a test says so).
    std::set<SystemSettingsLink> openablePanes;
    void restartMac() override { calls.push_back("restartMac"); }
    void applyMenuBarOnly(bool menuBarOnly) override {
        calls.push_back(menuBarOnly ? "applyMenuBarOnly(on)" : "applyMenuBarOnly(off)");
    }
    void alertSwitchesChanged() override { calls.push_back("alertSwitchesChanged"); }
    void setLaunchAtLogin(bool enabled) override {
        calls.push_back(enabled ? "setLaunchAtLogin(on)" : "setLaunchAtLogin(off)");
    }

    void refresh() override { calls.push_back("maintenance.refresh"); }
    void run(std::optional<std::vector<std::string>>) override {}

    std::size_t count(const std::string& call) const {
        return static_cast<std::size_t>(std::ranges::count(calls, call));
    }

private:
    static std::string name(VantryWindow window) {
        switch (window) {
            case VantryWindow::dashboard: return "dashboard";
            case VantryWindow::settings: return "settings";
            case VantryWindow::about: return "about";
            default: return "other";
        }
    }
};

}  // namespace vantry::test
