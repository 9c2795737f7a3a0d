#include "apps/AppLaunchRecord.h"
#include "platform/ApplicationLookup.h"
#include "apps/InstallFacts.h"
#include "apps/PackageRegistry.h"
#include "files/FileUse.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace installFactsTest {
namespace {

using test::FakeCommandRunner;
using test::makeBundle;
using test::TempFolder;

class UsageIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUse::setAccessTimeProbeForTesting([](const std::string&) { return std::optional<bool>(true); });
    }
    void TearDown() override { FileUse::setAccessTimeProbeForTesting({}); }

    std::string app(const std::string& relative, const std::string& id, std::optional<long> started) {
        std::string bundle = makeBundle(temp, relative, {{"CFBundleIdentifier", id}, {"CFBundleExecutable", "run"}});
        // Started after it was written, or never since.
        test::setTimes(bundle + "/Contents/MacOS/run", started.value_or(1'500'000'000), 1'500'000'000);
        return bundle;
    }

    // A mount table whose one mount records every access (strictatime) or
    // moves access times lazily (relatime).
    AppLastUse lastUse(const char* options) {
        mounts.write("proc/self/mountinfo", std::string("22 1 259:2 / / ") + options + " - ext4 /dev/sda1 rw\n");
        return AppLastUse({temp / "no-state", temp / "no-store", mounts.path(), std::chrono::system_clock::now()});
    }

    TempFolder temp;
    TempFolder mounts;
};

TEST_F(UsageIndexTest, TheLaterUseWinsTiesKeepTheFirstFolder) {
    const std::string system = temp.mkdir("Applications");
    const std::string user = temp.mkdir("home/Applications");
    const std::string later = app("home/Applications/Later.app", "org.example.later", 1'700'000'000);
    app("Applications/Later.app", "org.example.later", 1'600'000'000);
    const std::string tie = app("Applications/Tie.app", "org.example.tie", std::nullopt);
    app("home/Applications/Tie.app", "org.example.tie", std::nullopt);
    temp.mkdir("Applications/NoPlist.app");
    makeBundle(temp, "Applications/NoId.app", {{"CFBundleName", "NoId"}});
    temp.mkdir("Applications/Not an app");

    const AppLastUse strict = lastUse("rw");
    auto index = appUsageIndex({system, user, temp / "missing"}, nullptr, {}, &strict);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("org.example.later").bundlePath, later);
    EXPECT_EQ(index.at("org.example.later").lastUsed, test::unixSeconds(1'700'000'000));
    EXPECT_EQ(index.at("org.example.later").useCount, 0);
    EXPECT_EQ(index.at("org.example.tie").bundlePath, tie);
    EXPECT_EQ(index.at("org.example.tie").lastUsed, std::nullopt);

    EXPECT_EQ(AppLaunchRecord::fromBundle(temp / "Applications/Gone.app"), std::nullopt);
    auto noPlist = AppLaunchRecord::fromBundle(temp / "Applications/NoPlist.app");
    ASSERT_TRUE(noPlist);
    EXPECT_EQ(noPlist->bundleID, "");

    // Where anything reading the file moves its access time, it says nothing.
    const AppLastUse relaxed = lastUse("rw,relatime");
    index = appUsageIndex({system, user}, nullptr, {}, &relaxed);
    EXPECT_EQ(index.at("org.example.later").lastUsed, std::nullopt);
}

TEST_F(UsageIndexTest, DesktopApplicationsJoinUnderTheirDesktopIds) {
    DesktopApplications::Folders folders;
    folders.dataHome = temp.mkdir("data");
    folders.dataDirs = {temp.mkdir("usr/share")};
    const std::string program = temp.write("bin/maps", "#!");
    ::chmod(program.c_str(), 0755);
    test::setTimes(program, 1'710'000'000, 1'500'000'000);
    temp.write("usr/share/applications/org.gnome.Maps.desktop",
               "[Desktop Entry]\nType=Application\nName=Maps\nExec=maps %u\n");
    temp.write("usr/share/applications/handler.desktop",
               "[Desktop Entry]\nType=Application\nName=H\nExec=maps\nNoDisplay=true\n");
    DesktopApplications desktop(folders);
    const AppLastUse strict = lastUse("rw");
    auto index = appUsageIndex({}, &desktop, temp / "bin", &strict);
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index.at("org.gnome.Maps").bundlePath, temp / "usr/share/applications/org.gnome.Maps.desktop");
    EXPECT_EQ(index.at("org.gnome.Maps").lastUsed, test::unixSeconds(1'710'000'000));
}

TEST(InstallFactsTest, PackageIdentifiersAndNameKeys) {
    TempFolder temp;
    FakeCommandRunner runner;
    // The installed-identity register: what still has its files, never what left only its configuration.
    PackageRegistry registry;
    registry.debianInstalled = {"htop", "  Orbit-Helper \t", "node-npm", "", "ab"};
    registry.debianConfigOnly = {"oldeditor"};
    registry.flatpaks = {"org.gnome.Calculator"};
    registry.snaps = {"Spotify"};
    auto identifiers = installedPackageIDs(registry);
    EXPECT_EQ(identifiers, (std::set<std::string>{"ab", "htop", "node-npm", "orbit-helper", "org.gnome.calculator",
                                                  "spotify"}));

    const std::string folder = temp.mkdir("Applications");
    temp.mkdir("Applications/Paper Tiger.app");
    temp.mkdir("Applications/Orbit Setup 2.app");
    temp.mkdir("Applications/X1.app");  // a key of one letter
    temp.mkdir("Applications/Readme.txt");
    auto keys = installedNameKeys({folder, temp / "missing"}, identifiers, runner);
    EXPECT_EQ(keys, (std::set<std::string>{"calculator", "htop", "nodenpm", "orbit", "orbithelper", "papertiger",
                                           "spotify"}));
    // Given identifiers are used as they are; no tool is asked.
    EXPECT_EQ(installedNameKeys({}, std::set<std::string>{"a.b.ThreeLetters"}, runner),
              (std::set<std::string>{"threeletters"}));
    EXPECT_TRUE(runner.calls().empty());
}

// The identifiers come from the package systems' tools, never from a macOS
// receipt tool this system lacks.
TEST(InstallFactsTest, TheRegisterIsAskedAndNoReceiptToolIs) {
    FakeCommandRunner runner;
    const auto dpkgQuery = resolveProgram("dpkg-query");
    if (dpkgQuery) runner.answer(*dpkgQuery, PackageRegistry::debianArguments(), {"ii  htop\nrc  oldeditor\n", "", 0});
    const auto identifiers = installedPackageIDs(runner);
    // Where Debian's tool is there, what it lists is what is installed.
    if (dpkgQuery) {
        EXPECT_TRUE(identifiers.contains("htop"));
        EXPECT_FALSE(identifiers.contains("oldeditor"));
    }
    for (const auto& call : runner.calls()) {
        EXPECT_EQ(call.executable.find("pkgutil"), std::string::npos) << call.executable;
        const std::string name = call.executable.substr(call.executable.rfind('/') + 1);
        EXPECT_TRUE(name == "dpkg-query" || name == "flatpak" || name == "snap") << call.executable;
    }
}

TEST(ApplicationLookupTest, DesktopIdsStandForBundleIdentifiers) {
    TempFolder temp;
    DesktopApplications::Folders folders;
    folders.dataHome = temp.mkdir("data");
    folders.dataDirs = {temp.mkdir("usr/share")};
    const std::string maps = temp.write("usr/share/applications/org.gnome.Maps.desktop",
                                        "[Desktop Entry]\nType=Application\nName=Maps\nExec=maps\n");
    const std::string vim =
        temp.write("usr/share/applications/vim.desktop", "[Desktop Entry]\nType=Application\nName=Vim\nExec=vim\n");
    // Debian's own browser: its desktop id has no dot.
    const std::string firefox = temp.write("usr/share/applications/firefox-esr.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=firefox-esr\n");
    // An entry named like a process: a process's name is never taken for an id.
    temp.write("usr/share/applications/Web Content.desktop", "[Desktop Entry]\nType=Application\nName=W\nExec=w\n");
    DesktopApplications applications(folders);

    EXPECT_EQ(applicationURL("org.gnome.Maps", applications), maps);
    EXPECT_EQ(applicationURL("org.gnome.Maps.desktop", applications), maps);
    EXPECT_EQ(applicationURL("org.gnome.Missing", applications), std::nullopt);
    EXPECT_EQ(applicationURL("firefox-esr", applications), firefox);
    EXPECT_EQ(applicationURL("vim", applications), vim);
    EXPECT_EQ(applicationURL("code", applications), std::nullopt);  // not installed here
    EXPECT_EQ(applicationURL("Web Content", applications), std::nullopt);
    EXPECT_EQ(applicationURL("kworker/0:1", applications), std::nullopt);
    EXPECT_EQ(applicationURL("../applications/vim", applications), std::nullopt);
    EXPECT_EQ(applicationURL("", applications), std::nullopt);

    EXPECT_EQ(isBundleIDInstalled("org.gnome.Maps", applications), true);
    EXPECT_EQ(isBundleIDInstalled("org.gnome.Missing", applications), false);
    EXPECT_EQ(isBundleIDInstalled("vim", applications), std::nullopt);
    EXPECT_EQ(isBundleIDInstalled("", applications), std::nullopt);
}

}  // namespace
}  // namespace installFactsTest
}  // namespace vantry
