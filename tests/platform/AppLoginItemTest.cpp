/*
 * Registers, unregisters and queries an autostart entry, with each case working under a temporary
 * home of its own. The folders helper points the lookup at that home, AutostartLoginItem writes or
 * removes the entry there, and startedProgram reads the file back through DesktopApplications to
 * see which program it names. An entry passes when its parsed Exec= gives back the executable's
 * path as a single argument, whatever quoting the file uses.
 */
#include "platform/AppLoginItem.h"
#include "platform/KeyFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace vantry {
namespace appLoginItemTest {
namespace {

using test::TempFolder;

// User and system folders both lie under the same temporary home, so a test can plant entries in
// either.
DesktopApplications::Folders foldersIn(const TempFolder& home) {
    DesktopApplications::Folders folders;
    folders.configHome = home / "config";
    folders.configDirs = {home / "etc-xdg"};
    return folders;
}

// The program the session would start: Exec= read back the way desktop
// entries are read, with the launcher's "%%" expanded.
std::vector<std::string> startedProgram(const std::string& entryPath) {
    auto entry = DesktopApplications::readEntry(entryPath, "com.dunmarrow.vantry.desktop", "");
    // An entry that cannot be read becomes an empty list, which equals none of the one-word
    // command lines expected below, so the caller's comparison fails.
    if (!entry) return {};
    auto words = DesktopApplications::execArguments(entry->exec);
    for (auto& word : words) {
        // The search resumes one past the percent sign that was kept, so "%%%%" becomes "%%";
        // resuming at the same place would shrink it to a single "%".
        for (std::size_t at = word.find("%%"); at != std::string::npos; at = word.find("%%", at + 1)) word.erase(at, 1);
    }
    return words;
}

TEST(AppLoginItemTest, RegisteringWritesAnEntryThatStartsThisExecutableAndUnregisteringRemovesIt) {
    TempFolder home;
    AutostartLoginItem item(foldersIn(home), "/opt/vantry/bin/vantry");
    EXPECT_EQ(item.path(), home / "config/autostart/com.dunmarrow.vantry.desktop");
    EXPECT_EQ(item.status(), AppLoginItem::Status::notRegistered);

    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), AppLoginItem::Status::enabled);
    EXPECT_EQ(startedProgram(item.path()), std::vector<std::string>{"/opt/vantry/bin/vantry"});
    struct stat info {};
    // st_mode also carries the file type, hence the 0777 mask in the comparison that follows.
    ASSERT_EQ(::stat(item.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Registering twice leaves one entry as it was.
    ASSERT_TRUE(item.registerItem());
    // This counts whatever lies in the folder, so a leftover temporary file would fail it just as
    // a second entry would.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "config/autostart"), {}), 1);

    ASSERT_TRUE(item.unregisterItem());
    EXPECT_FALSE(std::filesystem::exists(item.path()));
    EXPECT_EQ(item.status(), AppLoginItem::Status::notRegistered);
    // Nothing to remove is no failure.
    EXPECT_TRUE(item.unregisterItem());
}

TEST(AppLoginItemTest, TheStatusFollowsWhatTheSessionWouldStart) {
    struct Case {
        const char* entry;  // nullptr: no file
        AppLoginItem::Status expected;
    };
    // Only the second row is on: the text has to parse as an entry, and either Hidden=true or
    // X-GNOME-Autostart-enabled=false is enough to turn it off.
    const std::vector<Case> cases{
        {nullptr, AppLoginItem::Status::notRegistered},
        {"[Desktop Entry]\nType=Application\nExec=vantry\n", AppLoginItem::Status::enabled},
        {"[Desktop Entry]\nType=Application\nExec=vantry\nHidden=true\n", AppLoginItem::Status::notRegistered},
        {"[Desktop Entry]\nType=Application\nExec=vantry\nX-GNOME-Autostart-enabled=false\n",
         AppLoginItem::Status::notRegistered},
        {"not a desktop entry\n", AppLoginItem::Status::notRegistered},
    };
    for (const auto& c : cases) {
        TempFolder home;
        if (c.entry) home.write("config/autostart/com.dunmarrow.vantry.desktop", c.entry);
        // A system entry of the same name is not the app's login item.
        home.write("etc-xdg/autostart/com.dunmarrow.vantry.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
        AutostartLoginItem item(foldersIn(home), "/opt/vantry/bin/vantry");
        EXPECT_EQ(item.status(), c.expected) << (c.entry ? c.entry : "no entry");
    }
}

TEST(AppLoginItemTest, AnyInstalledPathSurvivesTheEntrysQuoting) {
    // The third path holds the characters that stay special inside a quoted Exec= argument, plus a
    // percent sign, which starts a field code unless doubled. Its "100%" therefore has to be
    // stored as "100%%", which startedProgram turns back into "100%".
    const std::vector<std::string> paths{
        "/usr/bin/vantry",
        "/home/me/My Apps/vantry",
        "/opt/100% \"sure\"/$HOME/`x`/back\\slash/vantry",
        "/opt/semi;colon&amp/(v)/vantry",
    };
    for (const auto& path : paths) {
        TempFolder home;
        AutostartLoginItem item(foldersIn(home), path);
        ASSERT_TRUE(item.registerItem()) << path;
        EXPECT_EQ(startedProgram(item.path()), std::vector<std::string>{path}) << path;
    }
    // What cannot stand in an entry is refused, and nothing is written.
    for (const std::string path : {"vantry", "", "/opt/line\nbreak/vantry"}) {
        TempFolder home;
        AutostartLoginItem item(foldersIn(home), path);
        auto registered = item.registerItem();
        ASSERT_FALSE(registered);
        EXPECT_EQ(registered.error(), AppLoginItem::Error::unusableExecutable);
        EXPECT_FALSE(std::filesystem::exists(item.path()));
    }
}

TEST(AppLoginItemTest, AFolderThatCannotBeWrittenIsReported) {
    // A file where the configuration folder should be: nothing can go under it.
    TempFolder home;
    // A plain file blocks even root here, whereas taking away write permission would not.
    home.write("config", "a file");
    AutostartLoginItem blocked(foldersIn(home), "/opt/vantry/bin/vantry");
    auto registered = blocked.registerItem();
    ASSERT_FALSE(registered);
    EXPECT_EQ(registered.error(), AppLoginItem::Error::notWritten);
    // Reading the status through the blocked path counts as having no entry.
    EXPECT_EQ(blocked.status(), AppLoginItem::Status::notRegistered);

    // A folder in the entry's place can be neither replaced nor removed.
    TempFolder other;
    // The file inside matters: an empty folder could be deleted by an ordinary remove call, and
    // unregistering would then succeed.
    other.write("config/autostart/com.dunmarrow.vantry.desktop/inside", "x");
    AutostartLoginItem occupied(foldersIn(other), "/opt/vantry/bin/vantry");
    EXPECT_EQ(occupied.registerItem().error(), AppLoginItem::Error::notWritten);
    EXPECT_EQ(occupied.unregisterItem().error(), AppLoginItem::Error::notRemoved);
    EXPECT_FALSE(userMessage(AppLoginItem::Error::notRemoved).empty());
}

}  // namespace
}  // namespace appLoginItemTest
}  // namespace vantry
