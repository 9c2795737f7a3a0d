#pragma once

#include "app/services/AppServices.h"
#include "app/services/AppShellServicing.h"
#include "apps/services/AppsServicing.h"
#include "helper/services/MaintenanceServicing.h"

#include <string>
#include <vector>

namespace vantry::test {

// The app shell, the apps service and the maintenance service as the main
// window reaches them, recording each call by name.
class FakeShellServices final : public AppShellServicing, public AppsServicing, public MaintenanceServicing {
public:
    std::vector<std::string> calls;
    AppServices services;

    FakeShellServices() {
        services.shell = this;
        services.apps = this;
        services.maintenance = this;
    }

    void openWindow(VantryWindow window) override { calls.push_back("openWindow(" + name(window) + ")"); }
    void openSettings(SettingsTab) override { calls.push_back("openSettings"); }
    void dashboardDidAppear() override {}
    void dashboardDidDisappear() override {}
    void popoverDidOpen() override { calls.push_back("popoverDidOpen"); }
    void completeOnboarding() override { calls.push_back("completeOnboarding"); }
    void requestQuit() override { calls.push_back("requestQuit"); }

    void checkForUpdates() override { calls.push_back("apps.checkForUpdates"); }
    void updateApp(const AppUpdate&) override {}
    void updateAll() override {}
    void ignoreUpdate(const AppUpdate&) override {}
    void readStartupItems() override { calls.push_back("apps.readStartupItems"); }
    void refreshStartupItems() override {}
    void setBackgroundItem(const BTMItem&, bool) override {}
    void setStartupItem(const StartupItem&, bool) override {}
    void removeLoginItem(const LoginItem&) override {}
    void openLoginItemsSettings() override {}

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
