#pragma once

// Apps installed and removed after launch, each as its installer places
// it, under a home and a system of their own, and the Installed list that
// reads and watches them as the app does.
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/services/AppDisappearanceWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

namespace vantry::test {

// None of flatpak's, snapd's or the AppImages' folders is there at launch.
enum class Installer { flatpakUser, flatpakSystem, snap, appImage, systemEntry };
inline constexpr Installer kInstallers[] = {Installer::flatpakUser, Installer::flatpakSystem, Installer::snap,
                                            Installer::appImage, Installer::systemEntry};
inline constexpr int kLaterApps = 2;

inline std::string installerName(Installer by) {
    switch (by) {
    case Installer::flatpakUser: return "flatpak --user";
    case Installer::flatpakSystem: return "flatpak --system";
    case Installer::snap: return "snap";
    case Installer::appImage: return "AppImage";
    case Installer::systemEntry: return "a package's entry";
    }
    return "";
}
inline std::string laterAppName(Installer by, int app) {
    return "Later App " + std::to_string(static_cast<int>(by)) + "." + std::to_string(app);
}

class InstalledSinceLaunch {
public:
    // Read and watched where the app reads and watches: flatpak's and
    // snapd's system folders are under the current system root; of it all,
    // only the home's and the system's applications folders are there.
    void start() {
        namespace fs = std::filesystem;
        fs::create_directories(home() + "/.local/share/applications");
        fs::create_directories(temp / "share/applications");
        auto& parts = harness.parts;
        harness.defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.installed-since-launch");
        harness.defaults->removeAll();
        parts.defaults = harness.defaults;
        DesktopApplications::Folders folders = *parts.desktopFolders;
        folders.dataHome = home() + "/.local/share";
        folders.dataDirs = {temp / "share"};
        parts.desktopFolders = folders;
        exported = folders.withPackageExports();
        parts.ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
        parts.watcher = std::make_shared<AppDisappearanceWatcher>(std::chrono::milliseconds(200));
        const std::string trash = home() + "/.local/share/Trash";
        parts.trashFiles = trash + "/files";
        // What the app watches, but the host's own folders of bundles.
        parts.watchedFolders = watchedAppDirectories(home(), trash, exported.dataHome, exported.dataDirs);
        std::erase_if(parts.watchedFolders, [](const std::string& folder) { return folder.starts_with("/Applications"); });
        parts.unreadablePlaces = [] { return std::vector<std::string>{}; };
        parts.runningApps = [] { return std::map<std::string, std::vector<ProcessToken>>{}; };
        parts.runningCopies = [](const std::string&) { return std::vector<ProcessToken>{}; };
        parts.monotonicNow = [this] {
            std::lock_guard lock(clockMutex);
            return clock;
        };
        parts.timings.reconcileDelay = std::chrono::milliseconds(1);
        parts.timings.reconcileInterval = std::chrono::milliseconds(1);
        harness.service().refresh();
        ASSERT_TRUE(harness.waitFor([&] { return !harness.apps.scanning(); }));
        harness.service().startWatching();
        ASSERT_TRUE(harness.waitFor([&] { return !harness.service().launchReconcileRunning(); }));
    }
    void stop() { harness.release(); }

    void install(Installer by, int app) {
        namespace fs = std::filesystem;
        const std::string id = idOf(by, app);
        auto entry = [&](const std::string& exec) {
            return "[Desktop Entry]\nType=Application\nName=" + laterAppName(by, app) + "\nExec=" + exec + "\n";
        };
        switch (by) {
        case Installer::flatpakUser:
        case Installer::flatpakSystem: {
            // Deployed, then its entry linked into the exports.
            const std::string installation = flatpakInstallation(by);
            const std::string deployed =
                installation + "/app/" + id + "/current/active/export/share/applications/" + id + ".desktop";
            writeFile(deployed, entry("/bin/sh"));
            fs::create_directories(installation + "/exports/share/applications");
            fs::create_symlink(deployed, installation + "/exports/share/applications/" + id + ".desktop");
            break;
        }
        case Installer::snap: placeFile(snapEntry(app), entry("/bin/sh")); break;
        case Installer::appImage: {
            // The image, then its entry written in place, as a person's copy writes it.
            const std::string image = home() + "/Applications/" + id + ".AppImage";
            writeFile(image, "#!/bin/sh\n");
            fs::permissions(image, fs::perms::owner_all);
            writeFile(home() + "/.local/share/applications/" + id + ".desktop", entry(image));
            break;
        }
        case Installer::systemEntry: placeFile(temp / ("share/applications/" + id + ".desktop"), entry("/bin/sh")); break;
        }
    }
    void remove(Installer by, int app) {
        namespace fs = std::filesystem;
        const std::string id = idOf(by, app);
        switch (by) {
        case Installer::flatpakUser:
        case Installer::flatpakSystem:
            fs::remove(flatpakInstallation(by) + "/exports/share/applications/" + id + ".desktop");
            fs::remove_all(flatpakInstallation(by) + "/app/" + id);
            break;
        case Installer::snap: fs::remove(snapEntry(app)); break;
        case Installer::appImage:
            fs::remove(home() + "/.local/share/applications/" + id + ".desktop");
            fs::remove(home() + "/Applications/" + id + ".AppImage");
            break;
        case Installer::systemEntry: fs::remove(temp / ("share/applications/" + id + ".desktop")); break;
        }
    }

    // The apps installed since launch the Installed list shows.
    std::set<std::string> listed() const {
        std::set<std::string> names;
        for (const InstalledApp& app : harness.apps.installed())
            if (app.name.starts_with("Later App")) names.insert(app.name);
        return names;
    }
    // Waits for the list to show `installed`; "" when it does, else what it shows.
    // An app gone leaves the list once its departure is weighed, a while
    // after: the watch's clock moves on meanwhile.
    std::string settle(const std::set<std::string>& installed) {
        const bool shown = QTest::qWaitFor(
            [&] {
                if (listed() == installed) return true;
                {
                    std::lock_guard lock(clockMutex);
                    clock += std::chrono::seconds(130);
                }
                harness.service().recheckPendingDepartures();
                return false;
            },
            10'000);
        if (shown) return "";
        std::string names;
        for (const auto& name : listed()) names += "\"" + name + "\" ";
        return "Installed lists [" + names + "] of the apps installed since launch, where " +
               std::to_string(installed.size()) + " are; ";
    }

private:
    std::string home() const { return temp / "home"; }
    static void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    // Written beside and renamed in, as dpkg and snapd place a file.
    static void placeFile(const std::string& path, const std::string& text) {
        writeFile(path + ".dpkg-new", text);
        std::filesystem::rename(path + ".dpkg-new", path);
    }
    static std::string idOf(Installer by, int app) {
        return "org.example.Later" + std::to_string(static_cast<int>(by)) + "x" + std::to_string(app);
    }
    // The exports' share folders come first, the user's before the
    // system's; snapd's folder comes last.
    std::string flatpakInstallation(Installer by) const {
        const std::string share = exported.dataDirs[by == Installer::flatpakUser ? 0 : 1];
        return share.substr(0, share.size() - std::string_view("/exports/share").size());
    }
    std::string snapEntry(int app) const {
        const std::string snap = "later" + std::to_string(app);
        return exported.dataDirs.back() + "/applications/" + snap + "_" + snap + ".desktop";
    }

    TempFolder temp;
    AppsServiceHarness harness{temp};
    DesktopApplications::Folders exported;
    std::mutex clockMutex;
    DepartureWeighing::Clock::time_point clock = DepartureWeighing::Clock::time_point{} + std::chrono::seconds(1000);
};

}  // namespace vantry::test
