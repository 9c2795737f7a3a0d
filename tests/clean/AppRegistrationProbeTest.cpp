#include "clean/AppRegistrationProbe.h"
#include "files/FilesTestSupport.h"
#include "platform/SystemRoot.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace vantry {
namespace appRegistrationProbeTest {
namespace {

using test::TempFolder;

std::string entry(const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n" + extra;
}

std::string infoPlist(const std::string& identifier) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>)" +
           identifier + "</string></dict></plist>\n";
}

class AppRegistrationProbeTest : public ::testing::Test {
protected:
    TempFolder folder;
    AppRegistrationProbe::Sources sources{
        {folder / "home/.local/share", folder / "usr/share", folder / "var/lib/flatpak/exports/share"},
        {folder / "root/Applications", folder / "home/Applications"}};

    bool registered(const std::string& identifier) const {
        return AppRegistrationProbe(sources).isRegistered(identifier);
    }
};

TEST_F(AppRegistrationProbeTest, DesktopEntriesInAnyDataFolder) {
    folder.write("home/.local/share/applications/org.example.Mine.desktop", entry());
    folder.write("usr/share/applications/org.example.System.desktop", entry());
    folder.write("usr/share/applications/org.example.Quiet.desktop", entry("NoDisplay=true\n"));
    folder.write("usr/share/applications/kde4/org.example.Nested.desktop", entry());
    folder.write("var/lib/flatpak/exports/share/applications/org.example.Flat.desktop", entry());
    folder.write("usr/share/applications/org.example.Gone.desktop", entry("Hidden=true\n"));
    // Hidden in the user's folder, still installed by the system.
    folder.write("home/.local/share/applications/org.example.System.desktop", entry("Hidden=true\n"));

    EXPECT_TRUE(registered("org.example.Mine"));
    EXPECT_TRUE(registered("org.example.System"));
    EXPECT_TRUE(registered("org.example.Quiet")) << "NoDisplay entries are installed apps";
    EXPECT_TRUE(registered("kde4-org.example.Nested"));
    EXPECT_TRUE(registered("org.example.Flat"));
    EXPECT_FALSE(registered("org.example.Gone"));
    EXPECT_FALSE(registered("org.example.Missing"));
    EXPECT_FALSE(registered("org.example.mine")) << "desktop ids keep their case";
    EXPECT_FALSE(registered("../applications/org.example.Mine"));
    EXPECT_FALSE(registered(""));
}

TEST_F(AppRegistrationProbeTest, AnEntryWhoseTryExecProgramIsGoneIsNoLongerInstalled) {
    const std::string program = folder.write("opt/editor/bin/editor", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    const struct {
        const char* id;
        std::string keys;
        bool registered;
    } cases[] = {
        {"org.example.There", "TryExec=" + program + "\n", true},
        {"org.example.Gone", "TryExec=" + folder / "opt/gone/bin/gone" + "\n", false},
        {"org.example.NotRunnable", "TryExec=" + folder.write("opt/plain", "text") + "\n", false},
        {"org.example.OnPath", "TryExec=sh\n", true},
        // Shown on another desktop only, it is still installed here.
        {"org.example.Elsewhere", "OnlyShowIn=Unknown-Desktop;\n", true},
        {"org.example.NotHere", "NotShowIn=GNOME;KDE;XFCE;\n", true},
    };
    for (const auto& c : cases) folder.write("usr/share/applications/" + std::string(c.id) + ".desktop", entry(c.keys));
    for (const auto& c : cases) EXPECT_EQ(registered(c.id), c.registered) << c.id;
}

TEST_F(AppRegistrationProbeTest, AppBundlesInTheApplicationFolders) {
    folder.write("root/Applications/Sketchpad.app/Contents/Info.plist", infoPlist("com.example.Sketchpad"));
    folder.write("root/Applications/Utilities/Probe.app/Contents/Info.plist", infoPlist("com.example.Probe"));
    folder.write("home/Applications/Suite/Tools/Deep.app/Contents/Info.plist", infoPlist("com.example.Deep"));
    folder.mkdir("root/Applications/Bare.app/Contents");
    folder.write("root/Applications/NotABundle/Contents/Info.plist", infoPlist("com.example.Loose"));

    EXPECT_TRUE(registered("com.example.Sketchpad"));
    EXPECT_TRUE(registered("com.example.Probe"));
    EXPECT_TRUE(registered("com.example.Deep"));
    EXPECT_FALSE(registered("com.example.Loose")) << "only .app bundles register";
    EXPECT_FALSE(registered("com.example.sketchpad"));
    EXPECT_FALSE(registered("com.example.Gone"));
}

TEST_F(AppRegistrationProbeTest, ALookupThatCannotRunAnswersRegistered) {
    folder.write("root/Applications/Broken.app/Contents/Info.plist", "not a property list");
    EXPECT_TRUE(registered("com.example.Gone")) << "an unreadable bundle could be the one";

    std::filesystem::remove_all(folder / "root/Applications/Broken.app");
    EXPECT_FALSE(registered("com.example.Gone"));

    // An entries folder that is there but cannot be listed.
    const std::string locked = folder.mkdir("usr/share/applications");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    {
        test::ScopedFilePermissionsEnforced enforced;
        EXPECT_TRUE(registered("com.example.Gone"));
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_FALSE(registered("com.example.Gone"));
}

TEST_F(AppRegistrationProbeTest, CurrentSourcesFollowTheEnvironmentAndTheSystemRoot) {
    test::ScopedEnv dataHome("XDG_DATA_HOME", folder / "data");
    test::ScopedEnv dataDirs("XDG_DATA_DIRS", folder / "usr/share");
    test::ScopedSystemRoot root(folder / "root");
    auto current = AppRegistrationProbe::Sources::current();
    EXPECT_EQ(current.dataFolders,
              (std::vector<std::string>{folder / "data", folder / "data/flatpak/exports/share",
                                        folder / "root/var/lib/flatpak/exports/share", folder / "usr/share",
                                        folder / "root/var/lib/snapd/desktop"}));
    EXPECT_EQ(current.bundleFolders.front(), folder / "root/Applications");
    EXPECT_EQ(current.bundleFolders.back(), homeFolder() + "/Applications");

    folder.write("data/applications/org.example.Here.desktop", entry());
    folder.write("root/System/Applications/Clock.app/Contents/Info.plist", infoPlist("com.example.Clock"));
    EXPECT_TRUE(AppRegistrationProbe::workspaceKnowsApp("org.example.Here"));
    EXPECT_TRUE(AppRegistrationProbe::workspaceKnowsApp("com.example.Clock"));
    EXPECT_FALSE(AppRegistrationProbe::workspaceKnowsApp("org.example.Elsewhere"));
    // Nothing is kept between calls.
    std::filesystem::remove(folder / "data/applications/org.example.Here.desktop");
    EXPECT_FALSE(AppRegistrationProbe::workspaceKnowsApp("org.example.Here"));
}

}  // namespace
}  // namespace appRegistrationProbeTest
}  // namespace vantry
