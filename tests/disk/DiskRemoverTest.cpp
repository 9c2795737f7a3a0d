#include "model/AuditLog.h"
#include "model/AuditRecord.h"
#include "disk/DiskRemover.h"
#include "disk/DiskTestSupport.h"
#include "files/FilesTestSupport.h"
#include "platform/Log.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace diskRemoverTest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::exists;

// A home of its own, its place table, and an audit log in a folder of its own.
class DiskRemoverTest : public ::testing::Test, protected test::FixtureHome {
protected:
    DiskRemoverTest()
        : funnel(DisposalFunnel::Context::forPlaces(places)),
          guard(DeletionGuard::Lists::build(places)),
          audit(folder / "audit/audit.jsonl") {
        folder.mkdir("homes/ada/Library/Caches");
        folder.mkdir("homes/ada/Library/Keychains");
    }

    std::string cache(const std::string& relative, std::string_view contents = "cache") {
        return folder.write("homes/ada/Library/Caches/" + relative, contents);
    }

    ReclaimOutcome reclaim(const std::vector<std::string>& paths, bool permanent) {
        return DiskRemover::reclaim(paths, "Old caches", audit, permanent, {home + "/Library/Caches"}, funnel, guard);
    }

    std::vector<AuditRecord> records() const {
        std::vector<AuditRecord> result;
        std::ifstream in(audit.path());
        std::string line;
        while (std::getline(in, line)) {
            if (auto record = auditRecordFromJson(nlohmann::json::parse(line))) result.push_back(*record);
        }
        return result;
    }

    FileCandidate candidate(const std::string& path, std::int64_t bytes = 0, bool isDirectory = false) const {
        FileCandidate item;
        item.path = path;
        item.name = fs::path(path).filename().string();
        item.bytes = bytes;
        item.isDirectory = isDirectory;
        return item;
    }

    DisposalFunnel::Context funnel;
    DeletionGuard::Lists guard;
    AuditLog audit;
};

TEST_F(DiskRemoverTest, NothingThereIsNothingToDo) {
    auto trash = reclaim({home + "/Library/Caches/gone-a", home + "/Library/Caches/gone-b"}, false);
    EXPECT_EQ(trash.status, ReclaimOutcome::Status(ReclaimOutcome::NothingToDo{}));
    EXPECT_TRUE(trash.recoverable);
    EXPECT_EQ(trash.label, "Old caches");
    EXPECT_FALSE(reclaim({home + "/Library/Caches/gone"}, true).recoverable);
    EXPECT_TRUE(records().empty());
}

// A link chosen for removal is something there even when it leads nowhere:
// the link goes, never anything it names.
TEST_F(DiskRemoverTest, ALinkChosenForRemovalGoesItselfEvenWhenItLeadsNowhere) {
    std::string kept = cache("kept/precious.txt", "keep");  // in scope, so the guard lets the link be judged
    for (bool permanent : {true, false}) {
        const std::string dangling = home + "/Library/Caches/dangling";
        const std::string pointing = home + "/Library/Caches/pointing";
        fs::create_symlink(home + "/nowhere", dangling);
        fs::create_symlink(kept, pointing);
        auto outcome = reclaim({dangling, pointing}, permanent);
        EXPECT_TRUE(outcome.didFree()) << permanent;
        EXPECT_TRUE(outcome.failedPaths.empty()) << permanent;
        EXPECT_TRUE(outcome.refused.empty()) << permanent;
        EXPECT_FALSE(exists(dangling)) << permanent;
        EXPECT_FALSE(exists(pointing)) << permanent;
        EXPECT_FALSE(exists(home + "/nowhere"));
        EXPECT_TRUE(exists(kept));
    }
    struct stat link {};
    EXPECT_EQ(::lstat((home + "/.local/share/Trash/files/dangling").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(DiskRemoverTest, WhenEverythingIsRefusedTheFirstReasonIsShown) {
    auto one = reclaim({home + "/Library/Keychains/gone"}, true);
    EXPECT_EQ(one.status,
              ReclaimOutcome::Status(ReclaimOutcome::Failed{"Vantry wouldn't remove Old caches. It's inside Keychains."}));
    EXPECT_FALSE(one.recoverable);
    EXPECT_TRUE(one.failedPaths.empty());
    ASSERT_EQ(one.refused.size(), 1u);

    auto three = reclaim({home + "/Library/Keychains/a", "/opt/x/y", home + "/Library/Caches"}, false);
    EXPECT_EQ(three.status, ReclaimOutcome::Status(ReclaimOutcome::Failed{
                                "Vantry wouldn't remove Old caches. It's inside Keychains. 2 more items were refused too."}));
    EXPECT_EQ(three.refused.size(), 3u);
    EXPECT_FALSE(three.recoverable);
    EXPECT_TRUE(records().empty());
}

TEST_F(DiskRemoverTest, WhenNothingGoesTheCallerHearsWhyAndNothingIsRecorded) {
    std::string a = cache("locked/a.cache");
    std::string b = cache("locked/b.cache");
    ::chmod((home + "/Library/Caches/locked").c_str(), 0555);
    ReclaimOutcome outcome;
    {
        test::ScopedFilePermissionsEnforced enforced;
        outcome = reclaim({a, b}, true);
    }
    ::chmod((home + "/Library/Caches/locked").c_str(), 0755);
    EXPECT_EQ(outcome.status, ReclaimOutcome::Status(ReclaimOutcome::Failed{
                                  "Couldn't remove Old caches \u2014 the files may be in use or protected."}));
    EXPECT_EQ(outcome.failedPaths, (std::vector<std::string>{a, b}));
    EXPECT_EQ(outcome.sizeGB, 0);
    EXPECT_TRUE(exists(a) && exists(b));
    EXPECT_TRUE(records().empty());
}

TEST_F(DiskRemoverTest, WhatWasFreedIsRecordedOnceWithTheDetail) {
    std::string kept = cache("locked/kept.cache");
    std::string big = cache("app/big.cache", std::string(40'000, 'x'));
    std::string folderItem = cache("app/folder/a.cache", std::string(10'000, 'y'));
    const std::int64_t bigBytes = test::allocated(big);
    const std::int64_t folderBytes = test::allocated(folderItem);
    ::chmod((home + "/Library/Caches/locked").c_str(), 0555);
    ReclaimOutcome outcome;
    {
        test::ScopedFilePermissionsEnforced enforced;
        outcome = reclaim({big, kept, home + "/Library/Caches/app/folder", "/opt/elsewhere/x", big}, false);
    }
    ::chmod((home + "/Library/Caches/locked").c_str(), 0755);

    EXPECT_TRUE(outcome.didFree());
    EXPECT_TRUE(outcome.recoverable);
    EXPECT_DOUBLE_EQ(outcome.sizeGB, static_cast<double>(bigBytes + folderBytes) / 1e9);
    // The same path twice goes once and is no failure.
    EXPECT_EQ(outcome.failedPaths, std::vector<std::string>{kept});
    ASSERT_EQ(outcome.refused.size(), 1u);
    EXPECT_TRUE(exists(home + "/.local/share/Trash/files/big.cache"));
    EXPECT_TRUE(exists(home + "/.local/share/Trash/files/folder/a.cache"));

    auto written = records();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].action, "trash");
    EXPECT_EQ(written[0].label, "Old caches");
    EXPECT_TRUE(written[0].restorable);
    EXPECT_EQ(written[0].detail, "1 of 3 paths couldn't be removed: " + kept +
                                     " \u00B7 1 path refused by the safety guard: /opt/elsewhere/x "
                                     "(outside-cleanup-scope)");
}

TEST_F(DiskRemoverTest, AnEmptyRunPublishesItsEndOnce) {
    DiskRemover remover;
    std::vector<RemovalProgress> published;
    auto result = remover.remove({}, [&](const RemovalProgress& progress) { published.push_back(progress); }, audit,
                                 funnel);
    EXPECT_EQ(result, RemovalProgress{});
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], RemovalProgress{});
}

TEST_F(DiskRemoverTest, AStopBeforeTheFirstItemHolds) {
    std::string a = cache("a.cache");
    std::string b = cache("b.cache");
    DiskRemover remover;
    remover.stop();
    Log::clearRecent();
    std::vector<RemovalProgress> published;
    auto result = remover.remove({candidate(a), candidate(b)},
                                 [&](const RemovalProgress& progress) { published.push_back(progress); }, audit, funnel);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.total, 2);
    EXPECT_EQ(result.removed, 0);
    EXPECT_TRUE(exists(a) && exists(b));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(published[0].stopped);
    bool logged = false;
    for (const auto& line : Log::recent()) {
        logged = logged || line.message.starts_with("removal finished: 0 removed, 0 already gone, 0 failed, 2 left untouched");
    }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(records().empty());
}

TEST_F(DiskRemoverTest, EachItemEndsInExactlyOnePile) {
    std::string file = cache("app/one.cache", std::string(12'000, 'x'));
    const std::int64_t fileBytes = test::allocated(file);
    const std::string inner = cache("app/dir/inner.cache");
    // The folder leaves with what is in it, as the disk counts it.
    const std::int64_t folderBytes = test::allocated(home + "/Library/Caches/app/dir") + test::allocated(inner);
    std::string locked = cache("locked/denied.cache");
    std::string gone = home + "/Library/Caches/app/gone.cache";
    ::chmod((home + "/Library/Caches/locked").c_str(), 0555);

    DiskRemover remover;
    std::vector<RemovalProgress> published;
    RemovalProgress result;
    {
        test::ScopedFilePermissionsEnforced enforced;
        result = remover.remove({candidate(home, 1), candidate(gone, 5), candidate(locked, 77),
                                 candidate(file, 3), candidate(home + "/Library/Caches/app/dir", 4096, true),
                                 candidate(file, 3)},
                                [&](const RemovalProgress& progress) { published.push_back(progress); }, audit, funnel);
    }
    ::chmod((home + "/Library/Caches/locked").c_str(), 0755);

    EXPECT_EQ(result.total, 6);
    EXPECT_EQ(result.removed, 2);
    EXPECT_EQ(result.removedPaths, (std::vector<std::string>{file, home + "/Library/Caches/app/dir"}));
    EXPECT_EQ(result.bytesRemoved, fileBytes + folderBytes);
    EXPECT_EQ(result.failures, (std::vector<std::string>{home, locked}));
    // A file another process took, and the same path a second time: gone,
    // and no failure.
    EXPECT_EQ(result.alreadyGone, (std::vector<std::string>{gone, file}));
    EXPECT_EQ(remover.needsAdministrator(), (std::vector<TrashCan::Blocked>{{locked, 77}}));
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.currentPath, file);
    EXPECT_TRUE(exists(home));

    // Every item but a removal publishes at once; the last copy is the answer.
    ASSERT_GE(published.size(), 5u);
    EXPECT_EQ(published.back(), result);
    for (const auto& copy : published) EXPECT_FALSE(copy.stopped);

    auto written = records();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].action, "delete");
    EXPECT_FALSE(written[0].restorable);
    EXPECT_DOUBLE_EQ(written[0].sizeGB, static_cast<double>(fileBytes + folderBytes) / 1e9);
    EXPECT_EQ(written[0].detail, "2 removed \u00B7 2 failed \u00B7 2 already gone \u00B7 0 left untouched");
}

// A folder chosen on the Disk page with a disk mounted inside it: what lay
// beside the mount left and is credited, the folder stays for its mount
// point and is said to, and what the mount shows is untouched.
TEST_F(DiskRemoverTest, AFolderEmptiedDownToAMountInsideItIsCreditedWhatLeft) {
    const std::string app = home + "/Library/Caches/app";
    const std::string blob = cache("app/blob", std::string(100 * 1024, 'b'));
    const std::string more = cache("app/nested/more.bin", std::string(40 * 1024, 'm'));
    folder.mkdir("homes/ada/Library/Caches/app/disk");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        if (!test::mountTmpfs(app + "/disk")) throw test::SandboxSkip{"mounts are refused here"};
        std::ofstream(app + "/disk/on-the-disk.bin") << std::string(64 * 1024, 'd');
        // The place table reads its recorded mount table, as the app reads the system's.
        std::ofstream(folder / "table/proc/self/mountinfo", std::ios::app)
            << "40 22 0:50 / " << app << "/disk rw - tmpfs tmpfs rw\n";
        // The oracle is the disk: what each entry beside the mount held.
        const std::int64_t beside = test::allocated(blob) + test::allocated(more) + test::allocated(app + "/nested");
        DiskRemover remover;
        const auto result = remover.remove({candidate(app, 300 * 1024, true)}, [](const RemovalProgress&) {}, audit, funnel);
        check(!exists(blob) && !exists(app + "/nested"), "what lay beside the mount stayed");
        check(exists(app + "/disk/on-the-disk.bin"), "what the mount shows went");
        check(result.failures == std::vector<std::string>{app}, "the folder was not said to stay");
        check(result.removed == 0, "the folder holding the mount was said removed");
        check(result.bytesRemoved == beside,
              "credited " + std::to_string(result.bytesRemoved) + " for " + std::to_string(beside) + " that left");
        return check.failures();
    });
}

TEST_F(DiskRemoverTest, ALongRunPublishesAtLeastEveryThirtySecondItem) {
    std::vector<FileCandidate> items;
    for (int index = 0; index < 100; ++index) items.push_back(candidate(cache("many/" + std::to_string(index))));
    DiskRemover remover;
    std::vector<RemovalProgress> published;
    auto result = remover.remove(items, [&](const RemovalProgress& progress) { published.push_back(progress); }, audit,
                                 funnel);
    EXPECT_EQ(result.removed, 100);
    ASSERT_GE(published.size(), 2u);
    EXPECT_EQ(published.front().removed, 1);
    int previous = 0;
    for (const auto& copy : published) {
        EXPECT_LE(copy.removed - previous, 32);
        previous = copy.removed;
    }
    EXPECT_EQ(published.back().removed, 100);
}

}  // namespace
}  // namespace diskRemoverTest
}  // namespace vantry
