#include "processes/OpenApplications.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

namespace vantry {
namespace {

DesktopApplications::Folders foldersIn(const test::TempFolder& folder) {
    DesktopApplications::Folders folders;
    folders.configHome = folder / "config";
    folders.dataHome = folder / "data";
    return folders;
}

TEST(OpenApplicationsTest, ScopeNamesGiveDesktopIds) {
    using OpenApplications::desktopIdCandidates;
    EXPECT_EQ(desktopIdCandidates("/user.slice/app.slice/app-gnome-org.gnome.Terminal-42.scope"),
              (std::vector<std::string>{"gnome-org.gnome.Terminal", "org.gnome.Terminal"}));
    EXPECT_EQ(desktopIdCandidates("/app.slice/app-firefox-1234.scope"), std::vector<std::string>{"firefox"});
    EXPECT_EQ(desktopIdCandidates("/app.slice/app-flatpak-org.example.My\\x2dApp-7.scope"),
              (std::vector<std::string>{"flatpak-org.example.My-App", "org.example.My-App"}));
    EXPECT_TRUE(desktopIdCandidates("/system.slice/postgresql.service").empty());
    EXPECT_TRUE(desktopIdCandidates("").empty());
}

TEST(OpenApplicationsTest, BundlesAndDesktopScopesOfTheUser) {
    test::TempFolder folder;
    std::string entry = folder.write("data/applications/org.gnome.TextEditor.desktop",
                                     "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n");
    DesktopApplications applications(foldersIn(folder));
    ProcessTable recorded(std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic");
    EXPECT_EQ(OpenApplications::regularBundlePaths(recorded, applications, 1000), std::set<std::string>{entry});
    EXPECT_TRUE(OpenApplications::regularBundlePaths(recorded, applications, 4321).empty());

    std::string executable = test::makeAppShapedSleep(folder, "Foo");
    test::ChildProcess app({executable, "30"});
    ASSERT_TRUE(test::eventually([&] { return ProcessTable::system().readExecutablePath(app.pid()) == executable; }));
    auto running = OpenApplications::regularBundlePaths(ProcessTable::system(), applications);
    EXPECT_TRUE(running.contains(folder / "Foo.app"));
}

}  // namespace
}  // namespace vantry
