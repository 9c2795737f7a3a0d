#include "disk/DiskServiceFixture.h"

#include "disk/DiskDeletePlan.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskRemovalViews.h"
#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "support/EntryExists.h"
#include "ui/views/KitText.h"

#include <unistd.h>

namespace vantry {
namespace hardLinkedDeleteTest {
namespace {

using test::candidate;

// ~/Documents/report.pdf (3 MB) with a second name beside it: the folder
// holds its data once, and deleting one name frees nothing and says why;
// deleting the last name frees it all.
class HardLinkedDeleteTest : public test::DiskServiceFixture {
protected:
    FileCandidate going(const std::string& path) {
        FileCandidate file = candidate(path, test::allocated(path), DiskCategoryID::documents);
        file.setIdentity(*FileIdentity::read(path));
        return file;
    }

    RemovalProgress deleteOnly(const FileCandidate& file) { return deleteAll({file}); }

    RemovalProgress deleteAll(const std::vector<FileCandidate>& files) {
        DiskReviewPlan review;
        review.chosenByYou = files;
        std::vector<FileCandidate> all = review.chosenByYou;
        scan().setEverything(shareCandidates(CandidateList(all)));
        DiskSelection selection;
        std::vector<std::string> paths;
        for (const auto& file : files) {
            selection.paths.insert(file.path);
            paths.push_back(file.path);
        }
        scan().setSelection(selection);
        scan().setReviewPlan(review);
        const DiskDeletePlan plan = DiskDeletePlan::make(review, {}, {}, home);
        make().deleteReviewed(plan.goingPaths());
        // This run's record, not the one before it.
        auto ran = [&] {
            const auto& last = scan().lastRemoval();
            return last && last->removedPaths == paths;
        };
        EXPECT_TRUE(waitFor(ran));
        return scan().lastRemoval().value_or(RemovalProgress{});
    }
};

TEST_F(HardLinkedDeleteTest, ANameWhoseDataHasAnotherNameFreesNothingAndSaysWhy) {
    const std::string report = test::writeBytes(home + "/Documents/report.pdf", 3'000'000, 3);
    const std::string other = home + "/Documents/report (shared).pdf";
    ASSERT_EQ(::link(report.c_str(), other.c_str()), 0);
    const std::string notes = test::writeBytes(home + "/Documents/notes.txt", 20'000, 4);
    const std::int64_t data = test::allocated(report);
    ASSERT_GE(data, 3'000'000);

    // The folder's size holds the report's data once, as du counts it.
    const auto documents = FileInventory::allocatedSize(home + "/Documents", [] { return false; }, {});
    ASSERT_TRUE(documents.has_value());
    EXPECT_EQ(documents->bytes, data + test::allocated(notes));
    const auto listed = FileInventory::files(home + "/Documents", DiskCategoryID::documents, 256, [] { return false; });
    EXPECT_EQ(listed.items.size(), 3u);
    EXPECT_EQ(listed.bytesSeen, data + test::allocated(notes));

    const RemovalProgress first = deleteOnly(going(report));
    EXPECT_EQ(first.removed, 1);
    EXPECT_FALSE(test::exists(report));
    EXPECT_TRUE(test::exists(other));
    EXPECT_EQ(first.bytesRemoved, 0);
    EXPECT_EQ(first.dataStays, std::vector<std::string>{report});
    EXPECT_EQ(scan().deleted().value().bytes, 0);

    DiskFreedView freed(scan(), first, false, [] {});
    EXPECT_EQ(freed.detail()->text().toStdString(),
              "1 file removed. \u201Creport.pdf\u201D: its data stays under another name, so that space is still in "
              "use.");
    EXPECT_EQ(removalHeadline(first.bytesRemoved).toStdString(), "0 bytes deleted");
    EXPECT_EQ(freed.announcement().toStdString(), "0 bytes deleted. " + freed.detail()->text().toStdString());
    // Nothing left the disk, so nothing is "deleted since" a month.
    EXPECT_FALSE(freed.footer()->text().contains(QStringLiteral("deleted since"))) << freed.footer()->text().toStdString();

    // The last name takes the data with it.
    const RemovalProgress last = deleteOnly(going(other));
    EXPECT_EQ(last.bytesRemoved, data);
    EXPECT_TRUE(last.dataStays.empty());
    EXPECT_EQ(scan().deleted().value().bytes, data);
    DiskFreedView gone(scan(), last, false, [] {});
    EXPECT_EQ(gone.detail()->text().toStdString(), "1 file removed.");
    EXPECT_TRUE(gone.footer()->text().contains(bytesText(data) + QStringLiteral(" deleted since ")))
        << gone.footer()->text().toStdString();
}

// Both names in one run: the first frees nothing, the second all of it,
// and nothing is said to stay.
TEST_F(HardLinkedDeleteTest, BothNamesInOneRunFreeTheDataOnce) {
    const std::string report = test::writeBytes(home + "/Documents/report.pdf", 3'000'000, 3);
    const std::string other = folder.mkdir("homes/ada/Downloads") + "/report.pdf";
    ASSERT_EQ(::link(report.c_str(), other.c_str()), 0);
    const std::int64_t data = test::allocated(report);

    const RemovalProgress run = deleteAll({going(report), going(other)});
    EXPECT_EQ(run.removed, 2);
    EXPECT_EQ(run.bytesRemoved, data);
    EXPECT_TRUE(run.dataStays.empty());
    DiskFreedView freed(scan(), run, false, [] {});
    EXPECT_EQ(freed.detail()->text().toStdString(), "2 files removed.");
}

// A folder frees what has no name outside it; a file in it that keeps a
// name elsewhere stays on the disk and the view says so.
TEST_F(HardLinkedDeleteTest, AFolderFreesOnlyWhatHasNoNameOutsideIt) {
    const std::string folder = home + "/Documents/drafts";
    const std::string kept = test::writeBytes(folder + "/kept.pdf", 200'000, 5);
    const std::string alone = test::writeBytes(folder + "/alone.pdf", 50'000, 6);
    const std::string twin = test::writeBytes(folder + "/twin.pdf", 70'000, 7);
    ASSERT_EQ(::link(kept.c_str(), (home + "/Documents/kept elsewhere.pdf").c_str()), 0);
    ASSERT_EQ(::link(twin.c_str(), (folder + "/twin again.pdf").c_str()), 0);
    const std::int64_t leaves = test::allocated(folder) + test::allocated(alone) + test::allocated(twin);

    FileCandidate drafts = candidate(folder, 320'000, DiskCategoryID::documents);
    drafts.isDirectory = true;
    drafts.setIdentity(*FileIdentity::read(folder));
    const RemovalProgress run = deleteOnly(drafts);
    EXPECT_FALSE(test::exists(folder));
    EXPECT_EQ(run.bytesRemoved, leaves);
    EXPECT_EQ(run.dataStays, std::vector<std::string>{folder});
    DiskFreedView freed(scan(), run, false, [] {});
    EXPECT_TRUE(freed.detail()->text().endsWith(
        QStringLiteral("\u201Cdrafts\u201D: its data stays under another name, so that space is still in use.")))
        << freed.detail()->text().toStdString();
}

}  // namespace
}  // namespace hardLinkedDeleteTest
}  // namespace vantry
