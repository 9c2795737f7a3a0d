#include "disk/DiskDeletePlan.h"
#include "disk/DiskRemover.h"
#include "platform/Trash.h"
#include "support/EntryExists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// What the review lists in a trashed folder decides whether the folder goes
// whole: only when nothing it holds is left out. Folders hold nothing of
// their own; a link is a file; the info file goes only with its entry.
TEST_F(TrashEntryTest, AnEntryGoesWholeOnlyWhenAllItHoldsIsChosen) {
    folder.mkdir("homes/ada/.local/share/Trash/files/draft/empty/deeper");
    folder.symlink("homes/ada/.local/share/Trash/files/linked", "draft/a.txt");
    folder.write("homes/ada/.local/share/Trash/info/linked.trashinfo", "[Trash Info]\n");
    const std::string draft = trash + "/files/draft";
    const std::string info = trash + "/info/draft.trashinfo";
    struct Case {
        const char* name;
        std::vector<std::string> chosen;
        std::vector<std::string> going;
    };
    const std::vector<Case> cases{
        {"one of its files", {draft + "/a.txt"}, {draft + "/a.txt"}},
        {"every file, the empty folders not listed", {draft + "/a.txt", draft + "/sub/b.txt"}, {draft}},
        {"a folder inside and the file beside it", {draft + "/sub", draft + "/a.txt"}, {draft}},
        {"the folder inside alone", {draft + "/sub"}, {draft + "/sub"}},
        {"the item itself", {draft}, {draft}},
        {"the item and a file inside it", {draft, draft + "/a.txt"}, {draft}},
        {"its info file alone: the entry stays as it is", {info}, {}},
        {"its info file and one file", {info, draft + "/a.txt"}, {draft + "/a.txt"}},
        {"its info file and every file", {info, draft + "/a.txt", draft + "/sub/b.txt"}, {draft}},
        {"a trashed link", {trash + "/files/linked"}, {trash + "/files/linked"}},
        {"a file of another entry beside", {trash + "/files/old.pdf", draft + "/a.txt"},
         {trash + "/files/old.pdf", draft + "/a.txt"}},
    };
    for (const auto& c : cases) {
        DiskReviewPlan review;
        for (const auto& path : c.chosen) review.chosenByYou.push_back(file(path, 1));
        auto going = DiskDeletePlan::make(review, {}, {}, home).goingPaths();
        auto expected = c.going;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(going, expected) << c.name;
    }
}

// One 64-byte file chosen of a trashed folder of twenty: the plan counts that
// file, the removal takes it alone, and the other nineteen stay with the
// entry's info file. All twenty chosen: the Trash is empty afterwards.
TEST_F(TrashEntryTest, OneChosenFileOfATrashedFolderGoesAlone) {
    fs::remove_all(trash + "/files/draft");
    fs::remove(trash + "/files/old.pdf");
    fs::remove(trash + "/info/old.pdf.trashinfo");
    std::vector<FileCandidate> files;
    for (int index = 0; index < 20; ++index) {
        const std::string name = "homes/ada/.local/share/Trash/files/draft/f" + std::to_string(index) + ".bin";
        const std::string path = folder.write(name, std::string(index == 7 ? 64 : 100 + index, 'x'));
        files.push_back(file(path, static_cast<std::int64_t>(fs::file_size(path))));
    }
    const Places table = places();
    DiskRemover remover;
    auto remove = [&](const DiskDeletePlan& plan) {
        return remover.removeUnrecorded(plan.goingFiles, [](const RemovalProgress&) {},
                                        DisposalFunnel::Context::forPlaces(table));
    };

    DiskReviewPlan one;
    one.chosenByYou.push_back(files[7]);
    const auto plan = DiskDeletePlan::make(one, {}, {}, home);
    EXPECT_EQ(plan.goingFiles.size(), 1u);
    EXPECT_EQ(plan.goingBytes, 64);
    EXPECT_EQ(plan.folderCount, 0);
    EXPECT_EQ(plan.title("en"), "Delete this file?");
    const auto run = remove(plan);
    EXPECT_EQ(run.removed, 1);
    EXPECT_EQ(run.removedPaths, std::vector<std::string>{files[7].path});
    EXPECT_EQ(left("files/draft").size(), 19u);
    EXPECT_TRUE(exists(trash + "/info/draft.trashinfo"));

    DiskReviewPlan rest;
    for (const auto& chosen : files) {
        if (chosen.path != files[7].path) rest.chosenByYou.push_back(chosen);
    }
    const auto whole = DiskDeletePlan::make(rest, {}, {}, home);
    EXPECT_EQ(whole.goingPaths(), std::vector<std::string>{trash + "/files/draft"});
    std::int64_t sum = 0;
    for (const auto& chosen : rest.chosenByYou) sum += chosen.bytes;
    EXPECT_EQ(whole.goingBytes, sum);
    EXPECT_EQ(whole.folderCount, 1);
    EXPECT_EQ(remove(whole).removed, 1);
    EXPECT_TRUE(left("files").empty());
    EXPECT_TRUE(left("info").empty());
}

// An info file whose item is gone goes as itself; an item without its info
// file goes as itself.
TEST_F(TrashEntryTest, AHalfEntryGoesAsWhatIsLeftOfIt) {
    fs::remove_all(trash + "/files/draft");
    fs::remove(trash + "/info/old.pdf.trashinfo");
    DiskReviewPlan review;
    review.canBeDeleted.push_back({file(trash + "/info/draft.trashinfo", 1), EvidenceKind::copyElsewhere});
    review.canBeDeleted.push_back({file(trash + "/files/old.pdf", 3), EvidenceKind::copyElsewhere});
    auto plan = DiskDeletePlan::make(review, {}, {}, home);
    EXPECT_EQ(plan.goingPaths(), (std::vector<std::string>{trash + "/files/old.pdf", trash + "/info/draft.trashinfo"}));
    const Places table = places();
    DiskRemover remover;
    auto run = remover.removeUnrecorded(plan.goingFiles, [](const RemovalProgress&) {},
                                        DisposalFunnel::Context::forPlaces(table));
    EXPECT_EQ(run.removed, 2);
    EXPECT_TRUE(left("files").empty());
    EXPECT_TRUE(left("info").empty());
}

}  // namespace
}  // namespace trashEntryTest
}  // namespace vantry
