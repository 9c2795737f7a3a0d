#include "apps/AppSizes.h"
#include "apps/AppsFixture.h"
#include "platform/CommandRunner.h"
#include "support/GenProperty.h"
#include "support/GenTrees.h"
#include "support/MountSandbox.h"
#include "support/SandboxMachine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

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

// What `du -s -x -B1` says of each folder given in this order: an object of
// several names at the first folder that holds it.
std::optional<std::vector<std::int64_t>> duOfEach(const std::vector<std::string>& folders) {
    // Each line ends in a NUL: a generated name may hold a line feed.
    std::vector<std::string> arguments{"-s", "-x", "-B1", "-0", "--"};
    arguments.insert(arguments.end(), folders.begin(), folders.end());
    const auto result = runCommand("du", arguments, 60.0);
    if (result.exit != 0) return std::nullopt;
    std::vector<std::int64_t> each;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line, '\0');) each.push_back(std::stoll(line));
    return each;
}

// Flatpak's deploys share a file's one copy by hard links. Over generated
// trees, each folder at the top a deploy in the Installed list's order, the
// apps' sizes are du's of those deploys given in that order: every object
// once, at the first app that holds it, however many names it has in one
// deploy or across several, never what a disk mounted inside holds.
TEST(AppSizesTest, FlatpakDeploysSharingFilesAreSizedAsDuCountsThem) {
    test::SandboxMachine machine;
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        auto ground = test::TreeGround::make(machine.home + "/ground", 64u << 20, "deploys");
        if (!ground) return ground.error();
        test::TreeShape shape;
        shape.longLinks = false;  // a link is no object an app's size counts, and du gives a short one no blocks
        int shared = 0;
        auto run = test::runProperty("an app's size is du's, each object once", [&] {
            const auto tree = *test::genTree(shape);
            RC_ASSERT(ground->materialise(tree).has_value());
            std::vector<std::string> deploys;
            std::vector<InstalledApp> apps;
            for (const auto& folder : tree.folders) {
                if (folder.path.find('/') != std::string::npos) continue;
                deploys.push_back(ground->top() + "/" + folder.path);
                InstalledApp app = appAt(ground->top() + "/exports/" + std::to_string(apps.size()) + ".desktop",
                                         "org.example.App" + std::to_string(apps.size()));
                app.owner = AppOwner::flatpakUser;
                app.contentPath = deploys.back();
                apps.push_back(std::move(app));
            }
            if (deploys.empty()) return;  // a tree of loose files holds no deploy
            const auto du = duOfEach(deploys);
            RC_ASSERT(du.has_value());
            RC_ASSERT(du->size() == deploys.size());
            const auto filled = AppsScanner::fillAppSizes(apps, {});
            std::int64_t alone = 0;
            for (std::size_t at = 0; at < filled.size(); ++at) {
                RC_LOG() << deploys[at] << ": " << filled[at].appBytes << ", du " << (*du)[at] << "\n";
                RC_ASSERT(filled[at].appBytes == (*du)[at]);
                alone += test::diskUsage(deploys[at], true).value_or(-1);
            }
            // Some case held an object in two deploys, which du counted once.
            std::int64_t summed = 0;
            for (const auto& app : filled) summed += app.appBytes;
            if (summed < alone) ++shared;
        });
        if (run.cases < test::kPropertyCases) return "ran " + std::to_string(run.cases) + " cases";
        if (run.passed && shared == 0) return "no case had a file two deploys share";
        return run.report;
    });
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
