/*
 * Checks which files and folders in a home AppsScanner::associatedPaths reports for an app's
 * identifier, name and program name. The tests build a real folder tree in a temporary home,
 * replace some search roots where they need other folders, and compare the whole ordered list that
 * comes back. Several cases that expect nothing create the matching folder first, so an empty
 * result comes from a naming rule and not from a bare disk. The last test instead checks how
 * AppPlaceRoots is filled from Places.
 */
#include "apps/AssociatedPlaces.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>


namespace vantry {
namespace associatedPlacesTest {
namespace {

using test::TempFolder;

class AssociatedPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = temp.mkdir("home");
        // Must follow the line that sets home, since the roots are built from it. Tests that need
        // other search folders overwrite single lists in roots before they call paths().
        roots = AppPlaceRoots::literalOnly(home);
    }

    // Both helpers create the entry as well as return its full path, so a call whose result is
    // dropped still puts a candidate on the disk.
    std::string place(const std::string& relative) { return temp.mkdir("home/" + relative); }
    std::string file(const std::string& relative) { return temp.write("home/" + relative); }

    std::vector<std::string> paths(const AppsScanner::AppNames& app, bool readsOtherAppData = true) {
        return AppsScanner::associatedPaths(app, std::nullopt, readsOtherAppData, roots);
    }

    TempFolder temp;
    std::string home;
    AppPlaceRoots roots;
};

TEST_F(AssociatedPlacesTest, IdentifierCandidatesInTheirOrderThenNameForms) {
    // The entries are created in a different order from the one expected below (the agent before
    // the ShipIt cache, for example), so the result must follow the scanner's own candidate order.
    const std::string support = place("Library/Application Support/com.acme.Editor");
    const std::string agent = file("Library/LaunchAgents/com.acme.Editor.plist");
    const std::string shipIt = place("Library/Caches/com.acme.Editor.ShipIt");
    const std::string byHost = file("Library/Preferences/ByHost/com.acme.Editor.0A1B2C.plist");
    file("Library/Preferences/ByHost/com.acme.EditorHelper.0A1B2C.plist");  // continues the id without "."
    const std::string group = place("Library/Group Containers/TEAM123.com.acme.Editor");
    const std::string nameCache = place("Library/Caches/Acme Editor");
    const std::string lower = place("Library/Logs/acme editor");
    const std::string dashed = place("Library/Application Support/Acme-Editor");
    const std::string joined = file("Library/Preferences/AcmeEditor.plist");
    const std::string underscored = place("Library/Saved Application State/Acme_Editor.savedState");
    const std::string program = place("Library/Caches/acme-editor-bin");

    // The identifier's matches come first. Then "Acme Editor" is tried as written, in lower case,
    // joined (AcmeEditor), dashed (Acme-Editor) and underscored (Acme_Editor), and the program
    // name comes last.
    EXPECT_EQ(paths({"com.acme.Editor", "Acme Editor", "acme-editor-bin"}),
              (std::vector<std::string>{support, shipIt, agent, byHost, group, nameCache, lower, joined, dashed,
                                        underscored, program}));
}

TEST_F(AssociatedPlacesTest, WithoutAnIdentifierOnlyNamesAndShortNamesNothing) {
    const std::string byName = place("Library/Application Support/Widget");
    place("Library/Application Support/nodot");
    EXPECT_EQ(paths({std::nullopt, "Widget", ""}), (std::vector<std::string>{byName}));
    // An identifier without a dot is not used for matching: the folder "nodot" exists and is still
    // left out.
    EXPECT_EQ(paths({"nodot", "Widget", ""}), (std::vector<std::string>{byName}));
    place("Library/Caches/X");
    // A name of one character gives no candidates, even though Library/Caches/X is there to be
    // found.
    EXPECT_TRUE(paths({std::nullopt, "X", ""}).empty());
}

TEST_F(AssociatedPlacesTest, WithoutPermissionOnlyTheLaunchAgentIsLookedAt) {
    place("Library/Application Support/com.acme.Editor");
    place("Library/Group Containers/TEAM123.com.acme.Editor");
    const std::string agent = file("Library/LaunchAgents/com.acme.Editor.plist");
    // The support folder and the group container exist too, so their absence from the result is
    // the work of the false argument.
    EXPECT_EQ(paths({"com.acme.Editor", "Acme Editor", ""}, false), (std::vector<std::string>{agent}));
    auto listings = AppsScanner::libraryListings(false, home);
    EXPECT_TRUE(listings.groupContainers.empty());
    EXPECT_EQ(AppsScanner::libraryListings(true, home).groupContainers,
              (std::vector<std::string>{"TEAM123.com.acme.Editor"}));
}

TEST_F(AssociatedPlacesTest, DanglingLinksAndPlaceFoldersAreNoPlaces) {
    temp.mkdir("home/Library/Caches");
    temp.symlink("home/Library/Caches/org.gnome.Maps", temp / "nowhere");
    roots.applicationSupport = {place(".local/share"), place(".config")};
    roots.caches = {place(".cache")};
    roots.containers = {place(".var/app"), place("snap")};
    roots.autostart = {place(".config/autostart")};
    roots.userUnits = {place(".config/systemd/user")};
    // .config/systemd itself is not in this list, only its subfolder user. The last check of this
    // test therefore needs the parent of a structural folder to be kept out as well.
    roots.structural = {home + "/.local/share/Trash", home + "/.config/systemd/user", home + "/.config/autostart"};
    const std::string data = place(".local/share/org.gnome.Maps");
    const std::string flatpak = place(".var/app/org.gnome.Maps");
    // Found by the lower-case form of the name "Maps"; the other expected paths carry the
    // identifier.
    const std::string snap = place("snap/maps");
    const std::string autostart = file(".config/autostart/org.gnome.Maps.desktop");
    const std::string unit = file(".config/systemd/user/org.gnome.Maps.service");
    place(".local/share/Trash");  // an app named "Trash" never owns the user's Trash
    place(".config/systemd");     // nor the folder that holds the units

    EXPECT_EQ(paths({"org.gnome.Maps", "Maps", "gnome-maps"}),
              (std::vector<std::string>{data, flatpak, snap, autostart, unit}));
    EXPECT_TRUE(paths({std::nullopt, "Trash", "systemd"}).empty());
}

TEST_F(AssociatedPlacesTest, ANameThatIsNotOneFolderNameNamesNoPlace) {
    // Desktop entries name apps freely: a name, identifier or program that
    // climbs out of a folder or into another never names a place.
    roots.applicationSupport = {place(".config")};
    roots.caches = {place(".cache")};
    // These folders make the climbing names lead somewhere real. From .config, "../.ssh" reaches
    // this folder, "x/../gedit" reaches .config/gedit by way of .config/x, and
    // "org.acme/../../.ssh" arrives here again. A scanner that merely joined the strings and
    // tested for existence would report them.
    place(".ssh");
    place(".config/x");
    place(".config/org.acme");
    place(".config/gedit");
    // Each row spoils one field. "Editor" fills the name where another field is under test, and no
    // folder matches it, so it adds no path of its own.
    const std::vector<AppsScanner::AppNames> apps{
        {std::nullopt, "..", ""},           {std::nullopt, "../.ssh", ""}, {std::nullopt, "x/../gedit", ""},
        {std::nullopt, "Editor", ".."},     {"..", "Editor", ""},          {".", "Editor", ""},
        {"org.acme/../../.ssh", "Editor", ""},
    };
    for (const auto& app : apps) {
        EXPECT_TRUE(paths(app).empty()) << app.bundleId.value_or("-") << " " << app.name << " " << app.executableName;
    }
}

TEST_F(AssociatedPlacesTest, RootsComeFromThePlaceTable) {
    Places::Sources sources;
    sources.home = home;
    sources.systemRoot = temp.mkdir("root");
    sources.uid = 1000;
    AppPlaceRoots fromTable = AppPlaceRoots::from(Places(sources));
    // Neither .cache nor the other expected folders were created, so the table lists its roots
    // whether or not they exist.
    EXPECT_EQ(fromTable.caches, (std::vector<std::string>{home + "/.cache"}));
    EXPECT_EQ(fromTable.autostart, (std::vector<std::string>{home + "/.config/autostart"}));
    EXPECT_EQ(fromTable.userUnits, (std::vector<std::string>{home + "/.config/systemd/user"}));
    // The system folder is expected below systemRoot, unlike the user's folders, which hang from
    // home.
    EXPECT_EQ(fromTable.systemUnits, (std::vector<std::string>{temp / "root/etc/systemd/system"}));
    EXPECT_TRUE(fromTable.isStructural(home + "/.local/share/Trash"));
    EXPECT_TRUE(fromTable.isStructural(home + "/.config/systemd"));
    EXPECT_FALSE(fromTable.isStructural(home + "/.config/gedit"));
}

}  // namespace
}  // namespace associatedPlacesTest
}  // namespace vantry
