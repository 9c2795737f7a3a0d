/*
 * Checks the names an installed app counts as known by, and that the finder of orphaned data
 * relies on them. The first test hands hand-made apps straight to the scanner's identity function
 * and compares the whole set. The second builds a small machine in a temporary folder, runs the
 * apps service over it, then copies the published identities into the context that the finder
 * reads. The order matters there: the finder is asked once before a scan has published anything
 * and once after, over the same three cache folders.
 */
#include "apps/AppsServiceTestSupport.h"
#include "apps/InstalledAppsScan.h"
#include "clean/OrphanCleanDetector.h"
#include "platform/PropertyList.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace installedIdentitiesTest {
namespace {

using test::TempFolder;

// Fills in the name and identifier and leaves the rest empty or zero; tests set owner, package and
// executable name afterwards where these matter.
InstalledApp app(std::string name, std::optional<std::string> bundleId) {
    return InstalledApp("/x/" + name, std::move(name), "/x", std::move(bundleId), "1", 0, 0, {}, std::nullopt,
                        std::nullopt, false, false, "", false, std::nullopt);
}

TEST(InstalledIdentitiesTest, EveryNameAnAppIsKnownBy) {
    InstalledApp bundle = app("Tool", "com.example.Tool");
    bundle.executableName = "tool-bin";
    InstalledApp flatpak = app("Flat Pak", "org.example.Flat");
    flatpak.owner = AppOwner::flatpakUser;
    flatpak.package = "org.example.Flat";
    InstalledApp snap = app("Spotify", "spotify_spotify");
    snap.owner = AppOwner::snap;
    snap.package = "spotify";
    InstalledApp deb = app("GNU Image Manipulation Program", "gimp");
    deb.owner = AppOwner::dpkg;
    deb.package = "gimp-data";
    deb.executableName = "gimp-2.10";
    // The set removes repeats, so the lower-cased "Spotify" and the snap package "spotify" give
    // one entry. A display name is kept as written and in lower case, while an identifier such as
    // "com.example.Tool" is kept as written. The last app, with an empty name and no identifier,
    // must add nothing, not even an empty string.
    EXPECT_EQ(AppsScanner::installedIdentities({bundle, flatpak, snap, deb, app("", std::nullopt)}),
              (std::set<std::string>{"com.example.Tool", "Tool", "tool", "tool-bin", "org.example.Flat", "Flat Pak",
                                     "flat pak", "spotify_spotify", "Spotify", "spotify", "gimp",
                                     "GNU Image Manipulation Program", "gnu image manipulation program", "gimp-2.10",
                                     "gimp-data"}));
}

// Works for folders as well as files, since the time is set on the path itself.
void dateBack(const std::string& path, int days) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::days(days));
}

// The apps service's own scan over a fixture machine feeds the orphaned-data
// finder: an app's folder stays, a removed app's is offered.
TEST(InstalledIdentitiesTest, TheOrphanFinderJudgesByWhatTheAppsScanFound) {
    TempFolder temp;
    test::ScopedSystemRoot root(temp / "root");
    test::AppsServiceHarness harness(temp);
    harness.parts.desktopFolders->dataHome = temp / "home/.local/share";
    harness.parts.desktopFolders->dataDirs = {temp / "usr/share"};
    temp.write("home/.local/share/applications/org.example.Here.desktop",
               "[Desktop Entry]\nType=Application\nName=Here\nExec=here\n");
    temp.mkdir("root/Applications/Tool.app/Contents/MacOS");
    ASSERT_TRUE(writePropertyListFile(temp / "root/Applications/Tool.app/Contents/Info.plist",
                                      PropertyValue(PropertyValue::Dictionary{{"CFBundleIdentifier", "com.example.Tool"}})));
    for (const char* name : {"org.example.Here", "com.example.Tool", "org.example.Gone"}) {
        temp.write("home/.cache/" + std::string(name) + "/data", std::string(4096, 'x'));
        // Comes after the write, because creating a file inside a folder renews that folder's own
        // modification time.
        dateBack(temp / ("home/.cache/" + std::string(name)), 40);
    }

    CleanScanContext context;
    context.homeDirectory = temp / "home";
    context.now = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
    // The system's registry knows none of them: only the inventory decides.
    const OrphanCleanDetector finder(CleanTarget::orphanedAppData, [](const std::string&) { return false; });
    // Takes the identities afresh on each call, so the same lambda shows the state before and
    // after the scan. They are optional: having no value yet differs from having found no apps.
    auto offered = [&] {
        context.installedBundleIDs = harness.apps.installedIdentities();
        std::vector<std::string> paths;
        const auto findings = finder.detect(context, {});
        EXPECT_TRUE(findings.has_value());
        for (const auto& finding : findings.value_or(std::vector<CleanFinding>{})) paths.push_back(finding.path);
        return paths;
    };
    EXPECT_TRUE(offered().empty()) << "nothing before the first apps scan";

    // The spy must be connected before the scan starts, or the signal counted below could be
    // missed.
    QSignalSpy published(&harness.apps, &AppsState::installedIdentitiesChanged);
    harness.service().scanInstalledApps();
    EXPECT_TRUE(harness.service().scanningInstalledApps());
    harness.service().scanInstalledApps();  // one scan at a time
    ASSERT_TRUE(harness.waitFor([&] { return harness.apps.installedIdentities().has_value(); }));
    EXPECT_FALSE(harness.service().scanningInstalledApps());
    EXPECT_EQ(published.count(), 1);
    EXPECT_TRUE(harness.apps.installedIdentities()->contains("org.example.Here"));
    EXPECT_TRUE(harness.apps.installedIdentities()->contains("com.example.Tool"));
    // Three folders of equal age and size went in, and the two whose names are among the
    // identities are held back.
    EXPECT_EQ(offered(), std::vector<std::string>{temp / "home/.cache/org.example.Gone"});
}

}  // namespace
}  // namespace installedIdentitiesTest
}  // namespace vantry
