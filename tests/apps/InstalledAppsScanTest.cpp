#include "apps/InstalledAppsScan.h"
#include "files/FileUse.h"
#include "platform/FileStatus.h"
#include "support/SleepingChild.h"
#include "apps/AppsFixture.h"

#include "support/DpkgAdminFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace installedAppsScanTest {
namespace {

using namespace std::string_literals;
using test::makeBundle;
using test::ScopedSystemRoot;
using test::TempFolder;

std::vector<std::string> relativeTo(const std::string& root, const std::vector<std::string>& paths) {
    std::vector<std::string> result;
    for (const auto& path : paths) result.push_back(path.substr(root.size() + 1));
    return result;
}

TEST(FindAppBundlesTest, WalksThreeLevelsAndNeverIntoPackagesOrLinks) {
    TempFolder temp;
    const std::string root = temp.mkdir("Applications");
    temp.mkdir("Applications/Zeta.app");
    temp.mkdir("Applications/Alpha.app/Contents/Nested.app");  // never entered
    temp.mkdir("Applications/Sub/Beta.app");
    temp.mkdir("Applications/Sub/Deep/Gamma.app");
    temp.mkdir("Applications/Sub/Deep/Deeper/TooDeep.app");
    temp.mkdir("Applications/Kit.bundle/Inner.app");
    temp.mkdir("Applications/Photos.photoslibrary/Inner.app");
    temp.mkdir("Applications/.Hidden.app");
    temp.mkdir("Elsewhere/Linked.app");
    temp.mkdir("Elsewhere/Folder/Reached.app");
    temp.symlink("Applications/Link.app", temp / "Elsewhere/Linked.app");
    temp.symlink("Applications/LinkedFolder", temp / "Elsewhere/Folder");
    temp.mkdir("Applications/Utilities/Tool.app");

    auto found = AppsScanner::findAppBundles({root, root + "/Utilities", temp / "missing"}, 3);
    EXPECT_EQ(relativeTo(root, found),
              (std::vector<std::string>{"Alpha.app", "Link.app", "Sub/Beta.app", "Sub/Deep/Gamma.app",
                                        "Utilities/Tool.app", "Zeta.app"}));
}

TEST(ReadBundleTest, FieldsFromTheInfoPlistAndTheBrokenRule) {
    TempFolder temp;
    auto plain = AppsScanner::readBundle(temp.mkdir("Apps/No Plist.app"));
    EXPECT_EQ(plain.name, "No Plist");
    EXPECT_EQ(plain.bid, std::nullopt);
    EXPECT_EQ(plain.ver, "—");
    EXPECT_FALSE(plain.isApple);
    EXPECT_TRUE(plain.broken);

    auto buildOnly = AppsScanner::readBundle(
        makeBundle(temp, "Apps/Build.app", {{"CFBundleIdentifier", "org.example.build"}, {"CFBundleVersion", "812"}}));
    EXPECT_EQ(buildOnly.ver, "812");
    EXPECT_EQ(buildOnly.bid, "org.example.build");
    EXPECT_FALSE(buildOnly.broken);  // no executable named
    EXPECT_EQ(buildOnly.executable, "");

    auto apple = AppsScanner::readBundle(makeBundle(temp, "Apps/Safari.app",
                                                    {{"CFBundleIdentifier", "com.apple.Safari"},
                                                     {"CFBundleShortVersionString", "17.1"},
                                                     {"CFBundleVersion", "19617"},
                                                     {"CFBundleExecutable", "Safari"}}));
    EXPECT_TRUE(apple.isApple);
    EXPECT_EQ(apple.ver, "17.1");
    EXPECT_FALSE(apple.broken);
    EXPECT_EQ(apple.executable, temp / "Apps/Safari.app/Contents/MacOS/Safari");
    EXPECT_EQ(apple.installed, FileStatus::read(temp / "Apps/Safari.app")->created);

    auto missing = AppsScanner::readBundle(makeBundle(
        temp, "Apps/Missing.app", {{"CFBundleIdentifier", "org.example.m"}, {"CFBundleExecutable", "Missing"}}, false));
    EXPECT_TRUE(missing.broken);
    const std::string dangling = makeBundle(
        temp, "Apps/Dangling.app", {{"CFBundleIdentifier", "org.example.d"}, {"CFBundleExecutable", "Run"}}, false);
    temp.symlink("Apps/Dangling.app/Contents/MacOS/Run", temp / "nowhere");
    EXPECT_TRUE(AppsScanner::readBundle(dangling).broken);
    EXPECT_FALSE(AppsScanner::readBundle(makeBundle(temp, "Apps/EmptyExec.app", {{"CFBundleExecutable", ""}})).broken);
    EXPECT_FALSE(AppsScanner::isBrokenBundle(PropertyValue(PropertyValue::Dictionary{{"CFBundleExecutable", 3}}),
                                             temp / "Apps/EmptyExec.app"));
}

TEST(SortByNameTest, LetterCaseIgnoredAccentsOrderedEqualNamesKeepTheirPlace) {
    std::vector<InstalledApp> apps;
    for (const char* name : {"zebra", "Éclair", "apple", "Banana", "eclair", "Apple"}) {
        apps.emplace_back(std::string("/") + name, name, "/x", std::nullopt, "1", 0, 0, std::vector<std::string>{},
                          std::nullopt, std::nullopt, false, false, "", false, std::nullopt);
    }
    AppsScanner::sortByName(apps);
    std::vector<std::string> names;
    for (const auto& app : apps) names.push_back(app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"apple", "Apple", "Banana", "eclair", "Éclair", "zebra"}));
}

class InstalledAppsScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // dpkg's database and the snap and flatpak folders are the fixture's,
        // never this machine's.
        systemRoot.emplace(temp.mkdir("root"));
        home = temp.mkdir("home");
        folders.configHome = temp.mkdir("home/.config");
        folders.dataHome = temp.mkdir("home/.local/share");
        folders.dataDirs = {temp.mkdir("usr/share")};
        sources.places = AppPlaceRoots::literalOnly(home);
        sources.places.applicationSupport = {home + "/.local/share", home + "/.config"};
        sources.places.caches = {home + "/.cache"};
        sources.desktopSources.home = home;
        sources.desktopSources.dataHome = folders.dataHome;
        sources.desktopSources.searchPath = temp.mkdir("bin");
        sources.scope = [] { return ScanScope{true}; };
        // One mount that records every access, and no desktop record.
        mountsWith("rw");
        sources.lastUse = {temp / "no-state", temp / "no-store", mounts.path(), std::chrono::system_clock::now()};
        FileUse::setAccessTimeProbeForTesting([](const std::string&) { return std::optional<bool>(true); });
    }
    void mountsWith(const char* options) {
        mounts.write("proc/self/mountinfo", std::string("22 1 259:2 / / ") + options + " - ext4 /dev/sda1 rw\n");
    }
    void TearDown() override {
        FileUse::setAccessTimeProbeForTesting({});
        systemRoot.reset();
    }

    TempFolder temp;
    std::optional<ScopedSystemRoot> systemRoot;
    TempFolder mounts;
    std::string home;
    DesktopApplications::Folders folders;
    AppsScanner::InstalledAppsSources sources;
};

TEST_F(InstalledAppsScanTest, BundlesAndDesktopApplicationsInOneList) {
    ScopedSystemRoot root(temp.mkdir("root"));
    const std::string applications = temp.mkdir("root/Applications");
    const std::string foo = makeBundle(temp, "root/Applications/Foo.app",
                                       {{"CFBundleIdentifier", "org.example.foo"},
                                        {"CFBundleShortVersionString", "2.0"},
                                        {"CFBundleExecutable", "Foo"}});
    makeBundle(temp, "root/Applications/Utilities/Terminal.app",
               {{"CFBundleIdentifier", "com.apple.Terminal"}, {"CFBundleShortVersionString", "2.14"}});
    temp.mkdir("home/Library/Application Support/org.example.foo");
    temp.mkdir("home/Library/Caches/com.apple.Terminal");  // Apple apps get no places
    temp.mkdir("home/.local/share/foo");                   // the lower-cased name, in a counterpart
    temp.mkdir("home/.cache/org.example.Viewer");

    // Foo was started after it was written; the usage record is older.
    test::setTimes(foo + "/Contents/MacOS/Foo", 1'700'000'500, 1'600'000'000);
    sources.usageDates = [] {
        return std::map<std::string, Date>{{"org.example.foo", test::unixSeconds(1'700'000'000)},
                                           {"com.apple.Terminal", test::unixSeconds(1'650'000'000)}};
    };

    // A desktop application a Debian package owns, one nobody owns.
    const std::string viewer =
        temp.write("usr/share/applications/org.example.Viewer.desktop",
                   "[Desktop Entry]\nType=Application\nName=viewer\nExec=viewer %f\nIcon=viewer-icon\n");
    temp.write("usr/share/applications/tool.desktop",
               "[Desktop Entry]\nType=Application\nName=Éclair Tool\nExec=/opt/missing/tool\n");
    temp.write("usr/share/applications/hidden-handler.desktop",
               "[Desktop Entry]\nType=Application\nName=Handler\nExec=h\nNoDisplay=true\n");
    const std::string program = temp.write("bin/viewer", "#!");
    ::chmod(program.c_str(), 0755);
    test::DpkgAdminFolder dpkg(temp / "root/var/lib/dpkg");
    dpkg.install({"viewer-pkg", "3.1-2", "2048", "Viewer Team <team@example.org>", {viewer}, "amd64"});
    sources.desktopSources.debian = DebianOwners::shared();
    DesktopApplications desktop(folders);
    sources.desktop = &desktop;

    auto apps =
        AppsScanner::scanInstalledApps({applications, applications + "/Utilities", home + "/Applications"}, sources);
    std::vector<std::string> names;
    for (const auto& app : apps) names.push_back(app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Éclair Tool", "Foo", "Terminal", "viewer"}));

    const InstalledApp& fooApp = test::findBy(apps, &InstalledApp::name, "Foo");
    EXPECT_EQ(fooApp.id, foo);
    EXPECT_EQ(fooApp.bundlePath, foo);
    EXPECT_EQ(fooApp.bundleId, "org.example.foo");
    EXPECT_EQ(fooApp.version, "2.0");
    EXPECT_EQ(fooApp.assocPaths, (std::vector<std::string>{home + "/Library/Application Support/org.example.foo",
                                                           home + "/.local/share/foo"}));
    EXPECT_EQ(fooApp.lastUsed, test::unixSeconds(1'700'000'500));
    EXPECT_EQ(fooApp.appBytes, 0);
    EXPECT_EQ(fooApp.developer, "");
    EXPECT_FALSE(fooApp.isSystem);
    EXPECT_EQ(fooApp.owner, AppOwner::none);

    const InstalledApp& terminal = test::findBy(apps, &InstalledApp::name, "Terminal");
    EXPECT_EQ(terminal.bundlePath, applications + "/Utilities/Terminal.app");
    EXPECT_TRUE(terminal.isSystem);
    EXPECT_TRUE(terminal.assocPaths.empty());
    EXPECT_EQ(terminal.lastUsed, test::unixSeconds(1'650'000'000));

    const InstalledApp& viewerApp = test::findBy(apps, &InstalledApp::name, "viewer");
    EXPECT_EQ(viewerApp.bundlePath, viewer);
    EXPECT_EQ(viewerApp.bundleId, "org.example.Viewer");
    EXPECT_EQ(viewerApp.owner, AppOwner::dpkg);
    EXPECT_EQ(viewerApp.package, "viewer-pkg");
    EXPECT_EQ(viewerApp.version, "3.1-2");
    EXPECT_EQ(viewerApp.appBytes, 2048 * 1024);
    EXPECT_EQ(viewerApp.developer, "Viewer Team");
    EXPECT_EQ(viewerApp.assocPaths, (std::vector<std::string>{home + "/.cache/org.example.Viewer"}));
    EXPECT_FALSE(viewerApp.isBroken);
    EXPECT_EQ(viewerApp.iconName, "viewer-icon");
    EXPECT_EQ(fooApp.iconName, "");

    const InstalledApp& tool = test::findBy(apps, &InstalledApp::name, "Éclair Tool");
    EXPECT_EQ(tool.owner, AppOwner::none);
    EXPECT_EQ(tool.version, "—");
    EXPECT_TRUE(tool.isBroken);  // its program is not there
}

TEST_F(InstalledAppsScanTest, ALauncherAllFlatpaksOrSnapsShareIsNoneOfTheirs) {
    // Every flatpak starts through the flatpak program and snaps through env
    // and snap: its name and its use belong to no one app.
    ScopedSystemRoot root(temp.mkdir("root"));
    const std::string exports = folders.dataHome + "/flatpak/exports/share";
    folders.dataDirs = {exports, temp / "root/var/lib/snapd/desktop"};
    for (const char* launcher : {"bin/flatpak", "bin/env"}) {
        const std::string path = temp.write(launcher, "#!");
        ::chmod(path.c_str(), 0755);
        test::setTimes(path, 1'700'000'500, 1'600'000'000);  // used since written
    }
    temp.mkdir("home/.cache/flatpak");
    temp.mkdir("home/.config/env");
    temp.write("home/.local/share/flatpak/exports/share/applications/org.gnome.Maps.desktop",
               "[Desktop Entry]\nType=Application\nName=Maps\n"
               "Exec=flatpak run --command=gnome-maps org.gnome.Maps\nX-Flatpak=org.gnome.Maps\n");
    temp.write("root/var/lib/snapd/desktop/applications/firefox_firefox.desktop",
               "[Desktop Entry]\nType=Application\nName=Firefox\nExec=env BAMF=1 /snap/bin/firefox %u\n"
               "X-SnapInstanceName=firefox\n");
    DesktopApplications desktop(folders);
    sources.desktop = &desktop;

    auto apps = AppsScanner::scanInstalledApps({}, sources);
    ASSERT_EQ(apps.size(), 2u);
    for (const auto& app : apps) {
        EXPECT_TRUE(app.assocPaths.empty()) << app.name;
        EXPECT_EQ(app.lastUsed, std::nullopt) << app.name;
    }
}

// An app's last use is the desktop's record of launches where there is one;
// without it, on a relatime mount, nothing is measured and no app reads as
// never opened.
TEST_F(InstalledAppsScanTest, LastUseIsMeasuredOnlyWhereSomethingRecordsIt) {
    for (const char* name : {"seen", "unseen"}) {
        const std::string program = temp.write(std::string("bin/") + name, "#!");
        ::chmod(program.c_str(), 0755);
        test::setTimes(program, 1'700'000'500, 1'600'000'000);  // read since written, by anything
        temp.write(std::string("usr/share/applications/org.example.") + name + ".desktop",
                   std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + name + "\n");
    }
    mountsWith("rw,relatime");
    DesktopApplications desktop(folders);
    sources.desktop = &desktop;
    auto find = [](const std::vector<InstalledApp>& apps, const char* name) {
        return test::findBy(apps, &InstalledApp::name, name);
    };

    auto apps = AppsScanner::scanInstalledApps({}, sources);
    for (const char* name : {"seen", "unseen"}) {
        EXPECT_EQ(find(apps, name).lastUsed, std::nullopt) << name;
        EXPECT_FALSE(find(apps, name).lastUseMeasured) << name;
    }

    sources.lastUse.gnomeApplicationState = temp.write(
        "home/.local/share/gnome-shell/application_state",
        "<?xml version=\"1.0\"?>\n<application-state><context id=\"\">"
        "<application id=\"org.example.seen.desktop\" open-window-count=\"0\" score=\"2\" last-seen=\"1690000000\"/>"
        "</context></application-state>\n");
    apps = AppsScanner::scanInstalledApps({}, sources);
    EXPECT_EQ(find(apps, "seen").lastUsed, test::unixSeconds(1'690'000'000));
    EXPECT_TRUE(find(apps, "seen").lastUseMeasured);
    EXPECT_EQ(find(apps, "unseen").lastUsed, std::nullopt);
    EXPECT_TRUE(find(apps, "unseen").lastUseMeasured);

    // GNOME Shell records uses after the listing: read again, the listed apps
    // carry the dates it wrote, as a new scan would; read once more, the same.
    temp.write("home/.local/share/gnome-shell/application_state",
               "<?xml version=\"1.0\"?>\n<application-state><context id=\"\">"
               "<application id=\"org.example.seen.desktop\" score=\"3\" last-seen=\"1695000000\"/>"
               "<application id=\"org.example.unseen.desktop\" score=\"1\" last-seen=\"1680000000\"/>"
               "</context></application-state>\n");
    const auto again = AppsScanner::lastUseReadAgain(apps, sources);
    EXPECT_EQ(find(again, "seen").lastUsed, test::unixSeconds(1'695'000'000));
    EXPECT_EQ(find(again, "unseen").lastUsed, test::unixSeconds(1'680'000'000));
    const auto rescanned = AppsScanner::scanInstalledApps({}, sources);
    for (const char* name : {"seen", "unseen"}) {
        EXPECT_EQ(find(again, name).lastUsed, find(rescanned, name).lastUsed) << name;
        EXPECT_EQ(find(again, name).lastUseMeasured, find(rescanned, name).lastUseMeasured) << name;
        EXPECT_EQ(find(AppsScanner::lastUseReadAgain(again, sources), name).lastUsed, find(again, name).lastUsed) << name;
    }
}

TEST_F(InstalledAppsScanTest, RunningAppsAreMarked) {
    const std::string applications = temp.mkdir("Applications");
    makeBundle(temp, "Applications/Idle.app", {{"CFBundleIdentifier", "org.example.idle"}});
    const std::string sleeper =
        makeBundle(temp, "Applications/Sleeper.app",
                   {{"CFBundleIdentifier", "org.example.sleeper"}, {"CFBundleExecutable", "Sleeper"}}, false);
    std::filesystem::copy_file("/bin/sleep", sleeper + "/Contents/MacOS/Sleeper");
    test::SleepingChild child(sleeper + "/Contents/MacOS/Sleeper");
    // A desktop application started from a terminal, outside any app scope.
    const std::string dozer = temp / "bin/dozer";
    std::filesystem::copy_file("/bin/sleep", dozer);
    temp.write("home/.local/share/applications/org.example.Dozer.desktop",
               "[Desktop Entry]\nType=Application\nName=Dozer\nExec=dozer %U\n");
    temp.write("home/.local/share/applications/org.example.Napper.desktop",
               "[Desktop Entry]\nType=Application\nName=Napper\nExec=napper %U\n");
    test::SleepingChild dozing(dozer);
    DesktopApplications desktop(folders);
    sources.desktop = &desktop;
    sources.processes = &ProcessTable::system();

    auto apps = AppsScanner::scanInstalledApps({applications}, sources);
    EXPECT_TRUE(test::findBy(apps, &InstalledApp::name, "Sleeper").isRunning);
    EXPECT_FALSE(test::findBy(apps, &InstalledApp::name, "Idle").isRunning);
    EXPECT_TRUE(test::findBy(apps, &InstalledApp::name, "Dozer").isRunning);
    EXPECT_FALSE(test::findBy(apps, &InstalledApp::name, "Napper").isRunning);
}

}  // namespace
}  // namespace installedAppsScanTest
}  // namespace vantry
