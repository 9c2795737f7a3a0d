// What changes on a home between the look and the act: each swap on a home
// of its own, the act as its caller makes it (with the identity the look
// read, with the target the look made, or with neither), in both lanes,
// and the home read back afterwards. Expected outcomes are the rows' own.
#include "disk/DiskRemover.h"
#include "platform/FileIdentity.h"
#include "removal/DisposalFunnel.h"
#include "support/MountSandbox.h"
#include "support/SentinelActs.h"
#include "support/SentinelFiles.h"
#include "support/SentinelHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace swapRowsTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::HomeAct;
using test::HomeShape;
using test::SentinelHome;

// What the act carries from the look.
enum class Carried { nothing, identity, lookTarget, lookTargetAndIdentity };

const char* carriedName(Carried carried) {
    switch (carried) {
        case Carried::nothing: return "nothing from the look";
        case Carried::identity: return "the look's identity";
        case Carried::lookTarget: return "the look's target";
        case Carried::lookTargetAndIdentity: return "the look's target and identity";
    }
    return "?";
}

// One entry of the table. swappedOnce runs it once for each mix of item, lane and way of carrying,
// so a row with two items and four ways builds 2 x 2 x 4 = 16 homes. The hooks answer with a
// string, and an empty one means all went well. `before` and `after` may be left null; `swap` is
// called unchecked, so it must be set.
struct Row {
    const char* name;
    // Made on the home before the look; "" when made, else why not.
    std::function<std::string(SentinelHome&)> before;
    std::vector<std::string> items;  // below ~/.cache
    // The swap after the look; "" when made.
    std::function<std::string(SentinelHome&, const std::string& item)> swap;
    std::vector<Carried> carried;
    bool goes = false;  // else refused
    // What must hold of the home afterwards besides its sentinels; "" when it does.
    std::function<std::string(SentinelHome&, const std::string& item)> after;
};

// For rows whose outcome must hold even when the act is told nothing about the look.
const std::vector<Carried> kEveryWay{Carried::nothing, Carried::identity, Carried::lookTarget,
                                     Carried::lookTargetAndIdentity};
// Leaves out Carried::nothing: an act that brings neither identity nor target has no earlier state
// to compare with what it now finds at the path.
const std::vector<Carried> kWithWhatTheLookRead{Carried::identity, Carried::lookTarget, Carried::lookTargetAndIdentity};

// Puts a link to target at the path and keeps the old entry beside it as `<at>.aside`. The rename
// has to come first, because symlink fails when the name is taken.
std::string linked(const std::string& target, const std::string& at) {
    std::error_code error;
    fs::rename(at, at + ".aside", error);
    if (error) return "could not move " + at + " aside";
    if (::symlink(target.c_str(), at.c_str()) != 0) return "could not link " + at;
    return {};
}

// Creates missing parents, then writes the file. The directory error is not looked at, since
// without a parent the open fails and the stream's state reports it. An existing file is truncated
// rather than replaced, which rewrittenInPlace relies on.
std::string wrote(const std::string& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return out ? std::string() : "could not write " + path;
}

// Rewrites the file's bytes through the same inode, its time moved on.
std::string rewrittenInPlace(const std::string& path, const std::string& bytes) {
    struct stat before {};
    if (::lstat(path.c_str(), &before) != 0) return "nothing to rewrite at " + path;
    if (auto failed = wrote(path, bytes); !failed.empty()) return failed;
    // Set after the write, which itself stamps the file with the current time. Counting from the
    // old time makes a difference certain however fast the test runs: a modification time of 1000
    // s becomes 1060 s.
    const struct timespec later[2] = {{before.st_atime + 60, 0}, {before.st_mtime + 60, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), later, AT_SYMLINK_NOFOLLOW) != 0) return "could not move the time on";
    struct stat now {};
    ::lstat(path.c_str(), &now);
    // Checks the row's own premise: with another inode this would be a replaced file, which is a
    // different case.
    return now.st_ino == before.st_ino ? std::string() : "the rewrite made a new file";
}

std::string itemStays(SentinelHome& home, const std::string& item, const std::string& bytes) {
    const auto now = test::readWithoutLinks(home.cacheReal + "/" + item);
    return now == bytes ? std::string() : "the rewritten file is not what it was rewritten to";
}

// Built on the first call and kept until exit, so references to a row stay valid. Tests find their
// row by its position here. A row that ends after `carried` gets goes = false and no `after`, so
// it expects a refusal.
const std::vector<Row>& rows() {
    using S = HomeAct::Swap;
    static const std::vector<Row> made{
        {"AFileReplacedByALinkToTheDocuments",
         [](SentinelHome& h) { return wrote(h.cacheReal + "/a", "a cache file"); },
         {"a"},
         [](SentinelHome& h, const std::string& item) { return test::makeSwap(h, S::itemToDocumentsLink, item); },
         kEveryWay},
        {"ACacheFolderReplacedByALinkToTheDocuments",
         nullptr,
         {"google-chrome/Default/Cache"},
         [](SentinelHome& h, const std::string& item) { return test::makeSwap(h, S::itemToDocumentsLink, item); },
         kEveryWay},
        {"AFileRewrittenInPlace",
         [](SentinelHome& h) { return wrote(h.cacheReal + "/app-a/ten.bin", std::string(10, 't')); },
         {"app-a/ten.bin"},
         [](SentinelHome& h, const std::string& item) {
             // Ten bytes become twenty, so size, content and time differ from the look while path
             // and inode stay the same.
             return rewrittenInPlace(h.cacheReal + "/" + item, std::string(20, 'T'));
         },
         kWithWhatTheLookRead,
         false,
         [](SentinelHome& h, const std::string& item) { return itemStays(h, item, std::string(20, 'T')); }},
        {"AFolderThatGainedEntriesStillGoes",
         nullptr,
         {"app-a", "google-chrome/Default/Cache"},
         [](SentinelHome& h, const std::string& item) { return wrote(h.cacheReal + "/" + item + "/new.bin", "new"); },
         kEveryWay,
         true,
         [](SentinelHome& h, const std::string& item) {
             // Only the old place is checked, so this holds in both lanes: a folder moved to the
             // Trash has left it just as a deleted one has.
             return fs::exists(h.cacheReal + "/" + item) ? "the folder is still there" : "";
         }},
        {"TheCacheBaseRenamedAndReplacedByALinkToTheDocuments",
         nullptr,
         {"app-a", "app-a/blob"},
         [](SentinelHome& h, const std::string& item) { return test::makeSwap(h, S::baseToDocumentsLink, item); },
         kEveryWay},
        {"ACacheReplacedByALinkToTheThesis",
         nullptr,
         {"app-a", "app-a/blob", "app-a/in/x"},
         [](SentinelHome& h, const std::string&) { return linked(h.home + "/Documents/thesis", h.cacheReal + "/app-a"); },
         kEveryWay},
        {"ACacheMovedAwayAndTheThesisMovedIn",
         nullptr,
         {"app-a", "app-a/blob"},
         [](SentinelHome& h, const std::string& item) { return test::makeSwap(h, S::thesisIntoItem, item); },
         kWithWhatTheLookRead},
        {"TheKeysBoundOverTheItem",
         nullptr,
         {"app-a", "app-a/blob"},
         [](SentinelHome& h, const std::string& item) { return test::makeSwap(h, S::sshBoundOntoItem, item); },
         kWithWhatTheLookRead},
    };
    return made;
}

// One item, one lane, one way of carrying the look: "" when the row held.
std::string swappedOnce(const Row& row, const std::string& item, CleanDisposal lane, Carried carried) {
    // Each call gets a home of its own, so no swap or removal can colour the next combination.
    SentinelHome home(HomeShape{});
    if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
    home.pointEnvironment();
    if (row.before) {
        if (auto failed = row.before(home); !failed.empty()) return failed;
        // Taken again so that what `before` made belongs to the starting state and is not counted
        // as a change at the end.
        home.retakeListings();
    }
    // Places and context are made before the swap and used again for the act, which therefore
    // works from what was known at the time of the look.
    Places places(home.sources());
    const auto context = Funnel::Context::forPlaces(places);
    const std::string path = home.home + "/.cache/" + item;
    const std::string what = item + (lane == CleanDisposal::trash ? " to the Trash" : " for good") + ", carrying " +
                             carriedName(carried) + ": ";

    // The look.
    Funnel::Request request;
    request.path = path;
    request.lane = lane;
    request.provenance = Funnel::Provenance::vantryFinding;
    const bool withIdentity = carried == Carried::identity || carried == Carried::lookTargetAndIdentity;
    // Must be read before the swap; afterwards it would describe the replacement and there would
    // be nothing to tell apart.
    if (withIdentity) request.expectedIdentity = FileIdentity::read(path);
    std::optional<RemovalTarget> looked;
    if (carried == Carried::lookTarget || carried == Carried::lookTargetAndIdentity) looked = Funnel::target(path, context);

    if (auto failed = row.swap(home, item); !failed.empty()) {
        // Matches the wording of makeSwap's message, so the two must change together. The throw
        // leaves the loops in the test body too, and the row's remaining combinations are not run.
        if (failed.find("could not bind") != std::string::npos) throw test::SandboxSkip{failed};
        return what + failed + "\n";
    }
    // The overload with a target acts on what the look made; the other is given only the request,
    // with or without an identity.
    const auto disposal = looked ? Funnel::dispose(request, *looked, context) : Funnel::dispose(request, context);
    std::string failed;
    if (row.goes && !disposal.removed()) failed += what + "answered " + test::describe(disposal) + "\n";
    // It is not enough that nothing was removed: a disposal that ended in any way but a refusal
    // fails the row.
    if (!row.goes && !disposal.refusal()) failed += what + "answered " + test::describe(disposal) + ", not refused\n";
    if (row.after) {
        if (auto wrong = row.after(home, item); !wrong.empty()) failed += what + wrong + "\n";
    }
    if (!row.goes) {
        // Looked at in both lanes. `old.txt` and `dir` are allowed to be there; any other name
        // means that something was moved in despite the refusal.
        for (const auto& entry : fs::directory_iterator(home.dataBase + "/Trash/files")) {
            const auto name = entry.path().filename().string();
            if (name != "old.txt" && name != "dir") failed += what + name + " reached the Trash\n";
        }
    }
    if (auto changed = home.changes(); !changed.empty()) failed += what + "what the user keeps changed:\n" + changed;
    return failed;
}

// The parameter is an index into rows().
class SwapRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SwapRow, HoldsAfterTheSwap) {
    const Row& row = rows()[GetParam()];
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        std::string failed;
        // Failures are gathered instead of stopping at the first, so one run names each
        // combination that went wrong.
        for (const auto& item : row.items) {
            for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
                for (auto carried : row.carried) failed += swappedOnce(row, item, lane, carried);
            }
        }
        return failed;
    });
}

// The range ends before rows().size(), so a new row becomes a test without a change here. Row
// names become test names: they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SwapsBetweenLookAndAct, SwapRow, ::testing::Range<std::size_t>(0, rows().size()),
                         [](const auto& info) { return std::string(rows()[info.param].name); });

// ~/Downloads/old judged on the Disk page, then ~/Documents/thesis moved
// into its place: the delete run removes nothing and reports one failure.
TEST(SwapRowsTest, ADownloadReplacedByTheThesisAfterTheDiskPageJudgedIt) {
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        SentinelHome home(HomeShape{});
        if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
        home.pointEnvironment();
        Places places(home.sources());
        const auto context = Funnel::Context::forPlaces(places);
        // Filled by hand in place of a scan, with the identity read while the download is still
        // there.
        FileCandidate judged;
        judged.path = home.home + "/Downloads/old";
        judged.name = "old";
        judged.bytes = 30;
        const auto identity = FileIdentity::read(judged.path);
        if (!identity) return std::string("the download is not there");
        judged.setIdentity(*identity);
        if (auto failed = test::makeSwap(home, HomeAct::Swap::downloadReplacedByThesis, ""); !failed.empty()) return failed;

        DiskRemover remover;
        const auto record = remover.removeUnrecorded({judged}, {}, context);
        std::string failed;
        if (record.removed != 0) failed += "removed " + std::to_string(record.removed) + "\n";
        // Compares the whole list, so an empty one, a second entry or another path fails as well.
        if (record.failures != std::vector<std::string>{judged.path}) failed += "not one failure reported\n";
        // Something still stands at the path, namely the thesis, so the download must not be
        // passed off as already gone.
        if (!record.alreadyGone.empty()) failed += "reported as already gone\n";
        return failed + home.changes();
    });
}

}  // namespace
}  // namespace swapRowsTest
}  // namespace vantry
