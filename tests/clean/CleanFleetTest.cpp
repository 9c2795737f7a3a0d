#include "clean/CleanFleet.h"
#include "clean/CleanScanner.h"
#include "clean/SystemLevelDetectors.h"
#include "platform/SystemRoot.h"
#include "support/CleanFleetRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <map>

namespace vantry {
namespace cleanFleetTest {
namespace {

using enum CleanTarget;

// Rosetta and unfinished Time Machine backups are another system's: no detector here.
TEST(CleanFleetTest, OneDetectorPerTargetInTableOrderAndNoRosettaOnLinux) {
    std::vector<CleanTarget> targets;
    for (const auto& detector : CleanFleet::standard()) targets.push_back(detector->target());
    EXPECT_EQ(targets, (std::vector<CleanTarget>{
                           trash, appCaches, containerCaches, appLogs, crashReports, savedWindowStates, thumbnailCaches,
                           halfFinishedDownloads, safariCache, chromeFamilyCaches, firefoxCache, staleBrowserUpdaters,
                           mailAttachmentCopies, messagesPreviewCaches, iosDeviceBackups, deviceFirmware,
                           macOSInstallers, appInstallers, largeOldFiles, orphanedAppData,
                           purgeableSpace, devToolCaches, projectBuildArtifacts, aiToolCaches, downloadedAIModels,
                           systemCaches, systemLogs, gpuShaderCaches}));
}

TEST(CleanFleetTest, SystemRootsHaveNoVarCacheAndKeepVarLog) {
    auto system = CleanFleet::systemDetectors();
    ASSERT_EQ(system.size(), 3u);
    for (const auto& detector : system) {
        auto* level = dynamic_cast<const SystemLevelDetector*>(detector.get());
        ASSERT_NE(level, nullptr);
        for (const auto& root : level->roots()) EXPECT_FALSE(root.ends_with("/var/cache")) << root;
        if (detector->target() == systemLogs) {
            EXPECT_NE(std::find(level->roots().begin(), level->roots().end(), SystemRoot::resolve("/var/log")),
                      level->roots().end());
        }
    }
}

// The whole standard look over a Linux home of the test process.
class CleanFleetLookTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        for (const auto& created : made) std::filesystem::remove_all(home + "/" + created, ignored);
    }

    void write(const std::string& relative, std::size_t bytes = 8192) {
        std::filesystem::path path = home + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << std::string(bytes, 'x');
    }

    const std::string home = homeFolder();
    const std::vector<std::string> made{".cache", ".config/google-chrome", ".local/share/Trash", ".npm"};
};

TEST_F(CleanFleetLookTest, FindsTheLinuxBuildupOnceEach) {
    write(".cache/fontconfig/cache-1");
    write(".cache/google-chrome/Default/Cache/data_1");
    write(".config/google-chrome/Default/GPUCache/data_0");
    write(".cache/pip/http/a/blob");
    write(".cache/thumbnails/normal/a.png");
    write(".npm/_cacache/index-v5/blob");
    write(".local/share/Trash/files/old.txt");
    write(".local/share/Trash/info/old.txt.trashinfo", 100);

    CleanScanContext context;
    context.homeDirectory = home;
    context.hasFullDiskAccess = true;
    context.hasPrivilegedHelper = false;
    context.runningBundleIDs = std::set<std::string>{"bash"};
    context.installedBundleIDs = std::set<std::string>{};
    context.now = std::chrono::system_clock::now();
    CleanScanner scanner([] { return ScanDurationEstimate{}; }, [](const auto&) {});
    auto snapshot = scanner.scan(CleanFleet::standard(), context, [](const CleanScanProgress&) {});

    std::vector<std::pair<CleanTarget, std::string>> found;
    for (const auto& finding : snapshot.findings) found.emplace_back(finding.target, finding.path.substr(home.size() + 1));
    EXPECT_EQ(found, (std::vector<std::pair<CleanTarget, std::string>>{
                         {trash, ".local/share/Trash/files/old.txt"},
                         {appCaches, ".cache/fontconfig"},
                         {thumbnailCaches, ".cache/thumbnails"},
                         {chromeFamilyCaches, ".cache/google-chrome"},
                         {chromeFamilyCaches, ".config/google-chrome/Default/GPUCache"},
                         {devToolCaches, ".npm/_cacache"},
                         {devToolCaches, ".cache/pip"},
                     }));
    EXPECT_EQ(snapshot.lockedTargets, (std::vector<CleanTarget>{systemCaches, systemLogs, gpuShaderCaches}));
    EXPECT_TRUE(snapshot.incompleteTargets.empty());
}

// A home reached through a link (/home -> /var/home) is the same folder by
// both of its paths: what lies in it is offered once.
TEST(CleanFleetLinkedHomeTest, EachFolderIsOfferedOnceByOnePath) {
    test::TempFolder folder;
    for (const char* relative : {".cache/thumbnails/normal/a.png", ".cache/uv/wheels/a", ".cache/yarn/v6/a",
                                 ".cache/huggingface/xet/a", ".cache/fontconfig/cache-1"}) {
        folder.write(std::string("real/") + relative, std::string(8192, 'x'));
    }
    folder.mkdir("real/.cache/huggingface");
    const std::string home = folder.symlink("home", folder / "real");
    test::ScopedSystemRoot root(folder.mkdir("root"));

    auto snapshot = test::scanStandardFleet(home);

    std::map<std::string, std::vector<std::string>> byRealPath;
    for (const auto& finding : snapshot.findings) {
        byRealPath[std::filesystem::canonical(finding.path).string()].push_back(finding.path);
    }
    for (const char* relative : {".cache/thumbnails", ".cache/uv", ".cache/yarn", ".cache/huggingface/xet"}) {
        const auto& paths = byRealPath[folder / (std::string("real/") + relative)];
        EXPECT_EQ(paths.size(), 1u) << relative;
    }
}

// Whatever the XDG variables say, no detector offers what a home keeps: the
// keys in ~/.ssh and ~/.gnupg, the keyrings, the Trash's own folders and the
// user's projects. The Trash's items are still offered, so the look is real.
TEST(CleanFleetXdgTest, NoDetectorOffersWhatAHomeKeepsUnderAnyXdgSetting) {
    test::TempFolder folder;
    const std::string home = folder.mkdir("homes/ada");
    folder.mkdir("root");
    for (const char* relative :
         {".ssh/id_ed25519", ".ssh/known_hosts", ".gnupg/pubring.kbx", ".gnupg/private-keys-v1.d/A1.key",
          ".local/share/keyrings/login.keyring", ".local/share/Trash/files/old.txt",
          ".local/share/Trash/info/old.txt.trashinfo", "Projects/app/.git/HEAD", "Projects/app/src/main.c",
          "Projects/app/build/main.o", "Projects/app/node_modules/left-pad/index.js", ".cache/app/blob",
          ".config/app/settings.ini", ".local/state/app/events.log"}) {
        folder.write(std::string("homes/ada/") + relative, std::string(8192, 'x'));
    }
    // Everything long untouched, so age never keeps a detector quiet.
    for (auto it = std::filesystem::recursive_directory_iterator(home); it != std::filesystem::recursive_directory_iterator();
         ++it) {
        std::filesystem::last_write_time(it->path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    }
    const std::string alias = folder.symlink("alias", home);
    const std::vector<std::string> settings{
        home, home + "/", alias, home + "/.cache/..", folder / "homes", "/", "/etc", "/var/tmp",
        home + "/.ssh", home + "/.local/share/Trash", "relative/cache", "",
    };
    // A project's own files are kept; its build output is the build
    // artifacts detector's to offer.
    const std::vector<std::string> keptBelow{home + "/.ssh", home + "/.gnupg", home + "/.local/share/keyrings",
                                             home + "/Projects/app/src", home + "/Projects/app/.git"};
    const std::vector<std::string> keptItself{home,
                                              home + "/Projects",
                                              home + "/Projects/app",
                                              home + "/.local",
                                              home + "/.local/share",
                                              home + "/.local/share/Trash",
                                              home + "/.local/share/Trash/files",
                                              home + "/.local/share/Trash/info",
                                              home + "/.cache",
                                              home + "/.config"};
    for (const auto& value : settings) {
        SCOPED_TRACE("XDG base folders: " + value);
        Places::Sources sources;
        sources.home = home;
        sources.systemRoot = folder / "root";
        sources.uid = ::getuid();
        sources.xdgCacheHome = sources.xdgConfigHome = sources.xdgDataHome = sources.xdgStateHome = value;
        auto snapshot = test::scanStandardFleet(home, std::make_shared<const Places>(sources));

        bool trashOffered = false;
        for (const auto& finding : snapshot.findings) {
            trashOffered = trashOffered || finding.path == home + "/.local/share/Trash/files/old.txt";
            const std::string real = std::filesystem::weakly_canonical(finding.path).string();
            for (const auto& kept : keptBelow) {
                EXPECT_FALSE(real == kept || real.starts_with(kept + "/")) << rawValue(finding.target) << " " << finding.path;
            }
            for (const auto& kept : keptItself) EXPECT_NE(real, kept) << rawValue(finding.target);
        }
        EXPECT_TRUE(trashOffered);
    }
}

}  // namespace
}  // namespace cleanFleetTest
}  // namespace vantry
