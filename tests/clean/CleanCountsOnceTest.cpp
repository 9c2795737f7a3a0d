// The Clean look counts each file once, as du does, and leaves no trace
// of having read what it offers: an installer in Downloads hard-linked into
// Documents is one file's worth in the look's total and in what its clean
// credits, in either lane; and a big old folder is offered on every look,
// its access time as it was, whoever else listed it.
#include "clean/CleanDisposalOrder.h"
#include "clean/CleanRemovalRun.h"
#include "clean/CleanStopFlag.h"
#include "clean/CleanTally.h"
#include "files/FileUse.h"
#include "platform/Places.h"
#include "removal/DisposalFunnel.h"
#include "support/CleanFleetRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace cleanCountsOnceTest {
namespace {

using namespace std::chrono;
using Funnel = DisposalFunnel;

// du's total over the paths, in bytes, as a user would read it.
std::int64_t duTotal(const std::vector<std::string>& paths) {
    std::string command = "du -B1 -s -c";
    for (const auto& path : paths) command += " '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return -1;
    std::array<char, 512> line{};
    std::string last;
    while (std::fgets(line.data(), line.size(), pipe.get())) last = line.data();
    return std::stoll(last);
}

void dated(const std::string& path, seconds ago, seconds accessedAgo) {
    const auto at = [](seconds back) {
        const auto when = system_clock::now() - back;
        return timespec{system_clock::to_time_t(when), 0};
    };
    const timespec times[2] = {at(accessedAgo), at(ago)};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

struct LookHome {
    test::TempFolder folder;
    std::string home = folder.mkdir("homes/ada");
    std::shared_ptr<const Places> places = std::make_shared<const Places>(
        Places::Sources{home, folder.mkdir("root"), folder.mkdir("mounts"), "", "", "", "", ::getuid()});
};

TEST(CleanCountsOnce, AnInstallerHardLinkedIntoDocumentsIsTotalledAsDuAndCreditedOnceInEitherLane) {
    for (auto lane : {CleanDisposal::trash, CleanDisposal::permanent}) {
        SCOPED_TRACE(std::string(rawValue(lane)));
        LookHome fixture;
        const std::string installer = fixture.folder.write("homes/ada/Downloads/tool.deb", std::string(3'000'000, 'd'));
        const std::string copy = fixture.home + "/Documents/tool-copy.deb";
        fixture.folder.mkdir("homes/ada/Documents");
        ASSERT_EQ(::link(installer.c_str(), copy.c_str()), 0);
        dated(installer, days(60), days(60));
        const std::int64_t du = duTotal({installer, copy});
        ASSERT_GT(du, 2'900'000);

        const auto snapshot = test::scanStandardFleet(fixture.home, fixture.places);
        std::vector<CleanFinding> installers;
        for (const auto& finding : snapshot.findings) {
            if (finding.path == installer || finding.path == copy) installers.push_back(finding);
        }
        ASSERT_EQ(installers.size(), 2u) << "both names are findings";
        EXPECT_EQ(snapshot.totalBytes(), du) << "the look's total is not du's";

        // Cleaned together, in the lane given: one file's worth left the disk, or lies in the Trash.
        std::vector<CleanDisposalOrder> batch;
        for (const auto& finding : installers) {
            batch.push_back(CleanDisposalOrder::forFinding(finding));
            batch.back().request.lane = lane;
            batch.back().request.provenance = Funnel::Provenance::yourFilesFinding;
        }
        const auto context = Funnel::Context::forPlaces(*fixture.places);
        CleanStopFlag flag;
        const auto dispositions = CleanRemovalRun::disposeLocally(
            batch, flag, nullptr, [&](const Funnel::Request& made) { return Funnel::dispose(made, context); });
        CleanTally tally;
        (void)CleanRemovalRun::tallyBatch(batch, dispositions, tally);
        EXPECT_EQ(tally.removedIDs.size(), 2u);
        const auto& credited = lane == CleanDisposal::trash ? tally.trashed : tally.freed;
        EXPECT_EQ(credited.total(), snapshot.totalBytes()) << "credited more than the file holds";
        EXPECT_EQ(tally.total(), credited.total());
    }
}

// Only a folder's files speak of its use: listing it (a file manager, or a
// reader that cannot ask the kernel to leave its access time) is no use.
TEST(CleanCountsOnce, TwoLooksOfferAnOldArchiveFolderBothTimesAndLeaveItsAccessTimeAsItWas) {
    LookHome fixture;
    FileUse::setAccessTimeProbeForTesting([](const std::string&) { return std::optional<bool>(true); });
    const std::string archive = fixture.folder.mkdir("homes/ada/Documents/Archive.2019");
    const std::string photos = fixture.folder.write("homes/ada/Documents/Archive.2019/photos.tar", std::string(10'500'000, 'p'));
    const std::string notes = fixture.folder.write("homes/ada/Documents/Archive.2019/old/notes.txt", "1999");
    for (const auto& path : {photos, notes, archive + "/old", archive}) dated(path, days(800), days(800));
    // Someone listed the folder two days ago; nothing in it was opened. (A
    // read now would move that access time again, relatime or not.)
    dated(archive, days(800), days(2));
    struct stat before {};
    ASSERT_EQ(::lstat(archive.c_str(), &before), 0);

    for (int look = 1; look <= 2; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        const auto snapshot = test::scanStandardFleet(fixture.home, fixture.places);
        const bool offered = std::any_of(snapshot.findings.begin(), snapshot.findings.end(), [&](const CleanFinding& f) {
            return f.path == archive && f.target == CleanTarget::largeOldFiles;
        });
        EXPECT_TRUE(offered) << "Archive.2019 is not offered";
        struct stat now {};
        ASSERT_EQ(::lstat(archive.c_str(), &now), 0);
        EXPECT_EQ(now.st_atim.tv_sec, before.st_atim.tv_sec) << "the look moved the folder's access time";
        struct stat file {};
        ASSERT_EQ(::lstat(photos.c_str(), &file), 0);
        EXPECT_LT(file.st_atim.tv_sec, ::time(nullptr) - 700L * 86400) << "the look read the archive's file";
    }
    FileUse::setAccessTimeProbeForTesting({});
}

}  // namespace
}  // namespace cleanCountsOnceTest
}  // namespace vantry
