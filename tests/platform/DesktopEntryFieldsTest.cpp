/*
 * Checks how desktop files turn into entries, how an Exec line splits into words, and where the
 * package systems' exports join the data folders. The first test writes files into temporary
 * folders and reads them both as one merged listing and singly by path. The Exec tests are plain
 * tables of strings. The last two set environment variables for their scope and compare the whole
 * folder list in order, because the earlier folder wins when two hold the same id.
 */
#include "platform/DesktopApplications.h"
#include "platform/PackageFolders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace desktopEntryFieldsTest {
namespace {

using test::ScopedEnv;
using test::TempFolder;

TEST(DesktopEntryFieldsTest, EntriesCarryTheirKeysOnePerIdTheUsersFirst) {
    TempFolder temp;
    DesktopApplications::Folders folders;
    folders.configHome = temp.mkdir("config");
    folders.dataHome = temp.mkdir("data");
    // The order matters: both folders hold an Editor entry, and the listing below must take the
    // one from the first.
    folders.dataDirs = {temp.mkdir("flatpak"), temp.mkdir("usr-share")};
    folders.language = "fr_FR.UTF-8";
    temp.write("usr-share/applications/org.example.Editor.desktop",
               "[Desktop Entry]\nType=Application\nName=Editor\nName[fr]=Éditeur\nIcon=editor\n"
               "Exec=\"/opt/Example Editor/editor\" %F\nNoDisplay=false\nX-Custom=1\n");
    temp.write(
        "flatpak/applications/org.example.Editor.desktop",
        "[Desktop Entry]\nType=Application\nName=Editor (flatpak)\nExec=/usr/bin/flatpak run org.example.Editor\n"
        "X-Flatpak=org.example.Editor\n");
    temp.write("usr-share/applications/handler.desktop",
               "[Desktop Entry]\nType=Application\nName=Handler\nExec=handler %u\nNoDisplay=true\n");
    temp.write("usr-share/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x\n");
    temp.write("usr-share/applications/removed.desktop", "[Desktop Entry]\nType=Application\nName=Removed\nExec=r\n");
    // This copy has neither a name nor a command, and still hides the full entry of the same id in
    // usr-share.
    temp.write("data/applications/removed.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");

    DesktopApplications applications(folders);
    auto entries = applications.entries();
    // Six files with four ids give two entries: the second Editor is shadowed, the link is no
    // application, and the removed one is hidden. NoDisplay does not drop the handler, it only
    // sets a flag.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, "org.example.Editor.desktop");  // the flatpak export comes first in the data folders
    EXPECT_EQ(entries[0].name, "Editor (flatpak)");
    EXPECT_EQ(entries[0].value("X-Flatpak"), "org.example.Editor");
    EXPECT_EQ(entries[1].id, "handler.desktop");
    EXPECT_TRUE(entries[1].noDisplay);

    // Reading by path does no merging, so this returns the usr-share copy that the listing passed
    // over.
    auto read = DesktopApplications::readEntry(temp / "usr-share/applications/org.example.Editor.desktop",
                                               "org.example.Editor.desktop", folders.language);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Éditeur");
    EXPECT_EQ(read->icon, "editor");
    EXPECT_FALSE(read->noDisplay);
    EXPECT_EQ(read->value("X-Custom"), "1");
    // A missing key reads as an empty string, not as an error.
    EXPECT_EQ(read->value("Missing"), "");
    EXPECT_EQ(DesktopApplications::execProgram(read->exec), "/opt/Example Editor/editor");
    // A hidden entry is read as it stands.
    auto hidden = DesktopApplications::readEntry(temp / "data/applications/removed.desktop", "removed.desktop", "");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->value("Hidden"), "true");
    EXPECT_FALSE(DesktopApplications::readEntry(temp / "data/applications/none.desktop", "none.desktop", ""));
}

TEST(DesktopEntryFieldsTest, ExecProgramIsTheFirstWordUnquoted) {
    struct Case {
        const char* exec;
        const char* program;
    };
    // Quotes keep a path with spaces in one word, and a backslash before an inner quote is
    // dropped. With env, the program is env itself and not what it launches. Empty or blank text
    // gives an empty program.
    for (const Case& c : std::initializer_list<Case>{
             {"gedit %U", "gedit"},
             {"  /usr/bin/env FOO=1 app", "/usr/bin/env"},
             {"\"/opt/My App/run\" --flag", "/opt/My App/run"},
             {"\"/opt/say \\\"hi\\\"/run\"", "/opt/say \"hi\"/run"},
             {"single", "single"},
             {"", ""},
             {"   ", ""},
         }) {
        EXPECT_EQ(DesktopApplications::execProgram(c.exec), c.program) << c.exec;
    }
}

TEST(DesktopEntryFieldsTest, ExecArgumentsAreTheWordsUnquoted) {
    struct Case {
        const char* exec;
        std::vector<std::string> words;
    };
    // Runs of spaces and tabs separate words and field codes such as %U stay as they are. An empty
    // pair of quotes still counts as a word, while empty text has none.
    for (const Case& c : std::initializer_list<Case>{
             {"gedit %U", {"gedit", "%U"}},
             {"  env\tFOO=1   app --x  ", {"env", "FOO=1", "app", "--x"}},
             {"\"/opt/My App/run\" \"a \\\"b\\\"\" %f", {"/opt/My App/run", "a \"b\"", "%f"}},
             {"\"\" x", {"", "x"}},
             {"", {}},
         }) {
        EXPECT_EQ(DesktopApplications::execArguments(c.exec), c.words) << c.exec;
    }
}

TEST(DesktopEntryFieldsTest, TheEnvironmentsFoldersGainTheExportsItLacks) {
    ScopedEnv dirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share:/var/lib/flatpak/exports/share");
    // Both package variables are set here so that values from the machine running the test cannot
    // change the expected paths.
    ScopedEnv flatpak("FLATPAK_SYSTEM_DIR", "");
    ScopedEnv snapd("SNAPPY_GLOBAL_ROOT", "");
    auto folders = DesktopApplications::Folders::current().withPackageExports();
    const std::string userExports = folders.dataHome + "/flatpak/exports/share";
    // The system flatpak export is already in the variable, so it keeps its place and is not added
    // twice. The user's export goes to the front and snapd's to the end.
    EXPECT_EQ(folders.dataDirs, (std::vector<std::string>{userExports, "/usr/local/share", "/usr/share",
                                                          "/var/lib/flatpak/exports/share", "/var/lib/snapd/desktop"}));
}

// flatpak's and snapd's own variables move their system folders, the exports with them.
TEST(DesktopEntryFieldsTest, TheSystemExportsFollowThePackageSystemsVariables) {
    ScopedEnv dirs("XDG_DATA_DIRS", "/usr/share");
    ScopedEnv flatpak("FLATPAK_SYSTEM_DIR", "/srv/flatpak/");
    ScopedEnv snapd("SNAPPY_GLOBAL_ROOT", "/srv/root");
    auto folders = DesktopApplications::Folders::current().withPackageExports();
    // The system flatpak export was not in the variable this time, so it is put before /usr/share,
    // after the user's own. The trailing slash of /srv/flatpak/ leaves no double slash.
    EXPECT_EQ(folders.dataDirs, (std::vector<std::string>{folders.dataHome + "/flatpak/exports/share",
                                                          "/srv/flatpak/exports/share", "/usr/share",
                                                          "/srv/root/var/lib/snapd/desktop"}));
    // While a variable names an absolute folder, the root passed in has no effect.
    EXPECT_EQ(flatpakSystemFolder("/elsewhere"), "/srv/flatpak");
    EXPECT_EQ(snapdStateFolder("/elsewhere"), "/srv/root/var/lib/snapd");
    // A variable that names no absolute folder is not there; the root given answers.
    ScopedEnv relative("FLATPAK_SYSTEM_DIR", "flatpak");
    // Locals are destroyed in reverse order, so this inner pair ends before the outer pair that
    // set the same variables.
    ScopedEnv unset("SNAPPY_GLOBAL_ROOT", "");
    // A root joins with a single slash whether or not it ends in one, and an empty root below
    // gives the path from /.
    EXPECT_EQ(flatpakSystemFolder("/elsewhere/"), "/elsewhere/var/lib/flatpak");
    EXPECT_EQ(snapdStateFolder(""), "/var/lib/snapd");
}

}  // namespace
}  // namespace desktopEntryFieldsTest
}  // namespace vantry
