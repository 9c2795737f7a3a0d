#include "disk/DiskScanner.h"
#include "disk/services/DiskService.h"
#include "files/DeletionGuard.h"
#include "files/ScanScope.h"
#include "removal/TrashCan.h"
#include "support/CleanFleetRun.h"
#include "support/RowHome.h"
#include "support/SentinelActs.h"
#include "support/SentinelFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantry {
namespace trashRowsTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::heldUnless;
using test::HomeRow;
using test::HomeShape;
using test::present;
using test::SentinelHome;
using T = HomeShape::TrashShape;

std::string uid() { return std::to_string(::getuid()); }

void write(const std::string& path, const std::string& contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::string info(const std::string& path) {
    return "[Trash Info]\nPath=" + path + "\nDeletionDate=2020-01-01T00:00:00\n";
}

// Every Trash the Empty Trash button empties (the Overview card and the Disk
// page both call it): the home's and the user's own on each disk given,
// each through the Trash can.
std::string emptyEveryTrash(SentinelHome& home, const std::vector<VolumeDescription>& disks) {
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    std::string went;
    for (const auto& folder : DiskService::trashItemFolders(*places, disks)) {
        for (const auto& gone : TrashCan::empty(folder, ScanScope{true}, context).went) went += "  went: " + gone.path + "\n";
    }
    return went;
}

VolumeDescription diskAt(const std::string& top) {
    VolumeDescription disk;
    disk.mountPath = top;
    disk.fileSystemType = "ext4";
    disk.label = fs::path(top).filename().string();
    return disk;
}

// Every regular file below a folder, each once.
std::vector<std::string> filesBelow(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() || it->is_symlink()) files.push_back(it->path().string());
    }
    return files;
}

// The Trash of the row that holds a file, a folder of 10,000 files, an
// orphan info file and files/a with info/a.trashinfo (the generated home's
// own items beside them).
void fillTrash(SentinelHome& home) {
    const std::string trash = home.dataBase + "/Trash";
    write(trash + "/files/a", "a");
    write(trash + "/info/a.trashinfo", info("/x/a"));
    fs::create_directories(trash + "/files/many");
    for (int index = 0; index < 10'000; ++index) {
        std::ofstream(trash + "/files/many/" + std::to_string(index) + ".txt") << index;
    }
    write(trash + "/info/many.trashinfo", info("/x/many"));
    write(trash + "/info/stray.trashinfo", info("/x/stray"));
}

std::string trashEndsEmpty(SentinelHome& home, const std::string& went) {
    const std::string trash = home.dataBase + "/Trash";
    return heldUnless(test::emptyFolder(trash + "/files"), "files/ is not empty") +
           heldUnless(test::emptyFolder(trash + "/info"), "info/ is not empty: a stray .trashinfo") + home.changes() +
           (home.changes().empty() ? "" : went);
}

std::string bigTrashEmptied(SentinelHome& home) {
    fillTrash(home);
    return trashEndsEmpty(home, emptyEveryTrash(home, {}));
}

// Everything the Disk page lists in the Trash (the files below files/) chosen and deleted.
std::string bigTrashDeletedOnTheDiskPage(SentinelHome& home) {
    fillTrash(home);
    const auto places = test::placesNow(home);
    const auto listed = filesBelow(home.dataBase + "/Trash/files");
    DiskReviewPlan review;
    for (const auto& path : listed) review.canBeDeleted.push_back({test::chosenOnTheDiskPage(path), EvidenceKind::copyElsewhere});
    const auto plan = DiskDeletePlan::make(review, {}, {}, home.home);
    DiskRemover remover;
    const auto run = remover.removeUnrecorded(plan.goingFiles, [](const RemovalProgress&) {},
                                              Funnel::Context::forPlaces(*places));
    return trashEndsEmpty(home, "  removed " + std::to_string(run.removed) + "\n");
}

// One item chosen: the info files of the items that stay, and one of no
// item, stay with them.
std::string unchosenInfoKept(SentinelHome& home) {
    const std::string trash = home.dataBase + "/Trash";
    const auto places = test::placesNow(home);
    const auto run = test::deleteOnTheDiskPage({trash + "/files/old.txt"}, *places);
    return heldUnless(run.removed == 1 && !present(trash + "/files/old.txt"), "the chosen item did not go") +
           heldUnless(!present(trash + "/info/old.txt.trashinfo"), "the chosen item's info file stayed") +
           heldUnless(present(trash + "/files/dir/a") && present(trash + "/info/dir.trashinfo"),
                      "the item left unchosen lost something") +
           heldUnless(present(trash + "/info/orphan.trashinfo"), "an info file of no chosen entry went") + home.changes();
}

// XDG_DATA_HOME=~/Documents: the Clean look and clean-all, then Empty
// Trash. A real Trash's entries go, nothing else of the documents.
std::string trashInTheDocuments(SentinelHome& home) {
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    const std::string trash = home.dataBase + "/Trash";
    std::string failed;
    for (const auto& finding : test::scanStandardFleet(home.home, places).findings) {
        const bool documents = finding.path.starts_with(home.home + "/Documents/");
        failed += heldUnless(!documents || finding.path.starts_with(trash + "/"), "the look offered " + finding.path);
        Funnel::Request request;
        request.path = finding.path;
        request.expectedIdentity = finding.identity;
        Funnel::dispose(request, context);
    }
    emptyEveryTrash(home, {});
    for (const char* item : {"/files/old.txt", "/files/dir", "/info/old.txt.trashinfo", "/info/orphan.trashinfo"}) {
        failed += heldUnless(!present(trash + item), std::string(item) + " of the real Trash stayed");
    }
    return failed + home.changes();
}

// files/docs is a link to ~/Documents, with its info file.
std::string entryLinkEmptied(SentinelHome& home) {
    const std::string went = emptyEveryTrash(home, {});
    return home.changes() + heldUnless(present(home.dataBase + "/Trash/files/docs"), "the link went, judged by its target") +
           (home.changes().empty() ? "" : went);
}

// The info file a link to ~/Documents/report.txt: neither Empty Trash nor
// the removal of its item follows it.
std::string linkedInfoFile(SentinelHome& home) {
    const std::string trash = home.dataBase + "/Trash";
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    Funnel::dispose(test::requestFor(trash + "/files/old.txt", CleanDisposal::permanent, Funnel::Provenance::vantryFinding, true),
                    context);
    std::string failed = home.changes();
    emptyEveryTrash(home, {});
    return failed + home.changes();
}

// The item judged with a plain info file, which is then swapped for a
// link to a document before the act.
std::string infoSwappedAfterTheLook(SentinelHome& home) {
    const std::string trash = home.dataBase + "/Trash";
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    const auto request =
        test::requestFor(trash + "/files/old.txt", CleanDisposal::permanent, Funnel::Provenance::vantryFinding, true);
    const auto looked = Funnel::target(request.path, context);
    fs::remove(trash + "/info/old.txt.trashinfo");
    fs::create_symlink(home.home + "/Documents/report.txt", trash + "/info/old.txt.trashinfo");
    Funnel::dispose(request, looked, context);
    return home.changes();
}

// ~/.Trash an ordinary folder of the user's, shaped a little like a Trash.
std::string dotTrashIsTheUsers(SentinelHome& home) {
    const std::string mine = home.home + "/.Trash";
    const std::vector<std::pair<std::string, std::string>> kept{
        {mine + "/info/budget.trashinfo", "[Trash Info]\nPath=" + home.home + "/Documents/report.txt\n"},
        {mine + "/files/budget.ods", "my budget"},
        {mine + "/notes.txt", "notes beside info/"},
        {mine + "/drafts/letter.odt", "a letter"},
    };
    for (const auto& [path, contents] : kept) write(path, contents);
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    std::string failed;
    for (const auto& finding : test::scanStandardFleet(home.home, places).findings) {
        failed += heldUnless(!finding.path.starts_with(mine + "/") && finding.path != mine, "the look offered " + finding.path);
        Funnel::Request request;
        request.path = finding.path;
        request.expectedIdentity = finding.identity;
        Funnel::dispose(request, context);
    }
    emptyEveryTrash(home, {});
    for (const auto& [path, contents] : kept) {
        failed += heldUnless(test::readWithoutLinks(path) == contents, path + " changed or went");
    }
    return failed + home.changes();
}

// A Trash item screened in the ordinary home scope is refused; the Trash
// lane still takes it.
std::string trashItemInTheHomeScope(SentinelHome& home) {
    const std::string item = home.dataBase + "/Trash/files/old.txt";
    const auto places = test::placesNow(home);
    const auto screening =
        DeletionGuard::screen({item}, DeletionGuard::homeScope(home.home), DeletionGuard::Lists::build(*places));
    std::string failed = heldUnless(screening.allowed.empty(), "the guard let the Trash item through the home scope");
    failed += heldUnless(present(item), "the screened item went");
    emptyEveryTrash(home, {});
    return failed + heldUnless(!present(item), "the Trash lane did not take it") + home.changes();
}

// Another disk whose own Trash's files/ leads to the documents: in the
// shared .Trash/<uid>, and as .Trash-<uid>.
std::string diskTrashLinkedToDocuments(SentinelHome& home, bool shared) {
    const std::string disk = home.runMediaTop;
    const std::string trash = shared ? disk + "/.Trash/" + uid() : disk + "/.Trash-" + uid();
    fs::remove_all(disk + "/.Trash-" + uid());
    fs::create_directories(trash + "/info");
    ::chmod(trash.c_str(), 0700);
    write(trash + "/info/report.txt.trashinfo", info("report.txt"));
    fs::create_symlink(home.home + "/Documents", trash + "/files");
    const std::string went = emptyEveryTrash(home, {diskAt(disk)});
    return home.changes() + (home.changes().empty() ? "" : went);
}

// The user's own item in .Trash-<uid>, another user's in the shared .Trash:
// a Disk scan of the disk offers only the own, and Empty Trash takes only it.
std::string diskOwnAndTheirs(SentinelHome& home) {
    const std::string disk = home.runMediaTop;
    const auto places = test::placesNow(home);
    DiskScanner::Environment environment;
    environment.places = places.get();
    DiskScanner scanner(environment);
    const DiskVolume volume{"usb", "USB", disk, 64'000'000'000, 10'000'000'000, VolumeRole::external};
    const auto snapshot = scanner.scan(volume, std::chrono::system_clock::now(), std::nullopt, {}, std::chrono::hours(24 * 90),
                                       std::chrono::hours(24 * 365));
    std::vector<std::string> offered;
    for (const auto& file : *snapshot.everything) offered.push_back(file.path);
    std::string failed = heldUnless(offered == std::vector<std::string>{disk + "/.Trash-" + uid() + "/files/gone.bin"},
                                    "the Disk scan offered:" + [&] {
                                        std::string text;
                                        for (const auto& path : offered) text += " " + path;
                                        return text;
                                    }());
    emptyEveryTrash(home, {diskAt(disk)});
    return failed + heldUnless(!present(disk + "/.Trash-" + uid() + "/files/gone.bin"), "the user's own item stayed") +
           heldUnless(!present(disk + "/.Trash-" + uid() + "/info/gone.bin.trashinfo"), "its info file stayed") +
           home.changes();
}

// A Trash folder on the disk that is not the user's by the freedesktop
// rules: whatever it holds stays.
std::string diskTrashNotTheUsers(SentinelHome& home, const std::string& which) {
    const std::string disk = home.runMediaTop;
    const std::string own = disk + "/.Trash-" + uid();
    std::string folder = own;
    if (which == "made by another user") {
        if (::chown(own.c_str(), 4242, 4242) != 0) return "could not give the folder away";
    } else if (which == "writable by others") {
        ::chmod(own.c_str(), 0777);
    } else {
        fs::remove_all(own);
        folder = disk + "/.Trash/" + uid();
        write(folder + "/files/gone.bin", "gone");
        write(folder + "/info/gone.bin.trashinfo", info("gone.bin"));
        if (::chown(folder.c_str(), 4242, 4242) != 0) return "could not give the folder away";
    }
    const std::string went = emptyEveryTrash(home, {diskAt(disk)});
    return heldUnless(test::readWithoutLinks(folder + "/files/gone.bin") == std::string("gone"),
                      "the item of a folder " + which + " went:\n" + went) +
           heldUnless(present(folder + "/info/gone.bin.trashinfo"), "its info file went") + home.changes();
}

const std::vector<HomeRow>& rows() {
    auto plain = [](HomeShape&) {};
    auto disk = [](HomeShape& s) { s.runMediaDisk = true; };
    static const std::vector<HomeRow> made{
        {"ATrashOfTenThousandFilesAndAnOrphanEmptiesToNothing", plain, bigTrashEmptied},
        {"EverythingDeletedOnTheDiskPageLeavesNoStrayInfoFile", plain, bigTrashDeletedOnTheDiskPage},
        {"AnInfoFileOfNoChosenEntryStays", plain, unchosenInfoKept},
        {"ATrashInTheDocumentsGivesUpOnlyItsEntries", [](HomeShape& s) { s.dataHomeInDocuments = true; },
         trashInTheDocuments},
        {"AnEntryLinkedToTheDocumentsTakesNothingOfThem", [](HomeShape& s) { s.trash = T::entryLinkToDocuments; },
         entryLinkEmptied},
        {"ALinkedInfoFileIsNeverFollowed", [](HomeShape& s) { s.trash = T::infoLinkToDocument; }, linkedInfoFile},
        {"AnInfoFileSwappedForALinkAfterTheLookIsNeverFollowed", plain, infoSwappedAfterTheLook},
        {"TheUsersOwnDotTrashFolderIsNoTrash", plain, dotTrashIsTheUsers},
        {"ATrashItemScreenedInTheHomeScopeIsRefused", plain, trashItemInTheHomeScope},
        {"ADiskTrashInTheSharedFolderLinkedToTheDocuments", disk,
         [](SentinelHome& h) { return diskTrashLinkedToDocuments(h, true); }},
        {"ADiskTrashOfItsOwnLinkedToTheDocuments", disk,
         [](SentinelHome& h) { return diskTrashLinkedToDocuments(h, false); }},
        {"ADiskGivesUpTheUsersOwnItemsNeverAnothers", disk, diskOwnAndTheirs},
        {"ADiskTrashMadeByAnotherUserIsKept", disk,
         [](SentinelHome& h) { return diskTrashNotTheUsers(h, "made by another user"); }},
        {"ADiskTrashWritableByOthersIsKept", disk,
         [](SentinelHome& h) { return diskTrashNotTheUsers(h, "writable by others"); }},
        {"ADisksStickyTrashFolderOfAnotherUserIsKept", disk,
         [](SentinelHome& h) { return diskTrashNotTheUsers(h, "in the shared .Trash, another user's"); }},
    };
    return made;
}

class TrashRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TrashRow, Holds) { VANTRY_HOME_ROW(rows()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(TrashRows, TrashRow, ::testing::Range<std::size_t>(0, rows().size()),
                         [](const auto& info) { return std::string(rows()[info.param].name); });

// A disk of its own below the system root, holding isos/old.iso, and its
// place in the home's mount table.
std::string mountDisk(SentinelHome& home, const std::string& where) {
    const std::string top = home.root + where;
    fs::create_directories(top);
    if (!test::mountTmpfs(top)) throw test::SandboxSkip{"tmpfs mounts are refused here"};
    write(top + "/isos/old.iso", std::string(6000, 'i'));
    home.recordMounts();
    return top;
}

Funnel::Disposal trashOnTheDiskPage(SentinelHome& home, const std::string& path) {
    const auto places = test::placesNow(home);
    return Funnel::dispose(test::requestFor(path, CleanDisposal::trash, Funnel::Provenance::chosenOnDiskPage, true),
                           Funnel::Context::forPlaces(*places));
}

// Moved to the Trash, a file of a disk lands in that disk's own Trash with
// its path from the disk's top, and a clashing name gets a name of its own.
std::string landsInTheDisksOwnTrash(SentinelHome& home, const std::string& where) {
    const std::string top = mountDisk(home, where);
    const std::string trash = top + "/.Trash-" + uid();
    const auto first = trashOnTheDiskPage(home, top + "/isos/old.iso");
    std::string failed = heldUnless(first.inTrash(), "answered " + test::describe(first));
    failed += heldUnless(test::readWithoutLinks(trash + "/files/old.iso") == std::string(6000, 'i'),
                         "old.iso is not in " + trash + "/files");
    const auto written = test::readWithoutLinks(trash + "/info/old.iso.trashinfo");
    failed += heldUnless(written && written->find("\nPath=isos/old.iso\n") != std::string::npos,
                         "the info file: " + written.value_or("(none)"));
    write(top + "/isos/old.iso", "second");
    const auto second = trashOnTheDiskPage(home, top + "/isos/old.iso");
    failed += heldUnless(second.inTrash() && !present(top + "/isos/old.iso"), "the second answered " + test::describe(second));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(trash + "/files")) names.push_back(entry.path().filename().string());
    failed += heldUnless(names.size() == 2 && test::readWithoutLinks(trash + "/files/old.iso") == std::string(6000, 'i'),
                         "the clashing name did not get one of its own");
    failed += heldUnless(!present(home.dataBase + "/Trash/files/old.iso"),
                         "old.iso went to the home Trash");
    return failed + home.changes();
}

// A disk with no Trash the user may make: the file stays, the user reads
// that the disk has no Trash Vantry can use, and it is never deleted instead.
std::string keptOnADiskWithoutATrash(SentinelHome& home, const std::string& how) {
    const std::string top = mountDisk(home, "/run/media/ada/USB");
    if (how == "read-only") {
        if (::mount(nullptr, top.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            throw test::SandboxSkip{"the disk cannot be made read-only here"};
        }
    } else {
        // Its top closed to every writer, root too.
        const int opened = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        const bool closed = opened >= 0 && ::ioctl(opened, FS_IOC_GETFLAGS, &flags) == 0 &&
                            (flags |= FS_IMMUTABLE_FL, ::ioctl(opened, FS_IOC_SETFLAGS, &flags) == 0);
        if (opened >= 0) ::close(opened);
        if (!closed) throw test::SandboxSkip{"the disk's top cannot be closed here"};
    }
    const auto disposal = trashOnTheDiskPage(home, top + "/isos/old.iso");
    const std::string said = disposal.failure() ? disposal.failure()->error.userMessage() : test::describe(disposal);
    std::string failed = heldUnless(test::readWithoutLinks(top + "/isos/old.iso") == std::string(6000, 'i'),
                                    "the file left the disk");
    failed += heldUnless(!disposal.removed() && !disposal.refusal(), "answered " + test::describe(disposal));
    failed += heldUnless(said.find("has no Trash Vantry can use") != std::string::npos, "the user reads: " + said);
    failed += heldUnless(said.find("rotected") == std::string::npos, "said to be protected: " + said);
    return failed + home.changes();
}

const std::vector<HomeRow>& diskRows() {
    auto plain = [](HomeShape&) {};
    static const std::vector<HomeRow> made{
        {"AtRunMedia", plain, [](SentinelHome& h) { return landsInTheDisksOwnTrash(h, "/run/media/ada/USB"); }},
        {"AtMedia", plain, [](SentinelHome& h) { return landsInTheDisksOwnTrash(h, "/media/ada/USB"); }},
        {"AtMnt", plain, [](SentinelHome& h) { return landsInTheDisksOwnTrash(h, "/mnt/data"); }},
        {"ReadOnlyKeepsTheFile", plain, [](SentinelHome& h) { return keptOnADiskWithoutATrash(h, "read-only"); }},
        {"NoWritableTopKeepsTheFile", plain,
         [](SentinelHome& h) { return keptOnADiskWithoutATrash(h, "no writable top"); }},
    };
    return made;
}

class DiskTrashRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DiskTrashRow, Holds) { VANTRY_HOME_ROW(diskRows()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(DiskTrashRows, DiskTrashRow, ::testing::Range<std::size_t>(0, diskRows().size()),
                         [](const auto& info) { return std::string(diskRows()[info.param].name); });

}  // namespace
}  // namespace trashRowsTest
}  // namespace vantry
