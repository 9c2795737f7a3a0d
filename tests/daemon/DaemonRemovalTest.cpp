#include "DaemonHarness.h"

#include "privileged/PrivilegedRemovalResult.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace vantry {
void PrintTo(const PrivilegedRemovalResult& result, std::ostream* out) { *out << nlohmann::json(result).dump(); }
}  // namespace vantry

namespace vantry::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kOutside = "Outside the directories Vantry's helper is allowed to touch.";
constexpr const char* kResolvesOutside = "That location resolves outside the directories the helper may touch.";
constexpr const char* kCouldNotRemove = "That item could not be removed.";

PrivilegedRemovalResult removed(const std::string& path) { return {path, true, std::nullopt, std::nullopt}; }
PrivilegedRemovalResult refused(const std::string& path, const std::string& problem) {
    return {path, false, problem, std::nullopt};
}

// One daemon per test with a system root in a temporary folder; paths in
// requests are system paths ("/Library/Caches/x").
class DaemonRemovalTest : public ::testing::Test {
protected:
    DaemonRemovalTest() : daemon_(folder_), client_(ProbeClient::connect(daemon_.socketPath())) {}

    std::string make(const std::string& systemPath) { return folder_.mkdir("root" + systemPath); }
    std::string file(const std::string& systemPath, const std::string& contents = "x") {
        return folder_.write("root" + systemPath, contents);
    }
    bool exists(const std::string& systemPath) const {
        std::error_code ignored;
        return fs::symlink_status(folder_ / ("root" + systemPath), ignored).type() != fs::file_type::not_found;
    }
    json call(DaemonOperation operation, const std::vector<std::string>& paths, std::optional<bool> permanent = {}) {
        json args{{"paths", paths}};
        if (permanent) args["permanent"] = *permanent;
        auto reply = client_->call(operation, args);
        return reply ? (*reply)["data"] : json();
    }
    std::vector<PrivilegedRemovalResult> remove(DaemonOperation operation, const std::vector<std::string>& paths,
                                                std::optional<bool> permanent = {}) {
        return call(operation, paths, permanent).get<std::vector<PrivilegedRemovalResult>>();
    }

    TempFolder folder_;
    DaemonProcess daemon_;
    std::optional<ProbeClient> client_;
};

TEST_F(DaemonRemovalTest, RefusedPathsComeFirstAndRepeatsVanish) {
    ASSERT_TRUE(client_);
    file("/Library/Caches/a/file");
    file("/Library/Caches/b");
    auto results = remove(DaemonOperation::removeSystemCachePaths,
                          {"/Library/Caches/a", "/etc/passwd", "/Library/Caches/b", "/Library/Caches/a",
                           "/Library/Caches"});
    EXPECT_EQ(results, (std::vector<PrivilegedRemovalResult>{refused("/etc/passwd", kOutside),
                                                             refused("/Library/Caches", kOutside),
                                                             removed("/Library/Caches/a"),
                                                             removed("/Library/Caches/b")}));
    EXPECT_FALSE(exists("/Library/Caches/a"));
    EXPECT_FALSE(exists("/Library/Caches/b"));
    EXPECT_TRUE(exists("/Library/Caches"));
    // A removed record carries only "path" and "removed".
    auto json = call(DaemonOperation::removeSystemCachePaths, {"/Library/Caches/c"});
    EXPECT_EQ(json, json::parse(R"([{"path":"/Library/Caches/c","removed":true}])"));
    EXPECT_TRUE(daemon_.waitForLog("removal refused by screening: <private> [systemCache]"));
    EXPECT_TRUE(daemon_.waitForLog("removed systemCache (deleted)"));
}

TEST_F(DaemonRemovalTest, EveryOperationRemovesWithinItsOwnRootsOnly) {
    ASSERT_TRUE(client_);
    struct Case {
        DaemonOperation operation;
        std::string allowed;
        std::string foreign;  // allowed for some other operation, never this one
    };
    const Case cases[] = {
        {DaemonOperation::removeSystemCachePaths, "/System/Library/Caches/x", "/var/log/x.log"},
        {DaemonOperation::removeSystemLogPaths, "/var/log/old.log", "/Library/Caches/y"},
        {DaemonOperation::removeGPUShaderCachePaths, "/var/folders/ab/cd/C/com.apple.metal/x", "/var/folders/ab/cd/T/x"},
        {DaemonOperation::removeRosettaCachePaths, "/Library/Apple/usr/share/rosetta/rosetta_update_bundle/x",
         "/Library/Apple/usr/share/x"},
        {DaemonOperation::removeTrashItems, "/Users/ann/.Trash/old", "/Users/ann/Library/Caches/x/y"},
    };
    for (const auto& [operation, allowed, foreign] : cases) {
        file(allowed + "/inner/file");
        file(foreign);
        auto results = remove(operation, {allowed, foreign});
        EXPECT_EQ(results, (std::vector<PrivilegedRemovalResult>{refused(foreign, kOutside), removed(allowed)}))
            << rawValue(operation);
        EXPECT_FALSE(exists(allowed)) << allowed;
        EXPECT_TRUE(exists(foreign)) << foreign;
    }
}

TEST_F(DaemonRemovalTest, AppsAndSupportFilesAreOnlyDeletedForGood) {
    ASSERT_TRUE(client_);
    file("/Applications/Tool.app/Contents/MacOS/Tool");
    file("/Library/Application Support/Tool/data");
    file("/Users/ann/Library/Preferences/org.tool.plist");

    auto trash = remove(DaemonOperation::removeAppBundles, {"/Applications/Tool.app"}, false);
    ASSERT_EQ(trash.size(), 1u);
    EXPECT_FALSE(trash[0].removed);
    EXPECT_EQ(trash[0].problem, "Vantry's helper doesn't move items to the Trash on Linux, so nothing was removed.");
    EXPECT_TRUE(exists("/Applications/Tool.app"));

    EXPECT_EQ(remove(DaemonOperation::removeAppBundles, {"/Applications/Tool.app"}, true),
              std::vector<PrivilegedRemovalResult>{removed("/Applications/Tool.app")});
    EXPECT_EQ(remove(DaemonOperation::removeSupportPaths,
                     {"/Library/Application Support/Tool", "/Users/ann/Library/Preferences/org.tool.plist"}, true),
              (std::vector<PrivilegedRemovalResult>{removed("/Library/Application Support/Tool"),
                                                    removed("/Users/ann/Library/Preferences/org.tool.plist")}));
    EXPECT_FALSE(exists("/Applications/Tool.app"));
    EXPECT_FALSE(exists("/Library/Application Support/Tool"));
    EXPECT_FALSE(exists("/Users/ann/Library/Preferences/org.tool.plist"));
}

TEST_F(DaemonRemovalTest, LinuxAuditTrailsStayInTheLogs) {
    ASSERT_TRUE(client_);
    for (const char* kept : {"/var/log/journal/abc/system.journal", "/var/log/audit/audit.log", "/var/log/wtmp",
                             "/var/log/btmp", "/var/log/lastlog", "/var/log/faillog"}) {
        file(kept);
    }
    file("/var/log/syslog.2.gz");
    auto results = remove(DaemonOperation::removeSystemLogPaths,
                          {"/var/log/journal", "/var/log/audit", "/var/log/wtmp", "/var/log/btmp", "/var/log/lastlog",
                           "/var/log/faillog", "/var/log/syslog.2.gz"});
    ASSERT_EQ(results.size(), 7u);
    for (std::size_t index = 0; index < 6; ++index) EXPECT_EQ(results[index].problem, kOutside);
    EXPECT_EQ(results[6], removed("/var/log/syslog.2.gz"));
    EXPECT_TRUE(exists("/var/log/journal/abc/system.journal"));
    EXPECT_TRUE(exists("/var/log/wtmp"));
}

TEST_F(DaemonRemovalTest, GoneItemsCountAsRemovedAndUnresolvablePathsAreRefused) {
    ASSERT_TRUE(client_);
    file("/Library/Caches/plain");
    auto results = remove(DaemonOperation::removeSystemCachePaths,
                          {"/Library/Caches/never-there", "/Library/Caches/gone/deeper", "/Library/Caches/plain/below"});
    EXPECT_EQ(results,
              (std::vector<PrivilegedRemovalResult>{removed("/Library/Caches/never-there"),
                                                    removed("/Library/Caches/gone/deeper"),
                                                    refused("/Library/Caches/plain/below", kResolvesOutside)}));
    EXPECT_TRUE(daemon_.waitForLog("refused after resolution [systemCache]"));
}

TEST_F(DaemonRemovalTest, LinksAreNeverFollowed) {
    ASSERT_TRUE(client_);
    TempFolder outside;
    outside.write("precious/file", "keep");
    make("/Library/Caches");
    folder_.symlink("root/Library/Caches/link", outside / "precious");
    folder_.symlink("root/Library/Caches/inner-link", outside / "precious/file");
    file("/Library/Caches/tree/file");
    folder_.symlink("root/Library/Caches/tree/escape", outside / "precious");

    auto results = remove(DaemonOperation::removeSystemCachePaths,
                          {"/Library/Caches/link", "/Library/Caches/link/file", "/Library/Caches/tree"});
    EXPECT_EQ(results, (std::vector<PrivilegedRemovalResult>{refused("/Library/Caches/link", kOutside),
                                                             refused("/Library/Caches/link/file", kOutside),
                                                             removed("/Library/Caches/tree")}));
    EXPECT_TRUE(fs::exists(outside / "precious/file"));
    EXPECT_TRUE(exists("/Library/Caches/link"));
}

TEST_F(DaemonRemovalTest, AnotherUsersFoldersAreRefused) {
    ASSERT_TRUE(client_);
    if (!runningAsRoot()) GTEST_SKIP() << "another user's folder needs root";
    file("/Users/bob/Library/Caches/org.x/file");
    file("/Users/bob/.Trash/old");
    file("/var/folders/zz/yy/C/com.apple.metal/x");
    file("/Volumes/Disk/.Trashes/4242/old");
    for (const char* anchor : {"/Users/bob", "/var/folders/zz/yy", "/Volumes/Disk/.Trashes/4242"}) {
        ASSERT_EQ(::chown((folder_ / ("root" + std::string(anchor))).c_str(), 4242, 4242), 0);
    }
    EXPECT_EQ(remove(DaemonOperation::removeSupportPaths, {"/Users/bob/Library/Caches/org.x"}, true)[0].problem,
              kOutside);
    EXPECT_EQ(remove(DaemonOperation::removeTrashItems, {"/Users/bob/.Trash/old"})[0].problem, kOutside);
    EXPECT_EQ(remove(DaemonOperation::removeGPUShaderCachePaths, {"/var/folders/zz/yy/C/com.apple.metal/x"})[0].problem,
              kOutside);
    EXPECT_EQ(remove(DaemonOperation::removeTrashItems, {"/Volumes/Disk/.Trashes/4242/old"})[0].problem, kOutside);
    EXPECT_TRUE(exists("/Users/bob/Library/Caches/org.x/file"));
    EXPECT_TRUE(exists("/Volumes/Disk/.Trashes/4242/old"));

    // The caller's own folders are fine.
    ASSERT_EQ(::chown((folder_ / "root/Volumes/Disk/.Trashes/4242").c_str(), ::geteuid(), 0), 0);
    EXPECT_EQ(remove(DaemonOperation::removeTrashItems, {"/Volumes/Disk/.Trashes/4242/old"}),
              std::vector<PrivilegedRemovalResult>{removed("/Volumes/Disk/.Trashes/4242/old")});
}

TEST_F(DaemonRemovalTest, TheSystemsRefusalIsReportedAsSuch) {
    ASSERT_TRUE(client_);
    std::string locked = file("/Library/Caches/app/locked");
    file("/Library/Caches/app/free");
    file("/Library/Caches/other");
    if (!makeUnwritable(locked) || !runningAsRoot()) GTEST_SKIP() << "needs the immutable flag";
    auto json = call(DaemonOperation::removeSystemCachePaths, {"/Library/Caches/app", "/Library/Caches/other"});
    makeUnwritable(locked, true);
    EXPECT_EQ(json, json::parse(R"([
        {"path":"/Library/Caches/app","removed":false,
         "problem":"macOS refused the helper access to that location.","deniedBySystem":true},
        {"path":"/Library/Caches/other","removed":true}])"));
    EXPECT_TRUE(exists("/Library/Caches/app/locked"));
    EXPECT_FALSE(exists("/Library/Caches/app/free"));
    EXPECT_TRUE(daemon_.waitForLog("removal denied by the system [systemCache]: errno 1"));
}

TEST_F(DaemonRemovalTest, AMountedDiskInsideAnItemIsLeftAlone) {
    ASSERT_TRUE(client_);
    file("/Library/Caches/app/local");
    std::string mountPoint = make("/Library/Caches/app/disk");
    if (::mount("vantry-test", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount here";
    file("/Library/Caches/app/disk/theirs");
    auto results = remove(DaemonOperation::removeSystemCachePaths, {"/Library/Caches/app"});
    bool kept = exists("/Library/Caches/app/disk/theirs");
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    EXPECT_EQ(results, std::vector<PrivilegedRemovalResult>{refused("/Library/Caches/app", kCouldNotRemove)});
    EXPECT_TRUE(kept);
    EXPECT_FALSE(exists("/Library/Caches/app/local"));
    EXPECT_TRUE(daemon_.waitForLog("removal failed [systemCache]: denied(" + std::to_string(EXDEV) + ")"));
}

// A folder on the way is swapped back and forth with a link to a folder
// outside the root while removals run: whatever the timing, nothing outside
// is ever removed and every answer is one of the known ones.
TEST_F(DaemonRemovalTest, SwappingAFolderForALinkNeverLeadsOutside) {
    ASSERT_TRUE(client_);
    TempFolder outside;
    outside.write("victim/data/file", "keep");
    make("/Library/Caches/app/data");
    folder_.symlink("root/Library/Caches/swap", outside / "victim");
    const std::string app = folder_ / "root/Library/Caches/app";
    const std::string swap = folder_ / "root/Library/Caches/swap";

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) ::renameat2(AT_FDCWD, app.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
    });
    int removedCount = 0;
    int otherCount = 0;
    for (int round = 0; round < 150; ++round) {
        auto results = remove(DaemonOperation::removeSystemCachePaths, {"/Library/Caches/app/data"});
        ASSERT_EQ(results.size(), 1u);
        const auto& result = results[0];
        if (result.removed) {
            ++removedCount;
        } else {
            ++otherCount;
            const std::set<std::string> known{
                kOutside, kResolvesOutside,
                "The helper could not establish which allowed directory that path belongs to.",
                "\"app\" changed while the helper was working, so nothing was removed."};
            EXPECT_TRUE(known.contains(result.problem.value_or(""))) << nlohmann::json(result).dump();
        }
        ASSERT_TRUE(fs::exists(outside / "victim/data/file")) << "round " << round;
        // Put the folder back wherever it is now.
        std::error_code ignored;
        for (const auto& folder : {app, swap}) {
            if (!fs::is_symlink(folder, ignored)) fs::create_directories(folder + "/data", ignored);
        }
    }
    stop = true;
    swapper.join();
    EXPECT_TRUE(fs::exists(outside / "victim/data/file"));
    EXPECT_EQ(removedCount + otherCount, 150);
}

TEST_F(DaemonRemovalTest, EmptyBatchesAnswerAnEmptyArray) {
    ASSERT_TRUE(client_);
    for (auto operation : {DaemonOperation::removeSystemCachePaths, DaemonOperation::removeSystemLogPaths,
                           DaemonOperation::removeGPUShaderCachePaths, DaemonOperation::removeRosettaCachePaths,
                           DaemonOperation::removeTrashItems, DaemonOperation::measurePrivilegedPaths}) {
        EXPECT_EQ(call(operation, {}), json::array());
    }
    EXPECT_EQ(call(DaemonOperation::removeAppBundles, {}, true), json::array());
    EXPECT_EQ(call(DaemonOperation::removeSupportPaths, {}, false), json::array());
}

TEST_F(DaemonRemovalTest, MeasurementTotalsRegularFilesBelowAllowedPlaces) {
    ASSERT_TRUE(client_);
    std::string big = file("/var/log/apt/history.log", std::string(100000, 'a'));
    std::string small = file("/var/log/dpkg.log", "b");
    make("/var/log/empty/deeper");
    TempFolder outside;
    outside.write("huge", std::string(500000, 'c'));
    folder_.symlink("root/var/log/link", outside / "huge");
    make("/Users/ann/Documents");
    file("/Users/ann/Documents/note", "n");
    make("/var/folders/ab/cd");
    make("/Library/Caches/only-links");
    folder_.symlink("root/Library/Caches/only-links/l", outside.path());

    struct stat bigInfo {}, smallInfo {};
    ::stat(big.c_str(), &bigInfo);
    ::stat(small.c_str(), &smallInfo);
    auto measurements = call(DaemonOperation::measurePrivilegedPaths,
                             {"/var/log", "/var/log", "/Users", "/var/folders/ab", "/Users/ann",
                              "/Library/Caches/only-links", "/etc"});
    EXPECT_EQ(measurements, json::parse(R"([
        {"path":"/var/log","bytes":)" + std::to_string((bigInfo.st_blocks + smallInfo.st_blocks) * 512) +
                                        R"(,"fileCount":2,"refused":false},
        {"path":"/Users","bytes":0,"fileCount":0,"refused":true},
        {"path":"/var/folders/ab","bytes":0,"fileCount":0,"refused":true},
        {"path":"/Users/ann","bytes":)" + std::to_string(measurements[3]["bytes"].get<long long>()) +
                                        R"(,"fileCount":1,"refused":false},
        {"path":"/Library/Caches/only-links","bytes":0,"fileCount":0,"refused":false},
        {"path":"/etc","bytes":0,"fileCount":0,"refused":true}])"));
    EXPECT_TRUE(daemon_.waitForLog("measurement refused by screening: <private>"));

    if (runningAsRoot()) {
        ASSERT_EQ(::chown((folder_ / "root/Users/ann").c_str(), 4242, 4242), 0);
        EXPECT_EQ(call(DaemonOperation::measurePrivilegedPaths, {"/Users/ann"})[0]["refused"], true);
    }
}

}  // namespace
}  // namespace vantry::test
