/*
 * Turns desktop autostart entries off and on through AutostartSwitch::setEnabled, then checks the
 * bytes on disk and whether AutostartEntries::list reports the entry as enabled. The fixture has
 * two folders, the user's under config and the system's under xdg. A user's own entry is edited
 * where it is, while a system entry is overridden by a marked copy with the same file name in the
 * user's folder. That copy is deleted again once the system entry alone would start. Refused links
 * and files must come through unchanged.
 */
#include "platform/AutostartEntries.h"
#include "platform/AutostartSwitch.h"
#include "platform/AtomicFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace vantry {
namespace autostartSwitchTest {
namespace {

using test::TempFolder;

class AutostartSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // setEnabled and the listing both get their folders from here, so the tests work inside
        // the temporary tree. Both autostart folders exist from the start; the test for a missing
        // one removes it itself.
        folders.configHome = temp / "config";
        folders.configDirs = {temp / "xdg"};
        temp.mkdir("config/autostart");
        temp.mkdir("xdg/autostart");
    }

    std::string user(const std::string& name) const { return temp / ("config/autostart/" + name); }
    std::string system(const std::string& name) const { return temp / ("xdg/autostart/" + name); }
    // The placeholder stands in for a file that cannot be read, so a comparison with expected text
    // fails with a readable message.
    std::string read(const std::string& path) const { return readWholeFile(path).value_or("<missing>"); }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    // Whether the session would start the entry, as the listing reads it.
    bool starts(const std::string& name) const {
        // Matches by file name alone, so a user's override and the system entry it covers are
        // looked up under one name, and the first match decides.
        for (const auto& item : AutostartEntries::list(folders)) {
            if (std::filesystem::path(item.path).filename() == name) return item.enabled;
        }
        // An entry that is not listed counts as not starting. A false result alone therefore does
        // not show that the file is there and switched off, which is why many tests also compare
        // its bytes.
        return false;
    }

    TempFolder temp;
    DesktopApplications::Folders folders;
};

// The second group has a Hidden key of its own, so an edit that searched the whole file instead of
// just [Desktop Entry] would show up in the comparison.
constexpr const char* kTray =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Tray\n"
    "Exec=tray --minimized\n"
    "\n"
    "[Desktop Action Quit]\n"
    "Name=Quit\n"
    "Hidden=false\n";

TEST_F(AutostartSwitchTest, TheUsersOwnEntryIsEditedInPlace) {
    temp.write("config/autostart/tray.desktop", kTray);
    // Hidden=true is expected right after the Exec line, before the blank line that separates the
    // groups.
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("tray.desktop"), false));
    EXPECT_FALSE(starts("tray.desktop"));
    EXPECT_EQ(read(user("tray.desktop")),
              "[Desktop Entry]\nType=Application\nName=Tray\nExec=tray --minimized\nHidden=true\n\n"
              "[Desktop Action Quit]\nName=Quit\nHidden=false\n");  // other groups untouched

    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("tray.desktop"), true));
    EXPECT_TRUE(starts("tray.desktop"));
    EXPECT_EQ(read(user("tray.desktop")), kTray);  // the user's file stays, as it was
}

TEST_F(AutostartSwitchTest, OffThenOnGivesBackEveryByteAndTheMode) {
    // Each case pairs a file with the exact bytes expected once it is off. The added line takes on
    // the file's line ending, and a file without a final newline still has none: "Exec=tray"
    // becomes "Exec=tray\nHidden=true". Without that, turning it on again could not restore the
    // original bytes.
    const struct {
        const char* what;
        const char* original;
        const char* off;
    } cases[] = {
        {"final newline", "[Desktop Entry]\nName=Tray\nExec=tray\n", "[Desktop Entry]\nName=Tray\nExec=tray\nHidden=true\n"},
        {"no final newline", "[Desktop Entry]\nName=Tray\nExec=tray", "[Desktop Entry]\nName=Tray\nExec=tray\nHidden=true"},
        // The added line comes last in the group, so it wins over the user's own Hidden=false.
        {"Hidden=false kept", "[Desktop Entry]\nHidden=false\nName=Tray\n\n[Other]\nx=1",
         "[Desktop Entry]\nHidden=false\nName=Tray\nHidden=true\n\n[Other]\nx=1"},
        {"carriage returns", "[Desktop Entry]\r\nName=Tray\r\n", "[Desktop Entry]\r\nName=Tray\r\nHidden=true\r\n"},
        {"blank lines and a comment", "# mine\n\n[Desktop Entry]\nName=Tray\n\n\n",
         "# mine\n\n[Desktop Entry]\nName=Tray\nHidden=true\n\n\n"},
        {"another group right after", "[Desktop Entry]\nName=Tray\n[Other]\nx=1\n",
         "[Desktop Entry]\nName=Tray\nHidden=true\n[Other]\nx=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = temp.write("config/autostart/tray.desktop", c.original);
        // Set explicitly so that the check at the end of the loop does not depend on the umask; a
        // rewrite that put a new file in place could lose the mode.
        std::filesystem::permissions(path, std::filesystem::perms(0644));
        ASSERT_TRUE(starts("tray.desktop"));
        ASSERT_TRUE(AutostartSwitch::setEnabled(folders, path, false));
        EXPECT_EQ(read(path), c.off);
        EXPECT_FALSE(starts("tray.desktop"));
        ASSERT_TRUE(AutostartSwitch::setEnabled(folders, path, false));  // off twice adds nothing
        EXPECT_EQ(read(path), c.off);
        // One call must undo both calls that turned it off. Only a line that keeps the entry off
        // is removed, so the user's own Hidden=false in the third case survives.
        ASSERT_TRUE(AutostartSwitch::setEnabled(folders, path, true));
        EXPECT_EQ(read(path), c.original);
        EXPECT_TRUE(starts("tray.desktop"));
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0644));
    }
}

TEST_F(AutostartSwitchTest, OnRemovesEveryLineThatKeepsItOff) {
    // Two keys keep this entry off, and removing one would not be enough. "Hidden = true" also
    // shows that spaces around the equals sign are accepted, while the Delay key, which begins
    // much like the enabled key, has to stay.
    temp.write("config/autostart/tray.desktop",
               "# kept\n[Desktop Entry]\nName=Tray\nHidden = true\nX-GNOME-Autostart-enabled=false\n"
               "X-GNOME-Autostart-Delay=5\n");
    ASSERT_FALSE(starts("tray.desktop"));
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("tray.desktop"), true));
    EXPECT_TRUE(starts("tray.desktop"));
    EXPECT_EQ(read(user("tray.desktop")), "# kept\n[Desktop Entry]\nName=Tray\nX-GNOME-Autostart-Delay=5\n");
}

TEST_F(AutostartSwitchTest, ASystemEntryIsOverriddenAndTheOverrideGoesAway) {
    temp.write("xdg/autostart/sync.desktop", "[Desktop Entry]\nName=Sync\nExec=sync-daemon\n");
    // The path given is the system's file, but the change lands in the user's folder under the
    // same name. The copy holds the system entry's lines followed by Hidden=true and the mark that
    // isOverride looks for.
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, system("sync.desktop"), false));
    EXPECT_FALSE(starts("sync.desktop"));
    EXPECT_EQ(read(system("sync.desktop")), "[Desktop Entry]\nName=Sync\nExec=sync-daemon\n");  // never touched
    EXPECT_TRUE(AutostartSwitch::isOverride(read(user("sync.desktop"))));
    EXPECT_EQ(read(user("sync.desktop")),
              "[Desktop Entry]\nName=Sync\nExec=sync-daemon\nHidden=true\nX-Vantry-Override=true\n");

    // Turned on from the list, whose entry is now the user's override.
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("sync.desktop"), true));
    // With the override gone, the system's untouched entry is listed again, and it is on by
    // itself.
    EXPECT_FALSE(exists(user("sync.desktop")));
    EXPECT_TRUE(starts("sync.desktop"));
}

TEST_F(AutostartSwitchTest, AUsersCopyThatIsNotOursIsNeverDeleted) {
    temp.write("xdg/autostart/sync.desktop", "[Desktop Entry]\nName=Sync\n");
    temp.write("config/autostart/sync.desktop", "[Desktop Entry]\nName=My Sync\nHidden=true\n");
    // This file has the same name as a system entry but lacks the X-Vantry-Override line, so it
    // counts as the user's own. Turning it on takes out Hidden=true and keeps the changed name "My
    // Sync".
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("sync.desktop"), true));
    EXPECT_EQ(read(user("sync.desktop")), "[Desktop Entry]\nName=My Sync\n");
    EXPECT_TRUE(starts("sync.desktop"));
}

TEST_F(AutostartSwitchTest, ASystemEntryOffByItselfGetsAShownCopy) {
    temp.write("xdg/autostart/helper.desktop", "[Desktop Entry]\nName=Helper\nX-GNOME-Autostart-enabled=false\n");
    ASSERT_FALSE(starts("helper.desktop"));
    // There is no override to delete here, and the system's file must not be edited, so a copy is
    // written without the line that kept it off. It carries the mark but no Hidden line.
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, system("helper.desktop"), true));
    EXPECT_TRUE(starts("helper.desktop"));
    EXPECT_EQ(read(user("helper.desktop")), "[Desktop Entry]\nName=Helper\nX-Vantry-Override=true\n");
    // Off again: the marked copy is hidden, never deleted, since the system's would not start either way.
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("helper.desktop"), false));
    EXPECT_FALSE(starts("helper.desktop"));
    // Here the marked file has to stay, unlike in the sync.desktop test: deleting it would uncover
    // the system entry, which is off by itself.
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("helper.desktop"), true));
    EXPECT_TRUE(exists(user("helper.desktop")));
    EXPECT_TRUE(starts("helper.desktop"));
}

TEST_F(AutostartSwitchTest, ALinkToTheUsersOwnFileInTheHomeIsEditedThroughIt) {
    // Whether a link's target lies in the home is judged by HOME, so it has to point into the
    // temporary tree before setEnabled is called. The config folder lies outside this home; it is
    // the target's place that counts.
    test::ScopedEnv home("HOME", temp / "home");
    const std::string target = temp.write("home/dotfiles/autostart/tray.desktop", kTray);
    // The relative target is resolved from the link's own folder: two steps up from
    // config/autostart is the temporary root, and from there the path goes into home.
    temp.symlink("config/autostart/tray.desktop", "../../home/dotfiles/autostart/tray.desktop");
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("tray.desktop"), false));
    // Replacing the file at the link's own path would leave a plain file here and the dotfile
    // unchanged; this check and the one on the target's bytes rule that out.
    EXPECT_TRUE(std::filesystem::is_symlink(user("tray.desktop")));
    EXPECT_FALSE(starts("tray.desktop"));
    EXPECT_NE(read(target), kTray);
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, user("tray.desktop"), true));
    EXPECT_TRUE(std::filesystem::is_symlink(user("tray.desktop")));
    EXPECT_EQ(read(target), kTray);
    EXPECT_TRUE(starts("tray.desktop"));
}

TEST_F(AutostartSwitchTest, AnyOtherLinkIsRefusedAndLeftAlone) {
    test::ScopedEnv home("HOME", temp / "home");
    // A sibling of the home folder, so it is readable and well formed and is refused for its
    // location alone.
    const std::string outside = temp.write("elsewhere/tray.desktop", kTray);
    temp.mkdir("home/folder.desktop");
    const std::string others = temp.write("home/dotfiles/others.desktop", kTray);
    struct Case {
        std::string what;
        std::string target;
    };
    std::vector<Case> cases{{"outside the home", outside},
                            {"a folder", temp / "home/folder.desktop"},
                            {"nothing", temp / "home/gone.desktop"}};
    // Only root can give a file in the home to another user.
    if (::geteuid() == 0 && ::chown(others.c_str(), 4242, 4242) == 0) cases.push_back({"someone else's", others});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link and not what it points to. On the first pass there is nothing to
        // remove, which is not an error.
        std::filesystem::remove(user("tray.desktop"));
        temp.symlink("config/autostart/tray.desktop", c.target);
        // Turning on is refused as well, although kTray has no line that keeps it off and would
        // need no edit.
        for (bool enabled : {false, true}) {
            EXPECT_EQ(AutostartSwitch::setEnabled(folders, user("tray.desktop"), enabled).error(),
                      AutostartSwitch::Error::linkRefused);
        }
        EXPECT_TRUE(std::filesystem::is_symlink(user("tray.desktop")));
        EXPECT_EQ(std::filesystem::read_symlink(user("tray.desktop")), c.target);
    }
    // Read after all the cases, so neither direction may have written through a link.
    EXPECT_EQ(read(outside), kTray);
    EXPECT_EQ(read(others), kTray);
    EXPECT_EQ(AutostartSwitch::userMessage(AutostartSwitch::Error::linkRefused),
              "That autostart entry is a link to a file outside your home folder or not yours, so Vantry leaves it "
              "as it is.");
}

TEST_F(AutostartSwitchTest, WhatIsRefused) {
    temp.write("elsewhere/x.desktop", kTray);
    temp.write("config/autostart/notes.txt", "x");
    temp.write("config/autostart/bad.desktop", "Name=No group\n");
    // The first three are refused as notAnEntry for different reasons: a sound file outside both
    // autostart folders, a name that does not end in .desktop, and a file without a [Desktop
    // Entry] group. A missing file with a proper name and place gives unreadable instead.
    EXPECT_EQ(AutostartSwitch::setEnabled(folders, temp / "elsewhere/x.desktop", false).error(),
              AutostartSwitch::Error::notAnEntry);
    EXPECT_EQ(AutostartSwitch::setEnabled(folders, user("notes.txt"), false).error(),
              AutostartSwitch::Error::notAnEntry);
    EXPECT_EQ(AutostartSwitch::setEnabled(folders, user("bad.desktop"), false).error(),
              AutostartSwitch::Error::notAnEntry);
    EXPECT_EQ(AutostartSwitch::setEnabled(folders, user("gone.desktop"), false).error(),
              AutostartSwitch::Error::unreadable);
    EXPECT_EQ(read(user("bad.desktop")), "Name=No group\n");
    EXPECT_FALSE(AutostartSwitch::userMessage(AutostartSwitch::Error::notWritten).empty());
}

TEST_F(AutostartSwitchTest, TheUsersFolderIsMadeWhenMissing) {
    // This call removes a folder only while it is empty, so it has to come before anything is
    // written there.
    std::filesystem::remove(temp / "config/autostart");
    temp.write("xdg/autostart/sync.desktop", "[Desktop Entry]\nName=Sync\n");
    ASSERT_TRUE(AutostartSwitch::setEnabled(folders, system("sync.desktop"), false));
    // The system entry is on by itself, so this holds only if the folder was made again and the
    // override written into it.
    EXPECT_FALSE(starts("sync.desktop"));
}

}  // namespace
}  // namespace autostartSwitchTest
}  // namespace vantry
