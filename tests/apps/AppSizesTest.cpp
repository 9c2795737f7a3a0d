#include "apps/AppSizes.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantry {
namespace appSizesTest {
namespace {

using test::TempFolder;

std::int64_t allocated(const std::vector<std::string>& files) {
    std::int64_t total = 0;
    for (const auto& file : files) {
        struct stat status {};
        if (::stat(file.c_str(), &status) == 0) total += static_cast<std::int64_t>(status.st_blocks) * 512;
    }
    return total;
}

InstalledApp appAt(std::string path, std::optional<std::string> bundleId, std::vector<std::string> places = {}) {
    return InstalledApp(path, "App", path, std::move(bundleId), "1", 0, 0, std::move(places), std::nullopt,
                        std::nullopt, false, false, "", false, std::nullopt);
}

TEST(AppSizesTest, BundlesContentPathsAndStatedSizes) {
    TempFolder temp;
    const std::string big = temp.write("Apps/Big.app/Contents/MacOS/Big", std::string(40000, 'x'));
    const std::string plist = temp.write("Apps/Big.app/Contents/Info.plist", std::string(3000, 'p'));
    const std::string image = temp.write("home/Applications/Tool.AppImage", std::string(20000, 'i'));
    const std::string entry = temp.write("share/applications/tool.desktop", "[Desktop Entry]\n");

    std::vector<InstalledApp> apps{appAt(temp / "Apps/Big.app", "org.example.big"),
                                   appAt(temp / "Apps/Gone.app", "org.example.gone"), appAt(entry, "tool"),
                                   appAt(temp / "share/applications/deb.desktop", "deb"),
                                   appAt(temp / "share/applications/deb-viewer.desktop", "deb-viewer"),
                                   appAt(temp / "share/applications/held.desktop", "held")};
    apps[2].owner = AppOwner::appImage;
    apps[2].contentPath = image;
    for (std::size_t index : {3u, 4u, 5u}) {
        apps[index].owner = AppOwner::dpkg;
        apps[index].appBytes = 5 * 1024 * 1024;  // what the package states
    }
    apps[3].package = apps[4].package = "deb";
    apps[4].appBytes = 0;
    apps[4].sizeCountedWith = "Deb";  // the package's other entry
    apps[5].package = "held";
    // What removing each package frees, as its removal plan tells it; none for one that cannot be told.
    std::vector<std::string> asked;
    const AppsScanner::RemovalSize removalSize = [&](const InstalledApp& app) -> std::optional<std::int64_t> {
        asked.push_back(app.package.value_or(""));
        if (app.package == "deb") return 41'831'424;
        return std::nullopt;
    };

    auto filled = AppsScanner::fillAppSizes(apps, removalSize);
    ASSERT_EQ(filled.size(), 6u);
    EXPECT_EQ(filled[0].appBytes, allocated({big, plist}));
    EXPECT_GT(filled[0].appBytes, 0);
    EXPECT_EQ(filled[1].appBytes, 0);  // cannot be measured
    EXPECT_EQ(filled[2].appBytes, allocated({image}));
    EXPECT_EQ(filled[3].appBytes, 41'831'424) << "what removing it frees";
    EXPECT_EQ(filled[4].appBytes, 0) << "counted with its package's first entry";
    EXPECT_EQ(filled[5].appBytes, 5 * 1024 * 1024) << "the stated size where the removal cannot be told";
    EXPECT_EQ(asked, (std::vector<std::string>{"deb", "held"}));
    EXPECT_TRUE(AppsScanner::fillAppSizes({}, removalSize).empty());
}

TEST(AppSizesTest, OneFlatpaksSeveralEntriesCountItsDeployFolderOnce) {
    TempFolder temp;
    const std::string deployed = temp.write("flatpak/app/org.example.Office/files/bin/office", std::string(30000, 'o'));
    std::vector<InstalledApp> apps{appAt(temp / "exports/org.example.Office.Writer.desktop", "org.example.Office.Writer"),
                                   appAt(temp / "exports/org.example.Office.Calc.desktop", "org.example.Office.Calc")};
    for (auto& entry : apps) {
        entry.owner = AppOwner::flatpakSystem;
        entry.contentPath = temp / "flatpak/app/org.example.Office";
    }
    auto filled = AppsScanner::fillAppSizes(apps, {});
    EXPECT_EQ(filled[0].appBytes, allocated({deployed}));
    EXPECT_GT(filled[0].appBytes, 0);
    EXPECT_EQ(filled[1].appBytes, 0);
}

TEST(AppSizesTest, SharedPlacesCountForEveryAppThatListsThem) {
    TempFolder temp;
    const std::string shared = temp.write("home/.cache/shared/data", std::string(12000, 's'));
    const std::string own = temp.write("home/.config/own.conf", std::string(5000, 'o'));
    std::vector<InstalledApp> apps{appAt("/a", "a.b", {temp / "home/.cache/shared", own}),
                                   appAt("/b", "b.c", {temp / "home/.cache/shared", temp / "home/missing"})};
    auto filled = AppsScanner::fillAssociatedSizes(apps);
    EXPECT_EQ(filled[0].assocBytes, allocated({shared, own}));
    EXPECT_EQ(filled[1].assocBytes, allocated({shared}));

    std::vector<InstalledApp> placeless{appAt("/c", "c.d")};
    placeless[0].assocBytes = 7;  // left alone: nothing is measured
    EXPECT_EQ(AppsScanner::fillAssociatedSizes(placeless)[0].assocBytes, 7);
}

TEST(AppSizesTest, DevelopersFromSignatureNoticeIdentifierOrOwner) {
    TempFolder temp;
    const std::string signedApp =
        test::makeBundle(temp, "Apps/Signed.app", {{"CFBundleIdentifier", "com.acme.signed"}});
    const std::string noticed = test::makeBundle(
        temp, "Apps/Noticed.app",
        {{"CFBundleIdentifier", "com.acme.noticed"}, {"NSHumanReadableCopyright", "© 2012–2024 Orbit Labs GmbH."}});
    const std::string bare = test::makeBundle(temp, "Apps/Bare.app", {{"CFBundleIdentifier", "org.widgetco.bare"}});
    const std::string anonymous = test::makeBundle(temp, "Apps/Anonymous.app", {{"CFBundleIdentifier", "single"}});
    std::vector<InstalledApp> apps{appAt(signedApp, "com.acme.signed"), appAt(noticed, "com.acme.noticed"),
                                   appAt(bare, "org.widgetco.bare"), appAt(anonymous, "single"),
                                   appAt("/usr/share/applications/maps.desktop", "org.gnome.Maps")};
    apps[4].owner = AppOwner::flatpakSystem;
    apps[4].developer = "The GNOME Project";

    auto developers =
        AppsScanner::developersByPath(apps, [&](const std::string& path) -> std::optional<SignerIdentity> {
            if (path != signedApp) return std::nullopt;
            SignerIdentity identity;
            identity.publisher = "Software Signing";
            return identity;
        });
    EXPECT_EQ(developers,
              (std::map<std::string, std::string>{{signedApp, "Apple"},
                                                  {noticed, "Orbit Labs GmbH"},
                                                  {bare, "Widgetco"},
                                                  {"/usr/share/applications/maps.desktop", "The GNOME Project"}}));
}

}  // namespace
}  // namespace appSizesTest
}  // namespace vantry
