// A small program built on the app's own single-instance hand-off and quit
// path, for the tests that need a second process:
//   vantry_shell_probe instance <folder> [argument...]
//       claims the single instance in <folder>; the first copy prints
//       "primary" and then "route <address>" for every hand-off it accepts;
//       a later copy prints "handed-off" (exit 0) or "unreachable" (exit 2).
//   vantry_shell_probe pause-child
//       launches the app delegate, pauses a sleeping child of its own
//       through the suspension registry, prints the child's pid and waits
//       for a quit request (a signal).
#include "app/AppURL.h"
#include "app/services/ApplicationControl.h"
#include "app/services/QuitRequests.h"
#include "app/services/ServiceCalls.h"
#include "app/services/SingleInstance.h"
#include "app/services/VantryAppDelegate.h"
#include "processes/SuspensionManager.h"

#include <QCoreApplication>

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace vantry;

void say(const std::string& line) {
    std::cout << line << std::endl;
}

int instance(const QString& folder, const std::vector<std::string>& arguments) {
    SingleInstance single(folder);
    switch (single.claim(AppURL::handOffAddress(arguments))) {
        case SingleInstance::Claim::handedOff: say("handed-off"); return 0;
        case SingleInstance::Claim::unreachable: say("unreachable"); return 2;
        case SingleInstance::Claim::primary: break;
    }
    QObject::connect(&single, &SingleInstance::routeReceived,
                     [](AppRoute route) { say("route " + std::string(AppURL::address(route))); });
    say(single.listening() ? "primary" : "primary-not-listening");
    return QCoreApplication::exec();
}

// Resumes through the delegate's own registry; every other service call is
// left out, so nothing else of the machine is touched.
class ResumeOnlyCalls final : public ServiceCalls {
public:
    explicit ResumeOnlyCalls(VantryAppDelegate& delegate) : delegate_(delegate) {}
    void resumeAllPaused() override {
        delegate_.suspension()->resumeAll();
        say("resumed");
    }
    void refreshMemory(bool) override {}
    void freeUpMemory() override {}
    void loadMemoryTrend() override {}
    void saveMemoryTrend() override {}
    void stageRescueTargets() override {}
    void scanProcesses(QualityOfService) override {}
    void sensorsTick() override {}
    void vitalsTick() override {}
    void overviewTick() override {}
    void overviewSlowTick() override {}
    QCoro::Task<> readSystemUpdates() override { co_return; }
    void primeMonitorBaselines() override {}
    void updateBackgroundActivity() override {}
    void alertSwitchesChanged() override {}
    void monitorsTick() override {}
    void scanDiskCategories() override {}
    void scanDeveloperTools() override {}
    void scanConfig() override {}
    void scanLeftovers() override {}
    void binTick() override {}
    void reviewDiskSelection() override {}
    void syncPausedOverlay() override {}
    void reconcilePausedProcesses(std::function<void(long)>) override {}
    void refreshHelperState() override {}
    void reconcileDaemon() override {}
    void applyFanMode(FanMode) override {}
    bool handBackFans(double) override { return true; }
    void closeHelperConnection() override {}
    void refreshEnergy() override {}
    void enableHelper() override {}
    void heartbeat() override {}
    void startRunLoopWatchdog() override {}
    void stopRunLoopWatchdog() override {}
    void startHangWatch() override {}
    void stopHangWatch() override {}
    void checkForUpdates() override {}
    void widenScanScope() override {}
    QCoro::Task<> hydrateCleanLedgers() override { co_return; }
    QCoro::Task<> hydrateSystemLedger() override { co_return; }
    void refreshDiskSpace() override {}
    void checkForAppUpdates() override {}
    void scanStartupItems() override {}
    void openLeftoversReview(const std::vector<std::string>&) override {}
    void moveNotchLeftovers(const NotchLeftoversCommit&, std::function<void(const NotchLeftoversReceipt&)>) override {}
    std::vector<std::string> departedAppIDs() override { return {}; }
    void scanInstalledApps() override {}
    void startAppWatch() override {}
    void stopAppWatch() override {}
    void refreshPermissions() override {}
    void refreshAndSettlePermissions() override {}
    void openPermissionGate() override {}
    bool networkShouldPoll() override { return false; }
    bool networkShouldListSockets() override { return false; }
    void refreshNetworkSockets() override {}
    void refreshNetworkUsage() override {}
    void startDevices() override {}
    void scanDevices() override {}
    void stopDevices() override {}
    void refreshQuickToolSwitches() override {}
    void stopQuickTools() override {}
    void flushNetworkHistory() override {}

private:
    VantryAppDelegate& delegate_;
};

class ExitingApplication final : public ApplicationControl {
public:
    void setActivationPolicy(ActivationPolicy) override {}
    void activate() override {}
    void bringDashboardForward() override {}
    DashboardPresence dashboardPresence() const override { return DashboardPresence::none; }
    void openExternalURL(std::string_view) override {}
    void showAlert(std::string_view, std::string_view) override {}
    void quit() override { QCoreApplication::exit(0); }
};

int pauseChild() {
    QuitRequests quitRequests;
    ExitingApplication application;
    VantryAppDelegateParts parts;
    parts.application = &application;
    parts.serviceCalls = [](VantryAppDelegate& delegate) { return std::make_unique<ResumeOnlyCalls>(delegate); };
    // No global shortcuts reach the desktop from here.
    parts.shortcutBackends = GlobalShortcutRegistrar::Backends{};
    VantryAppDelegate delegate(std::move(parts));
    QObject::connect(&quitRequests, &QuitRequests::requested, &delegate, [&delegate] { delegate.requestQuit(); });
    delegate.didFinishLaunching();

    pid_t child = 0;
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "120";
    char* argv[] = {sleepPath, seconds, nullptr};
    if (::posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ) != 0) return 3;
    // Wait until the child runs the sleep program, so it is the process recorded.
    const auto expected = std::filesystem::weakly_canonical(sleepPath);
    for (int attempt = 0; attempt < 400; ++attempt) {
        std::error_code error;
        if (std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error) == expected) break;
        ::usleep(5000);
    }
    if (!delegate.suspension()->suspend(child)) return 4;
    say(std::to_string(child));
    int status = QCoreApplication::exec();
    say("exited");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "instance") {
        return instance(QString::fromStdString(arguments[1]), {arguments.begin() + 2, arguments.end()});
    }
    if (arguments.size() == 1 && arguments[0] == "pause-child") return pauseChild();
    std::fprintf(stderr, "usage: vantry_shell_probe instance <folder> [argument...] | pause-child\n");
    return 64;
}
