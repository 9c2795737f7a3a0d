/*
 * Lays out small systems in a temporary folder and checks what the inventory makes of their
 * desktop entries: which are listed, what owns each app, and its version, developer, size and
 * content. The fixture prepares the folders and sources, and a test adds entries, programs and
 * package records. It then builds DesktopApplications from the folders and passes it with the
 * sources to read. Everything on disk and in folders has to be in place before that step. The last
 * test calls the metainfo reader directly.
 */
#include "processes/DesktopAppInventory.h"
#include "apps/AppsFixture.h"
#include "support/DpkgAdminFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace vantry {
namespace desktopAppInventoryTest {
namespace {

using test::ScopedSystemRoot;
using test::TempFolder;

// Keeps the home, the data folders, the search path and the dpkg records below one temporary
// folder. Each test sets folders.dataDirs itself before it constructs DesktopApplications.
class DesktopAppInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = temp.mkdir("home");
        folders.configHome = temp.mkdir("home/.config");
        folders.dataHome = temp.mkdir("home/.local/share");
        sources.home = home;
        sources.dataHome = folders.dataHome;
        // A relative piece stands between the two absolute folders. The test that expects calc in
        // usr/local/bin passes only if the lookup gets past it.
        sources.searchPath = temp.mkdir("usr/bin") + ":relative/bin:" + temp.mkdir("usr/local/bin");
        // Held by a shared pointer, so a test can ask the same object for readings() after the
        // inventory has used it.
        sources.debian = std::make_shared<DebianOwners>(dpkg.path());
    }

    std::string program(const std::string& relative) {
        std::string path = temp.write(relative, "#!");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The keys follow the header as they are, so every key line needs its own newline. The id is
    // passed with .desktop, while bundleId is expected without it. The returned path is what a
    // package lists as its file.
    std::string entry(const std::string& folder, const std::string& id, const std::string& keys) {
        return temp.write(folder + "/applications/" + id, "[Desktop Entry]\nType=Application\n" + keys);
    }

    TempFolder temp;
    // Must stay below temp, because its initialiser uses temp and members are built in the order
    // they are declared.
    test::DpkgAdminFolder dpkg{temp / "var/lib/dpkg"};
    std::string home;
    DesktopApplications::Folders folders;
    DesktopAppSources sources;
};

TEST_F(DesktopAppInventoryTest, FlatpaksSnapsAndAppImagesTellTheirOwnFacts) {
    // Has to live until read is done: the snap and system flatpak folders below are laid out under
    // this root as they would be under /.
    ScopedSystemRoot root(temp.mkdir("root"));
    const std::string userExports = folders.dataHome + "/flatpak/exports/share";
    const std::string systemInstallation = temp.mkdir("root/var/lib/flatpak");
    // One folder each for user flatpaks, system flatpaks and snaps. The AppImage entry is not in
    // any of them; it is found through dataHome.
    folders.dataDirs = {userExports, systemInstallation + "/exports/share", temp / "root/var/lib/snapd/desktop"};
    program("usr/bin/flatpak");

    // A user flatpak whose deploy folder has a metainfo file.
    const std::string deploy = temp.mkdir("home/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/abc123");
    // Together the two links make org.gnome.Maps/current/active resolve to the abc123 folder,
    // which is the contentPath expected below.
    temp.symlink("home/.local/share/flatpak/app/org.gnome.Maps/current", "x86_64/stable");
    temp.symlink("home/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/active", "abc123");
    // The German developer name comes first, so the reader has to choose the element without
    // xml:lang rather than the first one. Of the two releases the first, 45.2, gives the version.
    temp.write(
        "home/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/abc123/files/share/metainfo/"
        "org.gnome.Maps.metainfo.xml",
        "<?xml version=\"1.0\"?>\n<component type=\"desktop-application\"><id>org.gnome.Maps</id>"
        "<developer_name xml:lang=\"de\">Das GNOME-Projekt</developer_name>"
        "<developer_name>The GNOME Project</developer_name>"
        "<releases><release version=\"45.2\" date=\"2024-01-01\"/><release version=\"45.1\"/></releases>"
        "</component>");
    entry("home/.local/share/flatpak/exports/share", "org.gnome.Maps.desktop",
          "Name=Maps\nExec=flatpak run org.gnome.Maps\nX-Flatpak=org.gnome.Maps\n");
    // A system flatpak whose deploy folder is gone; one whose id would leave the installation.
    entry("root/var/lib/flatpak/exports/share", "org.example.Chat.desktop", "Name=Chat\nExec=flatpak run x\n");
    temp.mkdir("home/.local/share/flatpak/app/../../../../Elsewhere/current/active");
    entry("root/var/lib/flatpak/exports/share", "org.example.Escape.desktop",
          "Name=Escape\nExec=flatpak run x\nX-Flatpak=../../../../../Elsewhere\n");
    // A snap.
    temp.write("root/snap/firefox/2356/meta/snap.yaml", "name: firefox\nversion: '121.0-1'\nsummary: x\n");
    // The link names revision 2356, and the same number is part of the .snap file's name. That
    // file is the expected content, not the unpacked folder.
    temp.symlink("root/snap/firefox/current", "2356");
    const std::string snapFile = temp.write("root/var/lib/snapd/snaps/firefox_2356.snap", "squash");
    entry("root/var/lib/snapd/desktop", "firefox_firefox.desktop",
          "Name=Firefox\nExec=env BAMF=1 /snap/bin/firefox %u\nX-SnapInstanceName=firefox\n");
    // An AppImage in ~/Applications, started by its path.
    const std::string image = program("home/Applications/Tool-1.2.AppImage");
    // The path is quoted and followed by a field code, and both have to be taken off before it can
    // equal the file's path.
    entry("home/.local/share", "appimagekit-tool.desktop",
          "Name=Tool\nExec=\"" + image + "\" %U\nX-AppImage-Version=1.2.0\n");

    DesktopApplications applications(folders);
    auto apps = DesktopAppInventory::read(applications, sources);
    // Three flatpaks, one snap and one AppImage: the entry with the escaping id is still listed.
    ASSERT_EQ(apps.size(), 5u);

    const DesktopApp& maps = test::findBy(apps, &DesktopApp::bundleId, "org.gnome.Maps");
    EXPECT_EQ(maps.owner, AppOwner::flatpakUser);
    EXPECT_EQ(maps.package, "org.gnome.Maps");
    EXPECT_EQ(maps.version, "45.2");
    EXPECT_EQ(maps.developer, "The GNOME Project");
    EXPECT_EQ(maps.contentPath, deploy);
    // The first word of Exec is resolved, so a flatpak's executable is the launcher on the search
    // path and not a file in its deploy folder.
    EXPECT_EQ(maps.executable, temp / "usr/bin/flatpak");
    EXPECT_EQ(maps.executableName, "flatpak");

    const DesktopApp& chat = test::findBy(apps, &DesktopApp::bundleId, "org.example.Chat");
    EXPECT_EQ(chat.owner, AppOwner::flatpakSystem);
    // The dash takes the place of a version that can't be found. The missing deploy folder also
    // leaves contentPath empty.
    EXPECT_EQ(chat.version, "—");
    EXPECT_EQ(chat.contentPath, std::nullopt);
    const DesktopApp& escape = test::findBy(apps, &DesktopApp::bundleId, "org.example.Escape");
    EXPECT_EQ(escape.owner, AppOwner::flatpakSystem);
    // An id that climbs out of the installation gives neither a package nor a content path,
    // although the app keeps its owner.
    EXPECT_EQ(escape.package, std::nullopt);
    EXPECT_EQ(escape.contentPath, std::nullopt);

    const DesktopApp& firefox = test::findBy(apps, &DesktopApp::bundleId, "firefox_firefox");
    EXPECT_EQ(firefox.owner, AppOwner::snap);
    EXPECT_EQ(firefox.package, "firefox");
    EXPECT_EQ(firefox.version, "121.0-1");
    EXPECT_EQ(firefox.contentPath, snapFile);
    // env is the first word of Exec and is reported as it stands; the program it would start is
    // not put in its place.
    EXPECT_EQ(firefox.executableName, "env");

    const DesktopApp& tool = test::findBy(apps, &DesktopApp::bundleId, "appimagekit-tool");
    EXPECT_EQ(tool.owner, AppOwner::appImage);
    EXPECT_EQ(tool.version, "1.2.0");
    EXPECT_EQ(tool.contentPath, image);
    EXPECT_FALSE(tool.broken);

    // Nothing was left for Debian packages to claim.
    EXPECT_EQ(sources.debian->readings(), 0);
}

TEST_F(DesktopAppInventoryTest, DebianPackagesComeFromDpkgsOwnListsReadOnceForAllEntries) {
    folders.dataDirs = {temp.mkdir("usr/share")};
    program("usr/local/bin/calc");
    const std::string calc = entry("usr/share", "org.example.Calc.desktop", "Name=Calculator\nExec=calc\n");
    entry("usr/share", "local.desktop", "Name=Local\nExec=/opt/none\n");
    const std::string odd = entry("usr/share", "odd[1].desktop", "Name=Odd\nExec=odd\n");  // a name, not a pattern
    // The listed file is the desktop entry itself, and that ties the app to its package.
    // local.desktop is in no list and ends up without an owner. The architecture given here must
    // not show in the package name, which is plain calc-gtk.
    dpkg.install({"calc-gtk", "1:2.0", "lots", "Jane Doe <jane@example.org>", {calc}, "amd64"});
    dpkg.install({"odd", "1", "1", "O <o@example.org>", {odd}});

    DesktopApplications applications(folders);
    auto apps = DesktopAppInventory::read(applications, sources);
    const DesktopApp& calculator = test::findBy(apps, &DesktopApp::bundleId, "org.example.Calc");
    EXPECT_EQ(calculator.owner, AppOwner::dpkg);
    EXPECT_EQ(calculator.package, "calc-gtk");
    EXPECT_EQ(calculator.version, "1:2.0");
    EXPECT_EQ(calculator.statedBytes, std::nullopt);  // not a number
    // The address in angle brackets is cut from the maintainer field.
    EXPECT_EQ(calculator.developer, "Jane Doe");
    EXPECT_EQ(calculator.executable, temp / "usr/local/bin/calc");  // the second search folder that is absolute
    EXPECT_EQ(test::findBy(apps, &DesktopApp::bundleId, "local").owner, AppOwner::none);
    // An Exec program that does not exist leaves the app listed but marked broken, whereas a
    // missing TryExec program hides the entry.
    EXPECT_TRUE(test::findBy(apps, &DesktopApp::bundleId, "local").broken);
    EXPECT_EQ(test::findBy(apps, &DesktopApp::bundleId, "odd[1]").package, "odd");
    EXPECT_EQ(sources.debian->readings(), 1);
}

TEST_F(DesktopAppInventoryTest, EntriesShownOnThisDesktopWhoseTryExecProgramIsThere) {
    folders.dataDirs = {temp.mkdir("usr/share")};
    // TryExec is looked up in this list, apart from sources.searchPath, which serves Exec.
    folders.searchPath = temp.mkdir("bin") + ":relative";
    program("bin/calc");
    const std::string absolute = program("opt/tool/run");
    // Written GNOME here and gnome in desktopNames, so the two have to match without regard to
    // case.
    entry("usr/share", "gnome-only.desktop", "Name=A\nExec=a\nOnlyShowIn=GNOME;\n");
    entry("usr/share", "kde-only.desktop", "Name=B\nExec=b\nOnlyShowIn=KDE;\n");
    entry("usr/share", "not-gnome.desktop", "Name=C\nExec=c\nNotShowIn=GNOME;\n");
    // On kde both lists name the desktop and NotShowIn wins, so this entry is expected for gnome
    // only.
    entry("usr/share", "both-lists.desktop", "Name=D\nExec=d\nOnlyShowIn=GNOME;KDE;\nNotShowIn=KDE;\n");
    entry("usr/share", "anywhere.desktop", "Name=E\nExec=e\n");
    entry("usr/share", "try-found.desktop", "Name=F\nExec=calc\nTryExec=calc\n");
    entry("usr/share", "try-absolute.desktop", "Name=G\nExec=run\nTryExec=" + absolute + "\n");
    entry("usr/share", "try-missing.desktop", "Name=H\nExec=h\nTryExec=not-installed\n");
    // With a slash in it this is no name to search for, and it is not absolute either. The entry
    // stays hidden even though bin/calc exists below the temporary folder.
    entry("usr/share", "try-relative-folder.desktop", "Name=I\nExec=i\nTryExec=bin/calc\n");
    // The user's entry whose program is gone masks the system's of that id.
    entry("usr/share", "masked.desktop", "Name=J\nExec=j\n");
    // The id is in no expected set: falling back to the system's entry once this one is hidden
    // would wrongly bring it back.
    entry("home/.local/share", "masked.desktop", "Name=J\nExec=j\nTryExec=/nowhere/j\n");

    using Ids = std::set<std::string>;
    const Ids everywhere{"anywhere", "try-found", "try-absolute"};
    const struct {
        std::vector<std::string> desktops;
        // Holds just the ids that depend on the desktop; those in everywhere are added before
        // comparing.
        Ids shown;
    } cases[] = {
        {{"gnome"}, {"gnome-only", "both-lists"}},
        {{"kde"}, {"kde-only", "not-gnome"}},
        {{"ubuntu", "gnome"}, {"gnome-only", "both-lists"}},
        {{}, {"not-gnome"}},  // no desktop named: only-on-one entries stay out
    };
    for (const auto& c : cases) {
        // Set before the constructor runs, with a new object for each row, because
        // DesktopApplications receives the folders there.
        folders.desktopNames = c.desktops;
        DesktopApplications applications(folders);
        Ids ids;
        for (const auto& app : DesktopAppInventory::read(applications, sources)) ids.insert(app.bundleId);
        Ids expected = c.shown;
        expected.insert(everywhere.begin(), everywhere.end());
        // Calling front() on an empty vector is undefined, so the row without a desktop prints an
        // empty label.
        EXPECT_EQ(ids, expected) << (c.desktops.empty() ? "" : c.desktops.front());
    }
}

TEST_F(DesktopAppInventoryTest, APackageShowingTwoEntriesStatesItsSizeOnce) {
    folders.dataDirs = {temp.mkdir("usr/share")};
    folders.desktopNames = {"gnome"};
    // One package: an editor for each desktop and a viewer for all of them.
    const std::string gnome = entry("usr/share", "editor-gnome.desktop", "Name=Editor\nExec=editor\nOnlyShowIn=GNOME;\n");
    const std::string kde = entry("usr/share", "editor-kde.desktop", "Name=Editor\nExec=editor\nOnlyShowIn=KDE;\n");
    const std::string viewer = entry("usr/share", "viewer.desktop", "Name=Viewer\nExec=viewer\n");
    // The package lists three entries, but editor-kde is hidden on gnome, so two apps are left
    // that could carry its size.
    dpkg.install({"editor", "3.1", "2048", "Jane Doe <jane@example.org>", {gnome, kde, viewer}});
    DesktopApplications applications(folders);
    auto apps = DesktopAppInventory::read(applications, sources);
    ASSERT_EQ(apps.size(), 2u);
    std::int64_t total = 0;
    for (const auto& app : apps) {
        EXPECT_EQ(app.package, "editor");
        // An entry without a size of its own adds zero, so the sum shows whether the package was
        // counted once.
        total += app.statedBytes.value_or(0);
    }
    // dpkg states sizes in units of 1024 bytes, so 2048 becomes 2097152. Counted on both entries
    // it would be 4194304.
    EXPECT_EQ(total, 2048 * 1024);
    // Depends on the order of the result: Editor comes before Viewer, and the first of them bears
    // the size.
    EXPECT_EQ(apps.front().statedBytes, 2048 * 1024);
    // The other entry names the one its size is on.
    EXPECT_EQ(apps.front().sizeCountedWith, std::nullopt);
    EXPECT_EQ(apps.back().sizeCountedWith, "Editor");
}

// A package's name comes from its list file's name and its facts from the
// status file: data, whatever they hold, and nothing is run for them.
TEST_F(DesktopAppInventoryTest, WhatDpkgsFilesSayStaysData) {
    folders.dataDirs = {temp.mkdir("usr/share")};
    const std::string entryPath = entry("usr/share", "a.desktop", "Name=A\nExec=a\n");
    dpkg.install({"$(touch pwned);x", "`id`", "1", "$(id) <x@example.org>", {entryPath}});
    DesktopApplications applications(folders);
    auto apps = DesktopAppInventory::read(applications, sources);
    // at() throws on an empty list, so a package name that kept the entry from being listed would
    // fail the test here.
    EXPECT_EQ(apps.at(0).package, "$(touch pwned);x");
    EXPECT_EQ(apps.at(0).version, "`id`");
    EXPECT_EQ(apps.at(0).developer, "$(id)");
    // The path is relative because touch, if a shell ever ran it, would leave the file in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(MetainfoTest, UnreadableOrForeignFilesGiveNothing) {
    TempFolder temp;
    auto none = DesktopAppInventory::readMetainfo(temp / "missing.xml");
    EXPECT_EQ(none.version, std::nullopt);
    // Cut off inside an attribute, so the XML can't be parsed; the result is empty facts, not an
    // exception.
    const std::string broken = temp.write("broken.xml", "<component><releases><release version=");
    EXPECT_EQ(DesktopAppInventory::readMetainfo(broken).version, std::nullopt);
    // The name sits inside a developer element here, unlike the developer_name form used for the
    // flatpak. Both are read, and in both the element without a language wins.
    const std::string nested =
        temp.write("nested.xml",
                   "<component><developer id=\"org.kde\"><name xml:lang=\"fr\">KDE fr</name><name>KDE</name>"
                   "</developer><release version=\"9\"/></component>");
    auto facts = DesktopAppInventory::readMetainfo(nested);
    EXPECT_EQ(facts.developer, "KDE");
    EXPECT_EQ(facts.version, std::nullopt);  // a release outside <releases>
}

}  // namespace
}  // namespace desktopAppInventoryTest
}  // namespace vantry
