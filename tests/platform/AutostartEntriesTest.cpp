/*
 * Checks how autostart entries from the user's folder and the ordered system folders merge into
 * one list of login items. The fixture builds the folders in a temporary directory, the cases
 * write desktop files into them and then inspect what AutostartEntries::list returns. The file
 * name is an entry's identity: a file in an earlier folder hides those of the same name in later
 * ones, and the user's folder comes first.
 */
#include "platform/AutostartEntries.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace autostartEntriesTest {
namespace {

using test::TempFolder;

// GoogleTest builds a new fixture for each test, so no entry carries over from one case to the
// next.
class AutostartEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.configHome = temp.mkdir("config");
        folders.configDirs = {temp.mkdir("etc-xdg"), temp.mkdir("vendor-xdg")};
        // With a German locale, Name[de] in the system's tracker.desktop would give "Verfolger" if
        // that copy were read, so the name "Tracker" shows that the user's copy was used.
        folders.language = "de_DE.UTF-8";
    }

    // The keys land in the same group as the fixed lines, so each one needs its own newline.
    void entry(const std::string& folder, const std::string& file, const std::string& keys) {
        temp.write(folder + "/autostart/" + file, "[Desktop Entry]\nType=Application\nExec=x\n" + keys);
    }

    // FAIL() cannot be used in a function that returns a value, so a missing name is recorded as a
    // failure and the test goes on with a default item.
    LoginItem find(const std::vector<LoginItem>& items, const std::string& name) {
        for (const auto& item : items) {
            if (item.name == name) return item;
        }
        ADD_FAILURE() << "no item " << name;
        return {};
    }

    TempFolder temp;
    DesktopApplications::Folders folders;
};

TEST_F(AutostartEntriesTest, TheUsersCopyDecidesAndOffMeansHiddenOrDisabled) {
    entry("etc-xdg", "tracker.desktop", "Name=Tracker\nName[de]=Verfolger\n");
    entry("config", "tracker.desktop", "Name=Tracker\nHidden=true\n");  // turned off by the user
    entry("etc-xdg", "chat.desktop", "Name=Chat\nX-GNOME-Autostart-enabled=false\n");
    entry("vendor-xdg", "chat.desktop", "Name=Vendor Chat\n");  // masked by etc-xdg
    entry("config", "notes.desktop", "Name=Notes\n");
    entry("config", "nameless.desktop", "Comment=no name\n");
    temp.write("config/autostart/readme.txt", "not an entry");

    auto items = AutostartEntries::list(folders);
    // Seven files give four items: the two trackers merge, the two chats merge, and readme.txt has
    // no .desktop suffix.
    ASSERT_EQ(items.size(), 4u);
    // User folder first (by file name), then the system folders.
    EXPECT_EQ(items[0].name, "nameless");
    EXPECT_EQ(items[1].name, "Notes");
    EXPECT_EQ(items[2].name, "Tracker");
    // By file name alone chat.desktop would come first; it is last because its folder is a system
    // one.
    EXPECT_EQ(items[3].name, "Chat");

    EXPECT_TRUE(items[1].enabled);
    EXPECT_EQ(items[1].path, temp / "config/autostart/notes.desktop");
    EXPECT_EQ(items[1].id, items[1].path);
    EXPECT_FALSE(items[2].enabled);
    EXPECT_EQ(items[2].path, temp / "config/autostart/tracker.desktop");
    EXPECT_FALSE(items[3].enabled);
    EXPECT_EQ(items[3].path, temp / "etc-xdg/autostart/chat.desktop");
    for (const auto& item : items) EXPECT_FALSE(item.managedBySystem) << item.name;
}

TEST_F(AutostartEntriesTest, SessionEntriesAreManagedBySystemEvenWhenOverridden) {
    entry("etc-xdg", "settings-daemon.desktop", "Name=Settings Daemon\nX-GNOME-Autostart-Phase=Initialization\n");
    entry("etc-xdg", "keyring.desktop", "Name=Keyring\nX-GNOME-AutoRestart=true\n");
    entry("config", "keyring.desktop", "Name=Keyring\nHidden=true\n");
    // The same keys in the user's own entry make it no part of the session.
    entry("config", "mine.desktop", "Name=Mine\nX-GNOME-Autostart-Phase=Applications\n");

    auto items = AutostartEntries::list(folders);
    EXPECT_TRUE(find(items, "Settings Daemon").managedBySystem);
    // The merged item draws on both files: the system's copy makes it part of the session, the
    // user's copy turns it off.
    LoginItem keyring = find(items, "Keyring");
    EXPECT_TRUE(keyring.managedBySystem);
    EXPECT_FALSE(keyring.enabled);
    EXPECT_FALSE(find(items, "Mine").managedBySystem);
}

TEST_F(AutostartEntriesTest, MissingFoldersGiveNothing) {
    folders.configHome = temp / "absent";
    folders.configDirs = {temp / "absent-too"};
    EXPECT_TRUE(AutostartEntries::list(folders).empty());
    // Folders are named whether or not they exist, the user's first.
    EXPECT_EQ(AutostartEntries::folders(folders),
              (std::vector<std::string>{temp / "absent/autostart", temp / "absent-too/autostart"}));
}

}  // namespace
}  // namespace autostartEntriesTest
}  // namespace vantry
