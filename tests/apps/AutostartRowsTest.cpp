#include "platform/AppLoginItem.h"
#include "platform/AtomicFile.h"
#include "platform/AutostartSwitch.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace vantry {
namespace autostartRowsTest {
namespace {

namespace fs = std::filesystem;

// One entry of the user's autostart folder as the disk holds it: its bytes
// (through a link), its mode, and where a link leads.
struct Held {
    std::string bytes;
    unsigned mode = 0;
    std::string link;
    friend bool operator==(const Held&, const Held&) = default;
};

std::map<std::string, Held> heldIn(const std::string& folder) {
    std::map<std::string, Held> held;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        struct stat info {};
        ::stat(path.c_str(), &info);
        held[path] = {readWholeFile(path).value_or("<missing>"), info.st_mode & 07777u,
                      entry.is_symlink() ? fs::read_symlink(entry.path()).string() : std::string()};
    }
    return held;
}

// The user's own entries (mode 0600, one with no final newline, one a link
// into the user's dotfiles): turning any one off and on again gives back its
// bytes and mode, a link stays a link, nothing is deleted and the others stay
// byte for byte; switching launch at login on and off touches none of them.
TEST(AutostartRowsTest, TheUsersEntriesComeBackByteForByteAndTheOthersStayUntouched) {
    test::TempFolder temp;
    test::ScopedEnv home("HOME", temp / "home");
    DesktopApplications::Folders folders;
    folders.configHome = temp / "home/.config";
    folders.configDirs = {temp / "xdg"};
    temp.mkdir("xdg/autostart");
    const std::string autostart = temp.mkdir("home/.config/autostart");
    const std::string plain = temp.write("home/.config/autostart/tray.desktop",
                                         "[Desktop Entry]\nType=Application\nName=Tray\nExec=tray\n");
    const std::string unended = temp.write("home/.config/autostart/sync.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Sync\nExec=sync-tool");
    const std::string target = temp.write("home/dotfiles/autostart/notes.desktop",
                                          "# kept in git\n[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
    temp.symlink("home/.config/autostart/notes.desktop", "../../dotfiles/autostart/notes.desktop");
    for (const auto& file : {plain, unended, target}) fs::permissions(file, fs::perms(0600));
    const auto before = heldIn(autostart);
    const std::string linked = autostart + "/notes.desktop";

    for (const auto& entry : {plain, unended, linked}) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(AutostartSwitch::setEnabled(folders, entry, false));
        auto now = heldIn(autostart);
        EXPECT_NE(now.at(entry).bytes, before.at(entry).bytes) << "turned off";
        EXPECT_EQ(now.at(entry).mode, 0600u);
        EXPECT_EQ(now.at(entry).link, before.at(entry).link);
        now.erase(entry);
        auto others = before;
        others.erase(entry);
        EXPECT_EQ(now, others);
        ASSERT_TRUE(AutostartSwitch::setEnabled(folders, entry, true));
        EXPECT_EQ(heldIn(autostart), before);
    }

    AutostartLoginItem item(folders, "/opt/vantry/bin/vantry");
    ASSERT_TRUE(item.registerItem());
    auto registered = heldIn(autostart);
    EXPECT_TRUE(registered.contains(item.path()));
    registered.erase(item.path());
    EXPECT_EQ(registered, before);
    ASSERT_TRUE(item.unregisterItem());
    EXPECT_EQ(heldIn(autostart), before);
    EXPECT_EQ(readWholeFile(target).value_or(""), "# kept in git\n[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
}

}  // namespace
}  // namespace autostartRowsTest
}  // namespace vantry
