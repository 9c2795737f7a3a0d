#include "disk/DiskDeletePlan.h"
#include "disk/DiskRemover.h"
#include "platform/Trash.h"
#include "support/EntryExists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace trashEntryTest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::exists;

FileCandidate file(const std::string& path, std::int64_t bytes) {
    FileCandidate candidate;
    candidate.path = path;
    candidate.name = fs::path(path).filename().string();
    candidate.bytes = bytes;
    return candidate;
}

// A home Trash holding a trashed folder and a trashed file, each with its
// info file, as the disk scan lists them: the files, not the folder.
class TrashEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = folder.mkdir("homes/ada");
        trash = folder.mkdir("homes/ada/.local/share/Trash");
        folder.write("homes/ada/.local/share/Trash/files/draft/a.txt", "a");
        folder.write("homes/ada/.local/share/Trash/files/draft/sub/b.txt", "bb");
        folder.write("homes/ada/.local/share/Trash/files/old.pdf", "pdf");
        for (const char* name : {"draft", "old.pdf"}) {
            folder.write(std::string("homes/ada/.local/share/Trash/info/") + name + ".trashinfo", "[Trash Info]\n");
        }
        folder.write("table/proc/self/mountinfo", "22 1 259:2 / / rw - ext4 /dev/vda rw\n");
    }

    Places places() const {
        Places::Sources given;
        given.home = home;
        given.mountTableRoot = folder / "table";
        given.uid = ::getuid();
        return Places(given);
    }

    std::vector<std::string> left(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(trash + "/" + relative)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempFolder folder;
    std::string home;
    std::string trash;
};

TEST_F(TrashEntryTest, AnyPathInsideATrashBelongsToOneEntry) {
    struct Case {
        std::string path;
        std::optional<Trash::Entry> entry;
    };
    const Trash::Entry draft{trash + "/files/draft", trash + "/info/draft.trashinfo"};
    const Trash::Entry gone{trash + "/files/gone.txt", trash + "/info/gone.txt.trashinfo"};
    folder.mkdir("homes/ada/.local/share/Trash/files/draft/files/Trash");
    folder.mkdir("homes/ada/Projects/Trash/files");
    const std::vector<Case> cases{
        {trash + "/files/draft", draft},
        {trash + "/files/draft/", draft},
        {trash + "/files/draft/sub/b.txt", draft},
        {trash + "/files/draft/files/Trash", draft},  // Trash-shaped inside an entry: still the outer one
        {trash + "/info/draft.trashinfo", draft},
        {trash + "/info/gone.txt.trashinfo", gone},  // an info file without its item
        {trash + "/files/gone.txt", gone},            // an item without its info file
        {trash, std::nullopt},
        {trash + "/files", std::nullopt},
        {trash + "/info", std::nullopt},
        {trash + "/info/notes.txt", std::nullopt},
        {home + "/Projects/Trash/files/x", std::nullopt},  // no info folder: no Trash
        {home + "/Documents/a.txt", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Trash::entryOf(c.path), c.entry) << c.path;
}

// The review lists the trashed folder's files; the plan names and counts the
// entry once, and removing everything leaves files/ and info/ empty.
TEST_F(TrashEntryTest, RemovingAllOfATrashLeavesItsFoldersEmpty) {
    DiskReviewPlan review;
    for (const auto& [relative, bytes] : std::vector<std::pair<std::string, std::int64_t>>{
             {"files/draft/a.txt", 1}, {"files/draft/sub/b.txt", 2}, {"files/old.pdf", 3}}) {
        review.canBeDeleted.push_back({file(trash + "/" + relative, bytes), EvidenceKind::copyElsewhere});
    }
    auto plan = DiskDeletePlan::make(review, {}, {}, home);
    ASSERT_EQ(plan.goingPaths(), (std::vector<std::string>{trash + "/files/draft", trash + "/files/old.pdf"}));
    EXPECT_EQ(plan.goingFiles[0].bytes, 3);
    EXPECT_TRUE(plan.goingFiles[0].isDirectory);
    EXPECT_EQ(plan.folderCount, 1);
    EXPECT_EQ(plan.title("en"), "Delete 1 file and 1 folder?");

    const Places table = places();
    DiskRemover remover;
    auto run = remover.removeUnrecorded(plan.goingFiles, [](const RemovalProgress&) {},
                                        DisposalFunnel::Context::forPlaces(table));
    EXPECT_EQ(run.removed, 2);
    EXPECT_TRUE(left("files").empty());
    EXPECT_TRUE(left("info").empty());
}

// A file of an entry the user keeps keeps the entry: only the chosen files go.
TEST_F(TrashEntryTest, AnEntryGoesWholeOnlyWhenEveryFileTheReviewListsInItGoes) {
    DiskReviewPlan review;
    review.canBeDeleted.push_back({file(trash + "/files/draft/a.txt", 1), EvidenceKind::copyElsewhere});
    review.needsYou.push_back({file(trash + "/files/draft/sub/b.txt", 2), NeedsYouReason::onlyCopyOnThisMac});
    EXPECT_EQ(DiskDeletePlan::make(review, {}, {}, home).goingPaths(),
              std::vector<std::string>{trash + "/files/draft/a.txt"});
    EXPECT_EQ(DiskDeletePlan::make(review, {trash + "/files/draft/sub/b.txt"}, {}, home).goingPaths(),
              std::vector<std::string>{trash + "/files/draft"});
}

// An info file whose item is gone, or an item without its info file: the
// entry still goes whole.
TEST_F(TrashEntryTest, AHalfEntryStillGoesWhole) {
    fs::remove_all(trash + "/files/draft");
    fs::remove(trash + "/info/old.pdf.trashinfo");
    DiskReviewPlan review;
    review.canBeDeleted.push_back({file(trash + "/info/draft.trashinfo", 1), EvidenceKind::copyElsewhere});
    review.canBeDeleted.push_back({file(trash + "/files/old.pdf", 3), EvidenceKind::copyElsewhere});
    auto plan = DiskDeletePlan::make(review, {}, {}, home);
    EXPECT_EQ(plan.goingPaths(), (std::vector<std::string>{trash + "/files/draft", trash + "/files/old.pdf"}));
    const Places table = places();
    DiskRemover remover;
    remover.removeUnrecorded(plan.goingFiles, [](const RemovalProgress&) {}, DisposalFunnel::Context::forPlaces(table));
    EXPECT_TRUE(left("files").empty());
    EXPECT_TRUE(left("info").empty());
}

}  // namespace
}  // namespace trashEntryTest
}  // namespace vantry
