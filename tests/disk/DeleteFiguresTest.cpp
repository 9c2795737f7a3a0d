#include "disk/DiskServiceFixture.h"

#include "clean/views/RemovalRecordView.h"
#include "disk/DiskDeletePlan.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskDeleteModal.h"
#include "disk/views/DiskRemovalViews.h"
#include "files/FilesTestSupport.h"
#include "support/EntryExists.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ConfirmModalFrame.h"
#include "ui/views/KitText.h"

#include <sys/stat.h>

namespace vantry {
namespace deleteFiguresTest {
namespace {

using test::candidate;

// One delete of 1 file and 2 folders holding 10,000 files: the confirmation,
// the run, the freed view, the record and the total since a date all count
// what the plan counts, the folders as folders.
class DeleteFiguresTest : public test::DiskServiceFixture {
protected:
    FileCandidate folderOf(const std::string& relative, int files) {
        const std::string path = home + "/" + relative;
        std::int64_t bytes = 0;
        for (int index = 0; index < files; ++index) {
            const std::string file = path + "/part-" + std::to_string(index) + ".dat";
            test::writeBytes(file, 100, static_cast<std::uint32_t>(index));
            bytes += 100;
        }
        FileCandidate folder = candidate(path, bytes, DiskCategoryID::downloads);
        folder.isDirectory = true;
        folder.setIdentity(*FileIdentity::read(path));
        return folder;
    }
};

TEST_F(DeleteFiguresTest, EverySentenceAboutADeleteCountsThePlansEntries) {
    const std::string filePath = test::writeBytes(home + "/Downloads/notes.txt", 5'000, 7);
    FileCandidate file = candidate(filePath, 5'000, DiskCategoryID::downloads);
    file.setIdentity(*FileIdentity::read(filePath));
    const FileCandidate first = folderOf("Downloads/export-a", 5'000);
    const FileCandidate second = folderOf("Downloads/export-b", 5'000);

    // An earlier delete already in the history.
    CleanRecord earlier;
    earlier.finishedAt = std::chrono::system_clock::now() - std::chrono::hours(24 * 40);
    earlier.bytesRemoved = 33'500'000;
    earlier.fileCount = 4;
    storedHistory.push_back(earlier);
    scan().setHistory(CleanHistory{storedHistory});

    DiskReviewPlan review;
    review.chosenByYou = {file, first, second};
    std::vector<FileCandidate> all = review.chosenByYou;
    scan().setEverything(shareCandidates(CandidateList(all)));
    DiskSelection selection;
    for (const auto& going : review.chosenByYou) selection.paths.insert(going.path);
    scan().setSelection(selection);
    scan().setReviewPlan(review);

    // The confirmation: its title and its group's summary count entries.
    const DiskDeletePlan plan = DiskDeletePlan::make(review, {}, {}, home);
    EXPECT_EQ(plan.title("en_US"), "Delete 1 file and 2 folders?");
    ASSERT_EQ(plan.groups.size(), 1u);
    const std::string meta = confirmMeta(plan.groups.front(), "en_US");
    EXPECT_TRUE(meta.starts_with("1 file and 2 folders \u00b7 ")) << meta;
    DiskDeleteModal modal(plan, {});
    EXPECT_EQ(modal.frame()->titleText()->text(), QStringLiteral("Delete 1 file and 2 folders?"));

    make().deleteReviewed(plan.goingPaths());
    ASSERT_TRUE(waitFor([&] { return scan().lastRemoval().has_value(); }));
    const RemovalProgress run = *scan().lastRemoval();
    EXPECT_EQ(run.removed, 3);
    EXPECT_EQ(run.removedFolders(), 2);
    EXPECT_FALSE(test::exists(first.path));

    // The total since a date holds this delete, read after it.
    const DeletedSince total = scan().deleted().value();
    EXPECT_EQ(total.bytes, 33'500'000 + run.bytesRemoved);
    EXPECT_TRUE(scan().deleted().state().isRead());

    DiskFreedView freed(scan(), run, false, [] {});
    EXPECT_TRUE(freed.detail()->text().startsWith(QStringLiteral("1 file and 2 folders removed."))) << freed.detail()->text().toStdString();
    EXPECT_TRUE(freed.footer()->text().contains(bytesText(total.bytes) + QStringLiteral(" deleted since ")))
        << freed.footer()->text().toStdString();

    // The record says what the plan removed.
    ASSERT_FALSE(scan().history().records.empty());
    const CleanRecord& record = scan().history().records.back();
    EXPECT_EQ(record.fileCount, 1);
    EXPECT_EQ(record.folderCount, 2);
    EXPECT_TRUE(RemovalRecordWording::summary(record).startsWith(QStringLiteral("1 file and 2 folders")))
        << RemovalRecordWording::summary(record).toStdString();
    // A record of an older version, without folders, still reads as its files.
    CleanRecord plain;
    plain.fileCount = 3;
    EXPECT_TRUE(RemovalRecordWording::summary(plain).startsWith(QStringLiteral("3 files")));
}

// The freed view comes up as the last file goes, before the run is applied;
// the space it says is available is still the disk's after the delete.
TEST_F(DeleteFiguresTest, TheFreedViewSaysWhatIsAvailableAfterTheDelete) {
    const std::string filePath = test::writeBytes(home + "/Downloads/capture.raw", 5'000, 3);
    FileCandidate file = candidate(filePath, 5'000, DiskCategoryID::downloads);
    file.setIdentity(*FileIdentity::read(filePath));
    DiskReviewPlan review;
    review.chosenByYou = {file};
    scan().setEverything(shareCandidates(CandidateList(review.chosenByYou)));
    DiskSelection selection;
    selection.paths.insert(file.path);
    scan().setSelection(selection);
    scan().setReviewPlan(review);
    auto startup = test::volume("root", VolumeRole::startup);
    scan().setVolumes({startup});
    scan().setSelectedVolumeID(std::string("root"));
    DiskLedger ledger;
    ledger.capacityBytes = 100'000'000'000;
    ledger.freeSpace = VolumeFreeSpace{20'000'000'000, 25'000'000'000, 5'000'000'000};
    scan().setLedger(ledger);
    parts().readCapacity = [](const std::string&) {
        return std::optional(
            VolumeCapacityReading{100'000'000'000, VolumeFreeSpace{21'500'000'000, 26'500'000'000, 5'000'000'000}});
    };

    // As the section view does: the freed view the moment the run is no longer running.
    std::unique_ptr<DiskFreedView> freed;
    QObject::connect(&scan(), &DiskScanState::removalChanged, [&] {
        if (!freed && scan().removal() && !removalRunning(*scan().removal()))
            freed = std::make_unique<DiskFreedView>(scan(), *scan().removal(), false, [] {});
    });
    make().deleteReviewed({file.path});
    ASSERT_TRUE(waitFor([&] { return scan().lastRemoval().has_value(); }));
    ASSERT_NE(freed, nullptr);
    EXPECT_TRUE(freed->footer()->text().startsWith(bytesText(21'500'000'000) + QStringLiteral(" available")))
        << freed->footer()->text().toStdString();
}

}  // namespace
}  // namespace deleteFiguresTest
}  // namespace vantry
