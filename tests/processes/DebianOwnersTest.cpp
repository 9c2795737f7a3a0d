#include "processes/DebianOwners.h"

#include "support/DpkgAdminFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry {
namespace debianOwnersTest {

using Package = DebianOwners::Package;
using Owners = std::map<std::string, std::string>;  // path → package@version

constexpr const char* kEditor = "/usr/share/applications/editor.desktop";
constexpr const char* kViewer = "/usr/share/applications/viewer.desktop";
constexpr const char* kAutostart = "/etc/xdg/autostart/agent.desktop";

Owners named(const std::map<std::string, Package>& found) {
    Owners owners;
    for (const auto& [path, package] : found) owners[path] = package.name + "@" + package.version;
    return owners;
}

// Each change reads the lists it touched and no other, and the status only
// when an owning package is among them.
TEST(DebianOwnersTest, AReadingReadsOnlyTheListsThatChanged) {
    test::TempFolder temp;
    test::DpkgAdminFolder admin(temp / "dpkg");
    const test::DpkgAdminFolder::Package editor{"editor", "1.0", "2048", "Jane Doe <jane@example.org>",
                                                {"/usr", "/usr/bin/editor", kEditor}};
    test::DpkgAdminFolder::Package library{"libthing", "2.0", "10", "X <x@example.org>", {"/usr/lib/libthing.so.2"},
                                           "amd64"};
    admin.install(editor);
    admin.install(library);
    DebianOwners owners(admin.path());
    const std::vector<std::string> asked{kEditor, kViewer, kAutostart, "/usr/bin/editor"};
    EXPECT_EQ(named(owners.owners(asked)), (Owners{{kEditor, "editor@1.0"}}));
    EXPECT_EQ(owners.lastReading(), (DebianOwners::Reading{{"editor.list", "libthing:amd64.list"}, true}));
    const auto facts = owners.owners({kEditor}).at(kEditor);
    EXPECT_EQ(facts, (Package{"editor", "1.0", 2048, "Jane Doe"}));
    EXPECT_EQ(owners.lastReading(), DebianOwners::Reading{}) << "nothing changed: nothing read";

    struct Step {
        const char* what;
        std::function<void()> change;
        Owners owners;
        DebianOwners::Reading read;
    };
    auto upgradedLibrary = library;
    upgradedLibrary.version = "2.1";
    auto upgradedEditor = editor;
    upgradedEditor.version = "1.1";
    const std::vector<Step> steps{
        {"a library upgraded", [&] { admin.install(upgradedLibrary); }, {{kEditor, "editor@1.0"}},
         {{"libthing:amd64.list"}, false}},
        {"a package with an entry installed",
         [&] { admin.install({"viewer", "3.0", "5", "V <v@example.org>", {kViewer, "/usr/share/doc/viewer.desktop.txt"}}); },
         {{kEditor, "editor@1.0"}, {kViewer, "viewer@3.0"}}, {{"viewer.list"}, true}},
        {"the editor upgraded", [&] { admin.install(upgradedEditor); },
         {{kEditor, "editor@1.1"}, {kViewer, "viewer@3.0"}}, {{"editor.list"}, true}},
        {"a second package lists the same entry",
         [&] { admin.install({"aaa-editor-data", "9", "1", "A <a@example.org>", {kEditor}}); },
         {{kEditor, "aaa-editor-data@9"}, {kViewer, "viewer@3.0"}}, {{"aaa-editor-data.list"}, true}},
        {"that package removed", [&] { admin.remove({"aaa-editor-data"}); },
         {{kEditor, "editor@1.1"}, {kViewer, "viewer@3.0"}}, {{}, false}},
        {"an agent kept as configuration only",
         [&] { admin.install({"agent", "4", "1", "B <b@example.org>", {kAutostart}, "", "deinstall ok config-files"}); },
         {{kEditor, "editor@1.1"}, {kViewer, "viewer@3.0"}, {kAutostart, "agent@4"}}, {{"agent.list"}, true}},
        {"the viewer removed", [&] { admin.remove({"viewer"}); },
         {{kEditor, "editor@1.1"}, {kAutostart, "agent@4"}}, {{}, false}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(named(owners.owners(asked)), step.owners) << step.what;
        EXPECT_EQ(owners.lastReading(), step.read) << step.what;
    }
}

// Among many lists, a reading reads the ones whose name is new or names a
// new file, however many change at once, and no other: not one that stayed
// while files beside it came and went.
TEST(DebianOwnersTest, AReadingReadsTheListsRenamedIntoPlaceAndNoOther) {
    test::TempFolder temp;
    test::DpkgAdminFolder admin(temp / "dpkg");
    auto package = [](int n) {
        const std::string name = "pkg" + std::to_string(n);
        return test::DpkgAdminFolder::Package{name, "1", "1", "P <p@example.org>",
                                              {"/usr/share/applications/" + name + ".desktop"}};
    };
    for (int n = 0; n < 40; ++n) admin.install(package(n));
    DebianOwners owners(admin.path());
    const std::vector<std::string> asked{"/usr/share/applications/pkg7.desktop", "/usr/share/applications/pkg50.desktop"};
    (void)owners.owners(asked);
    ASSERT_EQ(owners.lastReading().listsRead.size(), 40u);

    const std::string info = admin.path() + "/info/";
    // The same bytes and the same time, renamed over the old list: only
    // the file is new, as when a package is installed again as it was.
    auto sameAgain = [&](const std::string& name) {
        struct stat old {};
        ASSERT_EQ(::stat((info + name).c_str(), &old), 0);
        std::filesystem::copy_file(info + name, info + name + "-new");
        const timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, (info + name + "-new").c_str(), times, 0), 0);
        std::filesystem::rename(info + name + "-new", info + name);
    };
    auto upgraded = package(7);
    upgraded.version = "2";
    upgraded.files.push_back("/usr/share/applications/pkg7-extra.desktop");
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> listsRead;
        std::string pkg7;  // its owner's version, "" when none owns it
        bool pkg50;        // its entry has an owner
    };
    const std::vector<Step> steps{
        {"another of dpkg's files written beside the lists",
         [&] { std::ofstream(info + "pkg3.md5sums") << "0  usr/share/applications/pkg3.desktop\n"; }, {}, "1", false},
        {"a list renamed over itself unchanged", [&] { sameAgain("pkg7.list"); }, {"pkg7.list"}, "1", false},
        {"one added, one removed and one upgraded at once",
         [&] {
             admin.install(package(50));
             admin.remove(package(12));
             admin.install(upgraded);
         },
         {"pkg50.list", "pkg7.list"}, "2", true},
        {"the upgraded one removed", [&] { admin.remove(package(7)); }, {}, "", true},
    };
    for (const Step& step : steps) {
        step.change();
        const auto found = owners.owners(asked);
        EXPECT_EQ(owners.lastReading().listsRead, step.listsRead) << step.what;
        const auto pkg7 = found.find("/usr/share/applications/pkg7.desktop");
        EXPECT_EQ(pkg7 == found.end() ? "" : pkg7->second.version, step.pkg7) << step.what;
        EXPECT_EQ(found.contains("/usr/share/applications/pkg50.desktop"), step.pkg50) << step.what;
    }
}

TEST(DebianOwnersTest, NoAdminFolderOwnsNothing) {
    test::TempFolder temp;
    DebianOwners owners(temp / "none");
    EXPECT_TRUE(owners.owners({kEditor}).empty());
    EXPECT_EQ(owners.lastReading(), DebianOwners::Reading{});
}

TEST(DebianOwnersTest, ListLinesAndStatusStanzas) {
    EXPECT_EQ(DebianOwners::keptLines("/.\n/usr/share/applications\n/usr/share/applications/a.desktop\r\n"
                                      "relative/b.desktop\n/usr/share/c.desktop.bak\n/x/d.desktop",
                                      ".desktop"),
              (std::vector<std::string>{"/usr/share/applications/a.desktop", "/x/d.desktop"}));
    const auto found = DebianOwners::parseStatus(
        "Package: gone\nStatus: purge ok not-installed\nVersion: 1\n\n"
        "Package: gone\nArchitecture: i386\nStatus: install ok installed\nVersion: 2\n\n"
        "Package: sized\nStatus: install ok installed\nInstalled-Size: lots\nMaintainer: Only A Name\nVersion: 3\n"
        "Description: x\n Version: 99\n\n"
        "Package: unwanted\nStatus: install ok installed\nVersion: 4\n",
        {"gone", "sized", "missing"});
    EXPECT_EQ(found, (std::map<std::string, Package>{{"gone", {"gone", "2", std::nullopt, ""}},
                                                     {"sized", {"sized", "3", std::nullopt, "Only A Name"}}}));
}

// Only the wanted stanzas are read; each is read whole, however dpkg's
// status is laid out around it.
TEST(DebianOwnersTest, AWantedStanzaReadsTheSameWhereverItStands) {
    using Found = std::map<std::string, Package>;
    const Package wanted{"wanted", "7", 12, "W"};
    const std::string stanza = "Package: wanted\nStatus: install ok installed\nInstalled-Size: 12\nMaintainer: W <w@x>\n"
                               "Version: 7\n";
    struct Case {
        const char* what;
        std::string status;
        Found found;
    };
    const std::vector<Case> cases{
        {"first in the file", stanza + "\nPackage: other\nVersion: 1\n", {{"wanted", wanted}}},
        {"last, without a final line feed", "Package: other\nVersion: 1\n\n" + stanza.substr(0, stanza.size() - 1),
         {{"wanted", wanted}}},
        {"with carriage returns",
         "Package: other\r\nVersion: 1\r\n\r\nPackage: wanted\r\nStatus: install ok installed\r\n"
         "Installed-Size: 12\r\nMaintainer: W <w@x>\r\nVersion: 7\r\n",
         {{"wanted", wanted}}},
        {"its status before its name", "Package: other\n\nStatus: deinstall ok not-installed\nPackage: wanted\nVersion: 1\n",
         {}},
        {"after another package with no blank line between",
         "Package: other\nStatus: purge ok not-installed\n" + stanza, {{"wanted", wanted}}},
        {"a blank line of spaces before it", "Package: other\nVersion: 1\n  \t\n" + stanza, {{"wanted", wanted}}},
        {"named in another's description",
         "Package: other\nDescription: x\n Package: wanted\n Version: 99\n\n" + stanza, {{"wanted", wanted}}},
        {"only named in another's description", "Package: other\nDescription: x\nPackage: \n Package: wanted\n", {}},
        {"removed first, installed after",
         "Package: wanted\nStatus: purge ok not-installed\nVersion: 0\n\n" + stanza + "\nPackage: wanted\nVersion: 9\n",
         {{"wanted", wanted}}},
        {"a name it begins", "Package: wanted-data\nVersion: 3\n\nPackage: wante\nVersion: 2\n", {}},
        {"not there", "Package: other\nVersion: 1\n", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DebianOwners::parseStatus(c.status, {"wanted", "missing"}), c.found) << c.what;
    }
}

}  // namespace debianOwnersTest
}  // namespace vantry
