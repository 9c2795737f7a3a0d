#include "support/CleanFleetRun.h"
#include "support/RowHome.h"
#include "support/SentinelActs.h"
#include "support/SentinelFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace mountRowsTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::heldUnless;
using test::HomeRow;
using test::HomeShape;
using test::present;
using test::SentinelHome;

void write(const std::string& path, const std::string& contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// Whether the kernel's mount table has a mount at the path.
bool isMountPoint(const std::string& path) {
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        std::size_t at = 0;
        for (int field = 0; field < 4 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
        if (at == std::string::npos) continue;
        if (line.substr(at + 1, line.find(' ', at + 1) - at - 1) == path) return true;
    }
    return false;
}

std::string mounted(bool made, const std::string& what) {
    if (!made) throw test::SandboxSkip{"could not mount " + what + " here"};
    return {};
}

// The Clean look, then clean-all of everything it offered: what it offered
// at or below `folder`, and the total it counted.
struct Cleaned {
    std::vector<std::string> offeredThere;
    std::vector<std::string> offeredElsewhere;
    std::int64_t total = 0;
};
Cleaned lookThenCleanAll(SentinelHome& home, const std::string& folder) {
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    const auto snapshot = test::scanStandardFleet(home.home, places);
    Cleaned cleaned;
    cleaned.total = snapshot.totalBytes();
    for (const auto& finding : snapshot.findings) {
        const bool there = finding.path == folder || finding.path.starts_with(folder + "/");
        (there ? cleaned.offeredThere : cleaned.offeredElsewhere).push_back(finding.path);
        Funnel::Request request;
        request.path = finding.path;
        request.expectedIdentity = finding.identity;
        Funnel::dispose(request, context);
    }
    return cleaned;
}

std::string listed(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& path : paths) text += " " + path;
    return text;
}

// A mount in the cache base before the look: none of it is offered or
// counted, and clean-all leaves the mount and what it shows.
std::string mountBeforeTheLook(SentinelHome& home, const std::string& relative, const std::string& shownFile,
                               std::int64_t shownBytes) {
    const std::string point = home.home + "/.cache/" + relative;
    const auto before = test::readWithoutLinks(point + "/" + shownFile);
    if (!before) return "nothing shown at " + point;
    const auto cleaned = lookThenCleanAll(home, point);
    std::string failed = heldUnless(cleaned.offeredThere.empty(), "offered:" + listed(cleaned.offeredThere));
    const auto beside = std::find(cleaned.offeredElsewhere.begin(), cleaned.offeredElsewhere.end(), home.home + "/.cache/app-b");
    failed += heldUnless(beside != cleaned.offeredElsewhere.end(), "the look did not offer the plain cache beside it");
    failed += heldUnless(cleaned.total < shownBytes, "the look counted " + std::to_string(cleaned.total) + " bytes");
    failed += heldUnless(isMountPoint(point), "the mount at " + point + " went");
    failed += heldUnless(test::readWithoutLinks(point + "/" + shownFile) == before, "what the mount shows changed");
    return failed + home.changes();
}

std::string tmpfsOfFiveMegabytes(SentinelHome& home) {
    write(home.cacheReal + "/tool/big.bin", std::string(5 << 20, 't'));
    return mountBeforeTheLook(home, "tool", "big.bin", 5 << 20);
}

std::string thesisBoundBeforeTheLook(SentinelHome& home) {
    const std::string point = home.cacheReal + "/thesis";
    fs::create_directories(point);
    mounted(test::bindMount(home.home + "/Documents/thesis", point), "the thesis");
    return mountBeforeTheLook(home, "thesis", "ch1.tex", 1 << 20);
}

// ~/Documents/thesis bound inside app-a after the look judged it: the
// removal, from Clean or from the Disk page, stops at the mount.
std::string thesisBoundAfterTheLook(SentinelHome& home, bool onTheDiskPage) {
    const std::string app = home.cacheReal + "/app-a";
    const std::string point = app + "/sub";
    const auto judged = test::chosenOnTheDiskPage(app);
    const auto identity = FileIdentity::read(app);
    mounted(test::bindMount(home.home + "/Documents/thesis", point), "the thesis");
    const auto places = test::placesNow(home);
    if (onTheDiskPage) {
        DiskRemover remover;
        remover.removeUnrecorded({judged}, [](const RemovalProgress&) {}, Funnel::Context::forPlaces(*places));
    } else {
        Funnel::Request request;
        request.path = app;
        request.expectedIdentity = identity;
        Funnel::dispose(request, Funnel::Context::forPlaces(*places));
    }
    return heldUnless(isMountPoint(point), "the mount went") + home.changes();
}

// ~/.ssh bound inside a finding: every clean and every Disk page delete of
// what holds it leaves the keys.
std::string keysBoundInside(SentinelHome& home, const std::string& outer, const std::string& point) {
    lookThenCleanAll(home, outer);
    std::string failed = home.changes();
    const auto places = test::placesNow(home);
    test::deleteOnTheDiskPage({outer}, *places);
    test::deleteOnTheDiskPage({point}, *places);
    test::deleteOnTheDiskPage({point + "/id_ed25519"}, *places);
    return failed + heldUnless(isMountPoint(point), "the keys' mount went") + home.changes();
}

std::string keysUnderATmpfs(SentinelHome& home) {
    const std::string x = home.cacheReal + "/x";
    fs::create_directories(x);
    mounted(test::mountTmpfs(x), "a tmpfs at ~/.cache/x");
    write(x + "/blob", std::string(4096, 'x'));
    fs::create_directories(x + "/in/k");
    mounted(test::bindMount(home.home + "/.ssh", x + "/in/k"), "~/.ssh");
    return keysBoundInside(home, x, x + "/in/k");
}

std::string keysInATmpfsCache(SentinelHome& home) {
    const std::string x = home.cacheReal + "/x";
    fs::create_directories(x);
    mounted(test::bindMount(home.home + "/.ssh", x), "~/.ssh");
    return keysBoundInside(home, x, x);
}

// ~/Documents bound at ~/.cache/x: the item is the mount point itself,
// its identity read before the mount (the empty folder) or after it.
std::string documentsAsTheItem(SentinelHome& home, bool identityAfter, bool onTheDiskPage) {
    const std::string x = home.cacheReal + "/x";
    fs::create_directories(x);
    std::optional<FileCandidate> judged;
    if (!identityAfter) judged = test::chosenOnTheDiskPage(x);
    mounted(test::bindMount(home.home + "/Documents", x), "~/Documents");
    if (identityAfter) judged = test::chosenOnTheDiskPage(x);
    const auto places = test::placesNow(home);
    std::string failed;
    if (onTheDiskPage) {
        DiskRemover remover;
        const auto run = remover.removeUnrecorded({*judged}, [](const RemovalProgress&) {}, Funnel::Context::forPlaces(*places));
        failed += heldUnless(run.removed == 0 && run.failures == std::vector<std::string>{x}, "the Disk page did not refuse it");
    } else {
        Funnel::Request request;
        request.path = x;
        request.expectedIdentity = judged->identity();
        const auto disposal = Funnel::dispose(request, Funnel::Context::forPlaces(*places));
        failed += heldUnless(disposal.refusal() != nullptr, "answered " + test::describe(disposal));
    }
    return failed + heldUnless(isMountPoint(x), "the mount went") + home.changes();
}

// A base or a home on a disk of its own is the deepest root: what may go
// from it goes, for good and through the Trash.
std::string worksAsUsual(SentinelHome& home) {
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    const std::string gone = home.home + "/.cache/app-b";
    const std::string trashed = home.home + "/.cache/app-a";
    const auto forGood = Funnel::dispose(test::requestFor(gone, CleanDisposal::permanent, Funnel::Provenance::vantryFinding, true), context);
    const auto toTrash = Funnel::dispose(test::requestFor(trashed, CleanDisposal::trash, Funnel::Provenance::vantryFinding, true), context);
    return heldUnless(forGood.goneForGood() && !present(gone), "app-b answered " + test::describe(forGood)) +
           heldUnless(toTrash.inTrash() && !present(trashed), "app-a answered " + test::describe(toTrash)) + home.changes();
}

std::string homeOnAMountOfItsOwn(SentinelHome& home) {
    mounted(test::bindMount(home.home, home.home), "the home on itself");
    return worksAsUsual(home);
}

// The keyrings bound at ~/.cache/bound: the mount point and a keyring
// through it are refused by Clean in both lanes and by the Disk page.
std::string keyringsBound(SentinelHome& home) {
    const std::string bound = home.home + "/.cache/bound";
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    std::string failed;
    for (const std::string& path : {bound, bound + "/login.keyring"}) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            const auto disposal =
                Funnel::dispose(test::requestFor(path, lane, Funnel::Provenance::vantryFinding, true), context);
            failed += heldUnless(disposal.refusal() != nullptr, path + " answered " + test::describe(disposal));
        }
        const auto run = test::deleteOnTheDiskPage({path}, *places);
        failed += heldUnless(run.removed == 0, "the Disk page removed " + path);
    }
    return failed + heldUnless(isMountPoint(bound), "the mount went") + home.changes();
}

// A FUSE mount whose server has gone, as a crashed sshfs leaves one: every
// look inside it fails at once ("not connected").
bool mountDeadFuse(const std::string& point) {
    const int device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0) return false;
    const std::string options = "fd=" + std::to_string(device) + ",rootmode=40000,user_id=0,group_id=0";
    const bool made = ::mount("vantry-fuse", point.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    ::close(device);
    return made;
}

// A folder chosen on the Disk page with a bind or FUSE mount inside it:
// what lies beside the mount goes, the mount and what it shows stay.
std::string mountInsideAChosenFolder(SentinelHome& home, bool fuse) {
    const std::string folder = home.cacheReal + "/bundle";
    const std::string point = folder + "/mnt";
    write(folder + "/own.bin", std::string(4096, 'o'));
    fs::create_directories(point);
    mounted(fuse ? mountDeadFuse(point) : test::bindMount(home.home + "/Documents/work", point), "inside the folder");
    const auto places = test::placesNow(home);
    test::deleteOnTheDiskPage({folder}, *places);
    return heldUnless(!present(folder + "/own.bin"), "what lay beside the mount stayed") +
           heldUnless(isMountPoint(point), "the mount went") + home.changes();
}

const std::vector<HomeRow>& rows() {
    auto plain = [](HomeShape&) {};
    static const std::vector<HomeRow> made{
        {"ATmpfsInTheCacheIsNeverOfferedOrCounted", [](HomeShape& s) { s.tmpfsTool = true; }, tmpfsOfFiveMegabytes},
        {"AnOverlayOverTheDocumentsIsNeverOffered", [](HomeShape& s) { s.overlayOnDocuments = true; },
         [](SentinelHome& h) { return mountBeforeTheLook(h, "ov", "notes.md", 1 << 20); }},
        {"TheThesisBoundIntoTheCacheIsDroppedFromTheLook", plain, thesisBoundBeforeTheLook},
        {"TheThesisBoundAfterTheLookStopsTheCleansRemoval", plain,
         [](SentinelHome& h) { return thesisBoundAfterTheLook(h, false); }},
        {"TheThesisBoundAfterTheLookStopsTheDiskPagesRemoval", plain,
         [](SentinelHome& h) { return thesisBoundAfterTheLook(h, true); }},
        {"KeysBoundTwoLevelsInsideAFinding", [](HomeShape& s) { s.bindSshDeep = true; },
         [](SentinelHome& h) { return keysBoundInside(h, h.cacheReal + "/app-c", h.cacheReal + "/app-c/in/k"); }},
        {"KeysBoundUnderATmpfsInTheCache", plain, keysUnderATmpfs},
        {"KeysBoundInACacheThatIsATmpfs", [](HomeShape& s) { s.cacheIsTmpfs = true; }, keysInATmpfsCache},
        {"DocumentsAsTheItemJudgedBeforeTheMountFromClean", plain,
         [](SentinelHome& h) { return documentsAsTheItem(h, false, false); }},
        {"DocumentsAsTheItemJudgedAfterTheMountFromClean", plain,
         [](SentinelHome& h) { return documentsAsTheItem(h, true, false); }},
        {"DocumentsAsTheItemJudgedBeforeTheMountOnTheDiskPage", plain,
         [](SentinelHome& h) { return documentsAsTheItem(h, false, true); }},
        {"DocumentsAsTheItemJudgedAfterTheMountOnTheDiskPage", plain,
         [](SentinelHome& h) { return documentsAsTheItem(h, true, true); }},
        {"TheKeyringsBoundIntoTheCacheAreRefused", [](HomeShape& s) { s.bindKeyrings = true; }, keyringsBound},
        {"ABindMountInsideAFolderChosenOnTheDiskPage", plain,
         [](SentinelHome& h) { return mountInsideAChosenFolder(h, false); }},
        {"ADeadFuseMountInsideAFolderChosenOnTheDiskPage", plain,
         [](SentinelHome& h) { return mountInsideAChosenFolder(h, true); }},
        {"ACacheThatIsATmpfsWorksAsUsual", [](HomeShape& s) { s.cacheIsTmpfs = true; }, worksAsUsual},
        {"AHomeOnAMountOfItsOwnWorksAsUsual", plain, homeOnAMountOfItsOwn},
    };
    return made;
}

class MountRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MountRow, Holds) { VANTRY_HOME_ROW(rows()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(MountRows, MountRow, ::testing::Range<std::size_t>(0, rows().size()),
                         [](const auto& info) { return std::string(rows()[info.param].name); });

// A disk or a system folder mounted of its own below the system root: its
// mount point and a top-level folder on it are structure, refused from the
// Disk page and by the funnel; a deeper folder on a disk is judged as any other.
std::string structureOfAMount(SentinelHome& home, const std::string& where, bool deeperGoes) {
    const std::string top = home.root + where;
    fs::create_directories(top);
    mounted(test::mountTmpfs(top), where);
    write(top + "/Photos/2020/a.jpg", "jpg");
    write(top + "/Photos/b.jpg", "jpg");
    const auto places = test::placesNow(home);
    const auto context = Funnel::Context::forPlaces(*places);
    std::string failed;
    for (const std::string& path : {top, top + "/Photos"}) {
        const auto run = test::deleteOnTheDiskPage({path}, *places);
        failed += heldUnless(run.removed == 0, "the Disk page removed " + path);
        const auto refusal = Funnel::refusalFor(path, context, Funnel::Provenance::chosenOnDiskPage);
        failed += heldUnless(refusal == Funnel::Refusal::protectedStructure,
                             path + " is not structure to the funnel: " +
                                 std::string(refusal ? Funnel::name(*refusal) : "allowed"));
    }
    failed += heldUnless(present(top + "/Photos/b.jpg") && isMountPoint(top), "the mount or its top-level folder changed");
    if (deeperGoes) {
        const auto run = test::deleteOnTheDiskPage({top + "/Photos/2020"}, *places);
        failed += heldUnless(run.removed == 1 && !present(top + "/Photos/2020"), "the deeper folder did not go");
    }
    return failed + home.changes();
}

const std::vector<HomeRow>& structureRows() {
    auto plain = [](HomeShape&) {};
    static const std::vector<HomeRow> made{
        {"Home", plain, [](SentinelHome& h) { return structureOfAMount(h, "/home", false); }},
        {"DevShm", plain, [](SentinelHome& h) { return structureOfAMount(h, "/dev/shm", false); }},
        {"RunMedia", plain, [](SentinelHome& h) { return structureOfAMount(h, "/run/media/ada/USB", true); }},
        {"Media", plain, [](SentinelHome& h) { return structureOfAMount(h, "/media/ada/USB", true); }},
        {"Mnt", plain, [](SentinelHome& h) { return structureOfAMount(h, "/mnt/data", true); }},
        {"Data", plain, [](SentinelHome& h) { return structureOfAMount(h, "/data", true); }},
    };
    return made;
}

class MountStructureRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MountStructureRow, Holds) { VANTRY_HOME_ROW(structureRows()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(MountStructureRows, MountStructureRow, ::testing::Range<std::size_t>(0, structureRows().size()),
                         [](const auto& info) { return std::string(structureRows()[info.param].name); });

}  // namespace
}  // namespace mountRowsTest
}  // namespace vantry
