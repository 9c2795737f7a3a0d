/*
 * Exercises the gathering of installed identities from bundle folders, desktop entries and package
 * tools, and the reading of traces left by removed packages. Bundle and desktop fixtures are real
 * files in temporary folders, while package tools answer through a fake runner with canned output.
 * The harvest tests join these sources into one result and check when it may count as a success.
 * The registry tests then look at the package lists alone and at the index built from them, and
 * the receipt tests subtract what is still installed from what logs and data folders mention.
 */
#include "apps/BundleIndex.h"
#include "apps/InstallReceipts.h"
#include "apps/InstalledIdentityHarvest.h"
#include "apps/PackageRegistry.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace vantry {
namespace installedIdentityHarvestTest {
namespace {

using test::FakeCommandRunner;
using test::TempFolder;

// Creates the parent folders first, so a test can name a deeply nested bundle in one call. The
// assertion ends this helper, not the calling test, when the write fails.
void infoPlist(const std::string& path, PropertyValue::Dictionary keys) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(writePropertyListFile(path, PropertyValue(std::move(keys))));
}

// A machine where dpkg, flatpak and snap are all there (small programs of
// the fixture, never run) and answer through the fake runner.
struct PackageMachine {
    // The tools must exist as executable files, because a tool that is absent is treated
    // differently from one that fails. Answers are keyed by path and arguments, so the paths have
    // to be set before the answers are registered.
    PackageMachine() {
        for (const char* tool : {"dpkg-query", "flatpak", "snap"}) {
            const std::string path = temp.write(std::string("bin/") + tool, "#!/bin/sh\nexit 99\n");
            ::chmod(path.c_str(), 0755);
        }
        tools.dpkgQuery = temp / "bin/dpkg-query";
        tools.flatpak = temp / "bin/flatpak";
        tools.snap = temp / "bin/snap";
        // Two state letters precede each name. "ii" and "hi" count as installed, "rc" means
        // removed with its configuration left, and "un" and "xx" count as neither. "Broken Line"
        // is dropped although its state is "ii", because it is not a valid package name.
        runner->answer(tools.dpkgQuery, PackageRegistry::debianArguments(),
                       {"ii  gimp\nrc  oldeditor\nii  Broken Line\nun  never\nhi  held-pkg\nxx  junk\n", "", 0});
        runner->answer(tools.flatpak, PackageRegistry::flatpakArguments(),
                       {"org.gnome.Calculator\ncom.spotify.Client\n", "", 0});
        // The first line is the column heading and must not become a snap called "Name"; the first
        // column of each later line is the name.
        runner->answer(tools.snap, PackageRegistry::snapArguments(),
                       {"Name     Version  Rev  Tracking  Publisher  Notes\ncore22   2024     1    stable    canonical  "
                        "base\nfirefox  120      9    stable    mozilla    -\n",
                        "", 0});
    }
    PackageRegistry read() const { return PackageRegistry::read(*runner, tools); }

    // Declared first, so it exists before the constructor body writes the tools and outlives the
    // members that follow.
    TempFolder temp;
    std::shared_ptr<FakeCommandRunner> runner = std::make_shared<FakeCommandRunner>();
    PackageRegistry::Tools tools;
};

TEST(InstalledIdentityHarvestTest, RootsAreNormalisedAndNestedOnesDropped) {
    // Six paths become four, in sorted order. "/Applications/" equals "/Applications" once its
    // slash is cut, and "/Applications/Utilities" lies inside it. "/Applications-old" stays, which
    // a plain comparison of leading characters would get wrong. The doubled slash and the "." step
    // in the last Library path are removed.
    EXPECT_EQ(SystemInstalledIdentities::normalizedRoots(
                  {"/Library/QuickLook", "/Applications/Utilities", "/Applications", "/Applications-old",
                   "/Users/ada//Library/./QuickLook", "/Applications/"}),
              (std::vector<std::string>{"/Applications", "/Applications-old", "/Library/QuickLook",
                                        "/Users/ada/Library/QuickLook"}));
    test::TempFolder temp;
    test::ScopedSystemRoot root(temp / "root");
    // The same rule holds for the built-in list: the nested Utilities folder is absent because a
    // walk of Applications reaches it anyway, and reading both would visit its bundles twice.
    const auto standard = SystemInstalledIdentities::standardRoots();
    EXPECT_TRUE(std::is_sorted(standard.begin(), standard.end()));
    EXPECT_EQ(std::count(standard.begin(), standard.end(), temp / "root/Applications/Utilities"), 0);
    EXPECT_EQ(std::count(standard.begin(), standard.end(), temp / "root/Applications"), 1);
}

TEST(InstalledIdentityHarvestTest, BundlesNestedBundlesAndTheirIdentities) {
    TempFolder temp;
    const std::string apps = temp.mkdir("Applications");
    // The identifier comes out as "com.acme.sketch", trimmed of blanks and the line break and put
    // in lower case. The empty display name must not turn into an empty entry among the names.
    infoPlist(apps + "/Sketch.app/Contents/Info.plist",
              {{"CFBundleIdentifier", "  Com.Acme.Sketch \n"}, {"CFBundleName", "Sketch"},
               {"CFBundleDisplayName", ""}, {"CFBundleExecutable", "Sketch"}});
    infoPlist(apps + "/Sketch.app/Contents/Library/LoginItems/Helper.app/Contents/Info.plist",
              {{"CFBundleIdentifier", "com.acme.sketch.helper"}});
    // The upper-case extension checks that bundle kinds are recognised whatever their case.
    infoPlist(apps + "/Sketch.app/Contents/PlugIns/Share.APPEX/Contents/Info.plist",
              {{"CFBundleIdentifier", "com.acme.sketch.share"}});
    // A framework keeps its Info.plist under Versions/A/Resources, and this one sits in a plain
    // vendor folder, so the walk has to descend through folders that are not bundles.
    infoPlist(apps + "/Vendor/Kit.framework/Versions/A/Resources/Info.plist", {{"CFBundleIdentifier", "com.acme.kit"}});
    temp.write("Applications/.app/Contents/Info.plist", "x");   // a hidden folder named as a bare extension
    temp.write("Applications/Notes.app", "a file, not a bundle");
    // A link to a bundle is not followed, or Sketch and the bundles inside it would be counted
    // twice.
    temp.symlink("Applications/Linked.app", apps + "/Sketch.app");
    temp.mkdir("Applications/Broken.app/Contents");  // no Info.plist: counted, nothing read
    // Not a property list where the first place is; the second one read.
    temp.write("Applications/Odd.bundle/Contents/Info.plist", "<plist><dict><key>broken");
    infoPlist(apps + "/Odd.bundle/Resources/Info.plist", {{"CFBundleIdentifier", "com.acme.odd"}});
    // Unlike Odd.bundle, this one has no second place that can be read, so it is counted as a
    // bundle but yields no identifier.
    temp.write("Applications/Bad.bundle/Info.plist", "{");
    // The recent log lines are shared between tests, so they are emptied before the harvest whose
    // message is counted below.
    Log::clearRecent();

    SystemInstalledIdentities::Sources sources;
    sources.roots = {apps, temp / "absent"};
    const InstalledIdentityHarvest harvest = SystemInstalledIdentities(sources).harvest();
    // The seven are Sketch, Helper, Share, Kit, Broken, Odd and Bad. The bare ".app" folder, the
    // file Notes.app and the link are left out. Five of the seven yield identifiers; Broken and
    // Bad have none to give.
    EXPECT_EQ(harvest.bundleCount, 7);
    EXPECT_EQ(harvest.bundleIDs, (std::set<std::string>{"com.acme.sketch", "com.acme.sketch.helper",
                                                        "com.acme.sketch.share", "com.acme.kit", "com.acme.odd"}));
    std::size_t unparsable = 0;
    for (const auto& line : Log::recent()) {
        unparsable += line.message == "2 Info.plist file(s) would not read as property lists" ? 1 : 0;
    }
    // One summary line is logged for the whole harvest. Its figure of 2 covers the first file of
    // Odd.bundle, although that bundle was identified in the end, and the one in Bad.bundle.
    EXPECT_EQ(unparsable, 1u);
    EXPECT_EQ(harvest.names, (std::set<std::string>{"Sketch"}));
    // The absent root is neither read nor refused, and so does not spoil the success below.
    EXPECT_EQ(harvest.rootsRead, (std::vector<std::string>{apps}));
    EXPECT_TRUE(harvest.rootsRefused.empty());
    EXPECT_TRUE(harvest.appGroupIDs.empty());
    EXPECT_TRUE(harvest.succeeded);
}

TEST(InstalledIdentityHarvestTest, ARefusedRootOrAnEmptyRegisterIsNoSuccess) {
    TempFolder temp;
    infoPlist(temp / "Applications/A.app/Contents/Info.plist", {{"CFBundleIdentifier", "a.b.c"}, {"CFBundleName", "A"}});
    // A link to itself cannot be resolved, which gives a folder that fails to open without
    // depending on permissions, which would not stop a test run as root.
    temp.symlink("Loop", temp / "Loop");  // lists with ELOOP: there, but refused
    Log::clearRecent();
    SystemInstalledIdentities::Sources sources;
    sources.roots = {temp / "Applications", temp / "Loop"};
    InstalledIdentityHarvest harvest = SystemInstalledIdentities(sources).harvest();
    EXPECT_EQ(harvest.rootsRefused, (std::vector<std::string>{temp / "Loop"}));
    // What could be read is still returned, but the flag warns that the set may be short, so a
    // missing identifier is no proof that its app is gone.
    EXPECT_FALSE(harvest.succeeded);
    EXPECT_EQ(harvest.bundleIDs, (std::set<std::string>{"a.b.c"}));

    sources.roots = {temp / "Applications"};
    harvest = SystemInstalledIdentities(sources).harvest();
    EXPECT_TRUE(harvest.succeeded);

    // The root can be read but holds nothing. A register without a single identity is treated as a
    // failed harvest, not as a machine without apps.
    sources.roots = {temp.mkdir("Empty")};
    EXPECT_FALSE(SystemInstalledIdentities(sources).harvest().succeeded);
}

TEST(InstalledIdentityHarvestTest, DesktopApplicationsAndPackagesJoinTheRegister) {
    TempFolder temp;
    temp.write("data/applications/org.example.Editor.desktop",
               "[Desktop Entry]\nType=Application\nName=Editor\nExec=/opt/editor/bin/edit %F\n");
    // NoDisplay hides an entry from menus, yet the program is installed, so "helper" is expected
    // among the identifiers.
    temp.write("data/applications/helper.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\nExec=helper\n");
    DesktopApplications::Folders folders;
    folders.dataHome = temp / "data";
    folders.configHome = temp / "config";
    SystemInstalledIdentities::Sources sources;
    sources.desktopFolders = folders;
    PackageMachine machine;
    // The runner is shared with the sources, while the tool paths point into the machine's folder,
    // so the machine has to live until the harvest is done.
    sources.runner = machine.runner;
    sources.tools = machine.tools;
    const InstalledIdentityHarvest harvest = SystemInstalledIdentities(sources).harvest();
    // Identifiers from all the sources are in lower case: "org.gnome.Calculator" becomes
    // "org.gnome.calculator" here, while the names below keep the original spelling.
    EXPECT_EQ(harvest.bundleIDs,
              (std::set<std::string>{"org.example.editor", "helper", "gimp", "held-pkg", "org.gnome.calculator",
                                     "com.spotify.client", "core22", "firefox"}));
    EXPECT_TRUE(harvest.names.contains("Editor"));
    // Taken from the Exec line: "/opt/editor/bin/edit %F" loses its folder and its argument and
    // leaves "edit".
    EXPECT_TRUE(harvest.names.contains("edit"));
    EXPECT_TRUE(harvest.names.contains("org.gnome.Calculator"));
    EXPECT_FALSE(harvest.names.contains("oldeditor")) << "a removed package is no installed name";
    EXPECT_TRUE(harvest.succeeded);
}

TEST(PackageRegistryTest, ToolsThatAreAbsentFailOrAnswer) {
    PackageMachine machine;
    PackageRegistry registry = machine.read();
    // The lists keep the order and spelling of the tool output; lower case comes in later, where
    // identities are built.
    EXPECT_EQ(registry.debianInstalled, (std::vector<std::string>{"gimp", "held-pkg"}));
    EXPECT_EQ(registry.debianConfigOnly, (std::vector<std::string>{"oldeditor"}));
    EXPECT_EQ(registry.flatpaks, (std::vector<std::string>{"org.gnome.Calculator", "com.spotify.Client"}));
    EXPECT_EQ(registry.snaps, (std::vector<std::string>{"core22", "firefox"}));
    EXPECT_TRUE(registry.complete());

    // snap not installed: that system is absent, the register still whole.
    std::filesystem::remove(machine.tools.snap);
    registry = machine.read();
    EXPECT_TRUE(registry.snaps.empty());
    EXPECT_TRUE(registry.complete());

    // flatpak there but failing: the register is incomplete.
    machine.runner->answer(machine.tools.flatpak, PackageRegistry::flatpakArguments(),
                           {"", "error: no installations\n", 1});
    registry = machine.read();
    EXPECT_EQ(registry.failedTools, (std::vector<std::string>{machine.tools.flatpak}));
    EXPECT_FALSE(registry.complete());
}

TEST(PackageRegistryTest, TheBundleIndexAnswersFromTheRegister) {
    // The machine is destroyed at the end of this statement, so the registry must hold its own
    // copies of what it read.
    PackageRegistry registry = PackageMachine().read();
    // Keys are in lower case and without the ".desktop" ending, so "org.example.Editor.desktop" is
    // found under "org.example.editor", with the file's path as its value.
    auto collected = BundleIndex::registryTable({{"org.example.Editor.desktop", "/usr/share/applications/org.example.Editor.desktop"}},
                                                registry);
    EXPECT_EQ(collected.table.at("org.example.editor"),
              (std::vector<std::string>{"/usr/share/applications/org.example.Editor.desktop"}));
    EXPECT_TRUE(collected.table.contains("gimp"));
    EXPECT_TRUE(collected.table.contains("com.spotify.client"));
    EXPECT_TRUE(collected.table.contains("firefox"));
    EXPECT_EQ(collected.vouched, true);

    // One failed tool is enough to withdraw the vouching, because an identifier missing from the
    // table may then belong to an installed package.
    registry.failedTools = {"snap"};
    EXPECT_EQ(BundleIndex::registryTable({}, registry).vouched, false);
}

TEST(InstallReceiptsTest, RemovedSoftwareLeavesItsReceipts) {
    TempFolder temp;
    temp.write("log/dpkg.log",
               "2024-05-01 10:00:00 remove gimp:amd64 2.10 <none>\n"      // installed again since
               "2024-05-01 10:00:01 purge Tuxpaint:amd64 0.9 <none>\n"   // not a package name (capitals)
               "2024-05-01 10:00:02 purge tuxpaint:amd64 0.9 <none>\n"
               "2024-05-01 10:00:03 status installed gimp:amd64 2.10\n"
               "2024-05-01 10:00:04 remove oldeditor:amd64 1 <none>\n"
               "2024-05-01 10:0");                                         // cut mid-line
    // The log may start in the middle of a line after rotation. The fragment "ove cut-start:amd64"
    // must be dropped, and the full line after it still read.
    temp.write("log/dpkg.log.1", "ove cut-start:amd64\n2024-04-01 09:00:00 remove xpdf:i386 3 <none>\n");
    temp.mkdir("var-app/org.gnome.Calculator");
    temp.mkdir("var-app/org.example.Gone");
    temp.mkdir("snap/firefox");
    temp.mkdir("snap/Gone-Snap");
    temp.write("snap/file-not-folder", "x");
    InstallReceiptSources sources;
    // The last log does not exist, which counts as nothing to read and not as an error.
    sources.dpkgLogs = {temp / "log/dpkg.log", temp / "log/dpkg.log.1", temp / "log/missing"};
    sources.flatpakData = {temp / "var-app"};
    sources.snapData = {temp / "snap"};
    PackageMachine machine;
    sources.tools = machine.tools;
    auto orphaned = orphanedPackageIdentifiers(*machine.runner, sources);
    ASSERT_TRUE(orphaned);
    // The receipts less what is installed: gimp, firefox and org.gnome.Calculator drop out because
    // the tools still list them. oldeditor stays, since leftover configuration does not make a
    // package installed. The architecture after the colon is cut, as in "xpdf:i386", and folder
    // names are put in lower case. The plain file in the snap folder is no receipt.
    EXPECT_EQ(*orphaned, (std::set<std::string>{"oldeditor", "tuxpaint", "xpdf", "org.example.gone", "gone-snap"}));

    // A present tool that fails is the reader's failure.
    machine.runner->answer(machine.tools.dpkgQuery, PackageRegistry::debianArguments(), {"", "dpkg-query: error\n", 2});
    auto failed = orphanedPackageIdentifiers(*machine.runner, sources);
    // No partial set is returned. Without the list of installed packages, gimp would look removed
    // because of its old log line.
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), InstallReceiptError::packageToolFailed);
    EXPECT_FALSE(userMessage(failed.error()).empty());
}

TEST(InstallReceiptsTest, DpkgLogLinesAreReadOneByOne) {
    // Lines count when the third field is remove or purge and a package follows. The bare "remove"
    // has no package and "configure" is no removal, while "c" shows that the architecture may be
    // absent. The result keeps the log's order.
    EXPECT_EQ(removedPackagesInDpkgLog("2024-01-01 00:00:00 remove a:amd64 1 <none>\n"
                                       "garbage\n"
                                       "2024-01-01 00:00:00 remove\n"
                                       "2024-01-01 00:00:00 configure b:amd64 1 1\n"
                                       "2024-01-01 00:00:00 purge c 1 <none>\n"),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(removedPackagesInDpkgLog("").empty());
}

}  // namespace
}  // namespace installedIdentityHarvestTest
}  // namespace vantry
