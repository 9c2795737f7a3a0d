#include "DaemonHarness.h"

#include "disk/HelperRemovalTally.h"
#include "privileged/PrivilegedRemovalResult.h"
#include "support/MountSandbox.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

// Beside the type, where GoogleTest looks for its printer.
namespace vantry {
void PrintTo(const PrivilegedRemovalResult& result, std::ostream* out) { *out << nlohmann::json(result).dump(); }
}  // namespace vantry

namespace vantry::test {
namespace daemonRemovalTest {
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

// The password database of a test's system root: the caller (this process's
// user) lives in /home/caller, someone else in /home/other.
void writePasswd(TempFolder& folder) {
    folder.write("root/etc/passwd", "caller:x:" + std::to_string(::geteuid()) + ":0::/home/caller:/bin/sh\n" +
                                        "other:x:" + std::to_string(::geteuid() + 4242) +
                                        ":0::/home/other:/bin/sh\n");
}

// A daemon's system root in a temporary folder; paths in requests are system
// paths ("/Library/Caches/x").
class SystemRootFixture : public ::testing::Test {
protected:
    std::string make(const std::string& systemPath) { return folder_.mkdir("root" + systemPath); }
    std::string file(const std::string& systemPath, const std::string& contents = "x") {
        return folder_.write("root" + systemPath, contents);
    }
    // Dates the item and everything in it `days` back (the helper takes no
    // log written in the last day, and an unrotated one only after a week).
    void age(const std::string& systemPath, int days) {
        const auto when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() -
                                                               std::chrono::hours(24 * days));
        const timeval stamps[2] = {{when, 0}, {when, 0}};
        const std::string top = folder_ / ("root" + systemPath);
        if (std::filesystem::is_directory(top)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
                ::utimes(entry.path().c_str(), stamps);
            }
        }
        ::utimes(top.c_str(), stamps);
    }
    bool exists(const std::string& systemPath) const {
        std::error_code ignored;
        return fs::symlink_status(folder_ / ("root" + systemPath), ignored).type() != fs::file_type::not_found;
    }
    static json call(ProbeClient& client, DaemonOperation operation, const std::vector<std::string>& paths,
                     std::optional<bool> permanent = {}) {
        json args{{"paths", paths}};
        if (permanent) args["permanent"] = *permanent;
        auto reply = client.call(operation, args);
        return reply ? (*reply)["data"] : json();
    }
    static std::vector<PrivilegedRemovalResult> remove(ProbeClient& client, DaemonOperation operation,
                                                       const std::vector<std::string>& paths,
                                                       std::optional<bool> permanent = {}) {
        auto data = call(client, operation, paths, permanent);
        auto results = data.is_array() ? data.get<std::vector<PrivilegedRemovalResult>>()
                                       : std::vector<PrivilegedRemovalResult>{};
        // What each removal freed depends on the disk's blocks; the tests of it read it apart.
        for (auto& result : results) result.freedBytes.reset();
        return results;
    }

    TempFolder folder_;
};

// One daemon per test.
class DaemonRemovalTest : public SystemRootFixture {
protected:
    DaemonRemovalTest() : daemon_(folder_), client_(ProbeClient::connect(daemon_.socketPath())) {}

    json call(DaemonOperation operation, const std::vector<std::string>& paths, std::optional<bool> permanent = {}) {
        return SystemRootFixture::call(*client_, operation, paths, permanent);
    }
    std::vector<PrivilegedRemovalResult> remove(DaemonOperation operation, const std::vector<std::string>& paths,
                                                std::optional<bool> permanent = {}) {
        return SystemRootFixture::remove(*client_, operation, paths, permanent);
    }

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
    // One line per removal, naming the system path, and one for the refused rest.
    const std::string who = " uid=" + std::to_string(::geteuid()) + " pid=" + std::to_string(::getpid());
    EXPECT_TRUE(daemon_.waitForLog("act verb=removeSystemCachePathsWithPaths:reply:" + who +
                                   " path=/Library/Caches/a removed (deleted)"));
    EXPECT_TRUE(daemon_.waitForLog("act verb=removeSystemCachePathsWithPaths:reply:" + who +
                                   " path=/Library/Caches/b removed (deleted)"));
    EXPECT_TRUE(daemon_.waitForLog("refused verb=removeSystemCachePathsWithPaths:reply:" + who +
                                   " 2 of 4 paths: outside the allowed places 2"));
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
        if (operation == DaemonOperation::removeSystemLogPaths) age(allowed, 10);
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
    age("/var/log/syslog.2.gz", 2);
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
    EXPECT_TRUE(daemon_.waitForLog("1 of 3 paths: resolves outside the allowed places 1"));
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
    const std::string other = file("/Library/Caches/other");
    struct stat otherInfo {};
    ASSERT_EQ(::lstat(other.c_str(), &otherInfo), 0);
    if (!makeUnwritable(locked) || !runningAsRoot()) GTEST_SKIP() << "needs the immutable flag";
    auto json = call(DaemonOperation::removeSystemCachePaths, {"/Library/Caches/app", "/Library/Caches/other"});
    makeUnwritable(locked, true);
    EXPECT_EQ(json, json::parse(R"([
        {"path":"/Library/Caches/app","removed":false,
         "problem":"The system refused the helper access to that location.","deniedBySystem":true},
        {"path":"/Library/Caches/other","removed":true,"freedBytes":)" +
                                std::to_string(otherInfo.st_blocks * 512) + "}]"));
    EXPECT_TRUE(exists("/Library/Caches/app/locked"));
    EXPECT_FALSE(exists("/Library/Caches/app/free"));
    EXPECT_TRUE(daemon_.waitForLog("denied by the system (immutable, append-only or on a read-only mount): errno 1"));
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
                "\"app\" changed while the helper was working, so nothing was removed.",
                // The door reads the folder by the name the kernel gives it,
                // which the swap may just have changed.
                "\"swap\" changed while the helper was working, so nothing was removed."};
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
    EXPECT_TRUE(daemon_.waitForLog("refused verb=measurePrivilegedPathsWithPaths:reply:"));

    if (runningAsRoot()) {
        ASSERT_EQ(::chown((folder_ / "root/Users/ann").c_str(), 4242, 4242), 0);
        EXPECT_EQ(call(DaemonOperation::measurePrivilegedPaths, {"/Users/ann"})[0]["refused"], true);
    }
}

// Two names of one file hold its blocks once, as du counts them; a name
// whose other name lies outside still counts what it holds here.
TEST_F(DaemonRemovalTest, AFileWithTwoNamesInsideIsMeasuredOnce) {
    ASSERT_TRUE(client_);
    const std::string first = file("/var/log/apt/term.log", std::string(200000, 'a'));
    const std::string second = folder_ / "root/var/log/term-again.log";
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    ASSERT_EQ(info.st_nlink, 2u);
    auto measured = call(DaemonOperation::measurePrivilegedPaths, {"/var/log", "/var/log/apt"});
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0]["bytes"], info.st_blocks * 512) << measured.dump();
    EXPECT_EQ(measured[0]["fileCount"], 2);
    EXPECT_EQ(measured[1]["bytes"], info.st_blocks * 512) << measured.dump();
}

// A removal frees what left the disk, by the rule the app's own removals
// use: a file whose data keeps a name outside the removed folder frees
// nothing of it, and a lone name of a file with two frees nothing at all.
TEST_F(DaemonRemovalTest, DataKeepingANameOutsideFreesNothing) {
    ASSERT_TRUE(client_);
    auto blocks = [](const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_blocks) * 512 : -1;
    };
    const std::string tree = make("/Library/Caches/tree");
    const std::string inner = make("/Library/Caches/tree/inner");
    const std::string kept = file("/Library/Caches/tree/inner/kept.bin", std::string(300000, 'k'));
    const std::string own = file("/Library/Caches/tree/own.bin", std::string(120000, 'o'));
    const std::string twice = file("/Library/Caches/tree/twice.bin", std::string(50000, 't'));
    ASSERT_EQ(::link(twice.c_str(), (tree + "/twice-again.bin").c_str()), 0);  // both names inside
    const std::string keeper = folder_ / "root/Library/Caches/keeper.bin";
    ASSERT_EQ(::link(kept.c_str(), keeper.c_str()), 0);  // a name outside the folder
    const std::int64_t leaves = blocks(tree) + blocks(inner) + blocks(own) + blocks(twice);
    ASSERT_GT(blocks(kept), 0);

    const std::string lone = file("/Library/Caches/lone.bin", std::string(80000, 'l'));
    ASSERT_EQ(::link(lone.c_str(), (folder_ / "root/Library/Caches/lone-again.bin").c_str()), 0);
    const std::string single = file("/Library/Caches/single.bin", std::string(70000, 's'));
    const std::int64_t singleBlocks = blocks(single);

    auto records = call(DaemonOperation::removeSystemCachePaths,
                        {"/Library/Caches/tree", "/Library/Caches/lone.bin", "/Library/Caches/single.bin"});
    ASSERT_EQ(records.size(), 3u) << records.dump();
    for (const auto& record : records) ASSERT_EQ(record["removed"], true) << records.dump();
    EXPECT_EQ(records[0]["freedBytes"], leaves) << records.dump();
    EXPECT_EQ(records[1]["freedBytes"], 0) << records.dump();
    EXPECT_EQ(records[2]["freedBytes"], singleBlocks) << records.dump();
    EXPECT_FALSE(exists("/Library/Caches/tree"));
    // The data stays under its other names.
    EXPECT_EQ(blocks(keeper), blocks(folder_ / "root/Library/Caches/keeper.bin"));
    EXPECT_GT(blocks(keeper), 0);
    EXPECT_TRUE(exists("/Library/Caches/lone-again.bin"));

    // The app counts what the helper read leaving the disk, not what it measured before.
    const auto read = records.get<std::vector<PrivilegedRemovalResult>>();
    const auto tally = HelperRemovalTally::of(
        {{"/Library/Caches/tree", leaves + 300'000}, {"/Library/Caches/lone.bin", 80'000},
         {"/Library/Caches/single.bin", singleBlocks}},
        read);
    EXPECT_EQ(tally.bytesRemoved, leaves + singleBlocks);
}

TEST_F(DaemonRemovalTest, TheCallersHomeComesFromThePasswordDatabase) {
    ASSERT_TRUE(client_);
    writePasswd(folder_);
    file("/home/caller/Library/Caches/org.x/file");
    file("/home/other/Library/Caches/org.x/file");
    file("/home/caller/.local/share/Trash/files/old/inside");
    file("/home/caller/.local/share/Trash/info/old.trashinfo", "[Trash Info]\n");
    file("/home/caller/.local/share/Trash/files/folder/inner");
    file("/home/caller/.local/share/Trash/info/folder.trashinfo", "[Trash Info]\n");
    file("/home/caller/.local/share/Trash/info/gone.trashinfo", "[Trash Info]\n");
    file("/home/other/.local/share/Trash/files/theirs");

    EXPECT_EQ(remove(DaemonOperation::removeSupportPaths,
                     {"/home/other/Library/Caches/org.x", "/home/caller/Library/Caches/org.x"}, true),
              (std::vector<PrivilegedRemovalResult>{refused("/home/other/Library/Caches/org.x", kOutside),
                                                    removed("/home/caller/Library/Caches/org.x")}));
    EXPECT_FALSE(exists("/home/caller/Library/Caches/org.x"));
    EXPECT_TRUE(exists("/home/other/Library/Caches/org.x/file"));

    // A Trash item takes its description along; something inside a trashed
    // folder has none of its own; an item already gone leaves no stale one.
    EXPECT_EQ(remove(DaemonOperation::removeTrashItems,
                     {"/home/other/.local/share/Trash/files/theirs", "/home/caller/.local/share/Trash/files/old",
                      "/home/caller/.local/share/Trash/files/folder/inner",
                      "/home/caller/.local/share/Trash/files/gone"}),
              (std::vector<PrivilegedRemovalResult>{
                  refused("/home/other/.local/share/Trash/files/theirs", kOutside),
                  removed("/home/caller/.local/share/Trash/files/old"),
                  removed("/home/caller/.local/share/Trash/files/folder/inner"),
                  removed("/home/caller/.local/share/Trash/files/gone")}));
    EXPECT_FALSE(exists("/home/caller/.local/share/Trash/files/old"));
    EXPECT_FALSE(exists("/home/caller/.local/share/Trash/info/old.trashinfo"));
    EXPECT_TRUE(exists("/home/caller/.local/share/Trash/info/folder.trashinfo"));
    EXPECT_FALSE(exists("/home/caller/.local/share/Trash/info/gone.trashinfo"));
    EXPECT_TRUE(exists("/home/other/.local/share/Trash/files/theirs"));

    auto measured = call(DaemonOperation::measurePrivilegedPaths, {"/home/caller", "/home/other", "/home"});
    EXPECT_EQ(measured[0]["refused"], false);
    EXPECT_EQ(measured[0]["fileCount"], 1);  // folder.trashinfo is all that is left
    EXPECT_EQ(measured[1]["refused"], true);
    EXPECT_EQ(measured[2]["refused"], true);
}

// Mount cases: the daemon runs inside the test's private mount namespace.
class DaemonMountTest : public SystemRootFixture {
protected:
    // The daemon admits only a client executable owned by root or by itself;
    // in a user namespace, a binary of a user the namespace does not map is
    // neither.
    static void requireAdmissibleClient() {
        struct stat facts {};
        if (::stat(ownExecutable().c_str(), &facts) == 0 && facts.st_uid != 0 && facts.st_uid != ::geteuid()) {
            throw SandboxSkip{"this test binary's owner is not mapped into the user namespace"};
        }
    }
    static ProbeClient connect(const DaemonProcess& daemon) {
        requireAdmissibleClient();
        auto client = ProbeClient::connect(daemon.socketPath());
        if (!client) throw std::runtime_error("the daemon did not start");
        return std::move(*client);
    }

    TempFolder outside_;
};

// A user's Documents bind-mounted inside an allowed root: neither the named
// item behind the mount nor the mount inside an enclosing folder is removed.
TEST_F(DaemonMountTest, ARemovalNeverCrossesIntoAnotherFileSystem) {
    outside_.write("Documents/report.pdf", "mine");
    std::string bind = make("/Library/Caches/vol/bind");
    file("/Library/Caches/vol/local");
    std::string disk = make("/Library/Caches/app/disk");
    file("/Library/Caches/app/local");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        SandboxChecks check;
        if (!bindMount(outside_ / "Documents", bind) || !mountTmpfs(disk)) return std::string("cannot mount");
        file("/Library/Caches/app/disk/theirs");
        DaemonProcess daemon(folder_);
        auto client = connect(daemon);
        check(remove(client, DaemonOperation::removeSystemCachePaths, {"/Library/Caches/vol/bind/report.pdf"}) ==
                  std::vector<PrivilegedRemovalResult>{
                      refused("/Library/Caches/vol/bind/report.pdf", kCouldNotRemove)},
              "the item behind the bind mount was not refused");
        check(fs::exists(outside_ / "Documents/report.pdf"), "the real document was removed");
        check(daemon.waitForLog("denied(" + std::to_string(EXDEV) + ") 1"),
              "the crossing was not logged");
        check(remove(client, DaemonOperation::removeSystemCachePaths, {"/Library/Caches/app"}) ==
                  std::vector<PrivilegedRemovalResult>{refused("/Library/Caches/app", kCouldNotRemove)},
              "the folder holding a mount was not refused");
        check(exists("/Library/Caches/app/disk/theirs"), "the mounted disk was emptied");
        check(!exists("/Library/Caches/app/local"), "the rest of the folder stayed");
        return check.failures();
    });
}

TEST_F(DaemonMountTest, MeasurementNeverEntersAnotherFileSystem) {
    outside_.write("Documents/big", std::string(200000, 'b'));
    outside_.write("Documents/sub/more", "m");
    std::string bind = make("/var/log/bound");
    file("/var/log/own.log", "o");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        SandboxChecks check;
        if (!bindMount(outside_ / "Documents", bind)) return std::string("cannot bind-mount");
        DaemonProcess daemon(folder_);
        auto client = connect(daemon);
        auto measured = call(client, DaemonOperation::measurePrivilegedPaths,
                             {"/var/log", "/var/log/bound", "/var/log/bound/sub"});
        check(measured.size() == 3, "one record per path");
        if (measured.size() != 3) return check.failures();
        check(measured[0]["fileCount"] == 1 && measured[0]["refused"] == false, "the mount was counted: " +
                                                                                   measured[0].dump());
        check(measured[1]["refused"] == true && measured[1]["fileCount"] == 0, "the mount point was measured");
        check(measured[2]["refused"] == true && measured[2]["bytes"] == 0, "a folder behind the mount was measured");
        return check.failures();
    });
}

// A home that is its own mount is still the caller's place: removals and
// measurement start at it, and a disk's own Trash is judged from the disk.
TEST_F(DaemonMountTest, AHomeOrADiskOfItsOwnIsStillTheCallersPlace) {
    std::string home = make("/home/caller");
    std::string disk = make("/mnt/disk");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        SandboxChecks check;
        if (!mountTmpfs(home) || !mountTmpfs(disk)) return std::string("cannot mount a tmpfs");
        writePasswd(folder_);
        file("/home/caller/Library/Caches/org.x/file");
        file("/home/caller/.local/share/Trash/files/old");
        file("/home/caller/.local/share/Trash/info/old.trashinfo");
        const std::string trash = "/mnt/disk/.Trash-" + std::to_string(::geteuid());
        file(trash + "/files/photo.jpg");
        file(trash + "/info/photo.jpg.trashinfo");
        DaemonProcess daemon(folder_);
        auto client = connect(daemon);
        check(remove(client, DaemonOperation::removeSupportPaths, {"/home/caller/Library/Caches/org.x"}, true) ==
                  std::vector<PrivilegedRemovalResult>{removed("/home/caller/Library/Caches/org.x")},
              "an item in a home on its own mount was not removed");
        auto measured = call(client, DaemonOperation::measurePrivilegedPaths, {"/home/caller"});
        check(measured[0]["refused"] == false && measured[0]["fileCount"] == 2,
              "a home on its own mount was not measured: " + measured.dump());
        check(remove(client, DaemonOperation::removeTrashItems,
                     {"/home/caller/.local/share/Trash/files/old", trash + "/files/photo.jpg"}) ==
                  std::vector<PrivilegedRemovalResult>{removed("/home/caller/.local/share/Trash/files/old"),
                                                       removed(trash + "/files/photo.jpg")},
              "the Trash items were not removed");
        check(!exists("/home/caller/.local/share/Trash/info/old.trashinfo"), "the home Trash description stayed");
        check(!exists(trash + "/info/photo.jpg.trashinfo"), "the disk Trash description stayed");
        return check.failures();
    });
}

}  // namespace
}  // namespace daemonRemovalTest
}  // namespace vantry::test
