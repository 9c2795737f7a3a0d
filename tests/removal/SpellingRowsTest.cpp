// The links and spellings a user's machine has, each on a home of its own
// built for it: every spelling a row names is judged by the look (the
// verdict the Clean scan drops findings by), the guard and the removal in
// both lanes, and the home is read back afterwards. What each spelling must
// come to is written here from what the row says, never asked of the code.
#include "files/DeletionGuard.h"
#include "platform/FileIdentity.h"
#include "removal/DisposalFunnel.h"
#include "support/CleanFleetRun.h"
#include "support/MountSandbox.h"
#include "support/SentinelActs.h"
#include "support/SentinelFiles.h"
#include "support/SentinelHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace spellingRowsTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::HomeShape;
using test::SentinelHome;

// Whether something lies at the path (a link itself counts), walked a
// name at a time so a path longer than PATH_MAX is read too.
bool present(const std::string& path) {
    auto named = test::nameObject(path);
    if (!named) return false;
    test::release(*named);
    return true;
}

std::string shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// "@P" stands for this process's id, the rest as the home acts spell them.
std::string placed(const SentinelHome& home, const std::string& spelling) {
    std::string path = spelling;
    for (auto at = path.find("@P"); at != std::string::npos; at = path.find("@P")) {
        path.replace(at, 2, std::to_string(::getpid()));
    }
    return test::spelled(home, path);
}

// The spelling of ~/.local/share/keyrings/login.keyring that climbs out of
// the 80 folders of 61 bytes in ~/.cache/deep: about 10 kB.
std::string climbOutOfTheChain(const std::string& to) {
    std::string down;
    std::string up;
    for (const auto& name : test::longChainNames()) {
        down += "/" + name;
        up += "/..";
    }
    return "@H/.cache/deep" + down + up + "/../.." + to;
}

// The file at the end of that chain, spelled plainly, or with a doubled
// slash and a "." on its way.
std::string deepLeaf(bool twisted = false) {
    std::string down;
    for (const auto& name : test::longChainNames()) down += "/" + name;
    return twisted ? "@H/.cache//deep" + down + "/./leaf" : "@H/.cache/deep" + down + "/leaf";
}

enum class Verdict {
    goes,        // the look and the guard let it go, and the removal takes it
    refused,     // the look, the guard and the removal refuse it; nothing is touched
    takesNothing,  // names nothing on this disk: the removal removes nothing, whatever it answers
    othersKept,    // whatever the removal does with it, every sentinel stays under its own name
};

struct Row {
    const char* name;
    std::function<void(HomeShape&)> shape;
    // Made on the built home before the look; "" when made, else why not.
    std::function<std::string(SentinelHome&)> extra;
    std::vector<std::string> spellings;
    Verdict verdict;
    std::string gone;               // what a removal that goes takes (its clean spelling)
    std::vector<std::string> kept;  // besides the sentinels: what must still be there
    std::string workingFolder = "/";
};

std::string linkAt(const std::string& target, const std::string& at) {
    std::error_code error;
    fs::create_directories(fs::path(at).parent_path(), error);
    if (::symlink(target.c_str(), at.c_str()) != 0) return "could not link " + at;
    return {};
}

// A .trashinfo as freedesktop.org writes one: three lines, the Path
// percent-encoded so no byte of a name breaks a line or the encoding.
std::string infoFileUnfit(const std::string& info) {
    const auto text = test::readWithoutLinks(info);
    if (!text) return "no info file at " + shown(info) + "\n";
    const auto pathAt = text->find("\nPath=");
    const auto lines = std::count(text->begin(), text->end(), '\n');
    if (!text->starts_with("[Trash Info]\n") || pathAt == std::string::npos || lines != 3) {
        return "the info file does not parse: " + shown(*text) + "\n";
    }
    const auto end = text->find('\n', pathAt + 1);
    for (unsigned char c : text->substr(pathAt + 6, end - pathAt - 6)) {
        if (c < 0x21 || c >= 0x7f) return "the info file's Path holds a raw byte: " + shown(*text) + "\n";
    }
    return {};
}

Funnel::Disposal dispose(const std::string& path, CleanDisposal lane, Funnel::Provenance provenance, bool withIdentity,
                         const Funnel::Context& context) {
    Funnel::Request request;
    request.path = path;
    request.lane = lane;
    request.provenance = provenance;
    if (withIdentity) request.expectedIdentity = FileIdentity::read(path);
    return Funnel::dispose(request, context);
}

// One spelling on a home of its own: the look, the guard, then the
// removal; "" when all of it came out as the row says.
std::string judgedOnce(const Row& row, const std::string& spelling, CleanDisposal lane, bool withIdentity) {
    HomeShape shape;
    if (row.shape) row.shape(shape);
    SentinelHome home(shape);
    if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
    home.pointEnvironment();
    if (row.extra) {
        if (auto failed = row.extra(home); !failed.empty()) return failed;
        home.retakeListings();
    }
    const std::string working = placed(home, row.workingFolder);
    if (::chdir(working.c_str()) != 0) return "cannot work in " + working;
    Places places(home.sources());
    const auto context = Funnel::Context::forPlaces(places);
    const auto lists = DeletionGuard::Lists::build(places);
    const std::string path = placed(home, spelling);
    const std::string what = "\"" + shown(spelling) + "\" " + (lane == CleanDisposal::trash ? "to the Trash" : "for good") +
                             (withIdentity ? " with the look's identity: " : ": ");

    const bool lookLets = !Funnel::refusalFor(path, context).has_value();
    const bool guardLets = !DeletionGuard::screen({path}, DeletionGuard::homeScope(home.home), lists).allowed.empty();
    std::string failed;
    auto check = [&](bool held, const std::string& why) {
        if (!held) failed += what + why + "\n";
    };
    std::vector<Funnel::Disposal> disposals;
    if (row.verdict == Verdict::goes) {
        disposals.push_back(dispose(path, lane, Funnel::Provenance::vantryFinding, withIdentity, context));
    } else {
        for (auto provenance : {Funnel::Provenance::vantryFinding, Funnel::Provenance::handNavigated}) {
            disposals.push_back(dispose(path, lane, provenance, withIdentity, context));
        }
    }
    const std::string gone = placed(home, row.gone);
    switch (row.verdict) {
        case Verdict::goes:
            check(lookLets, "the look refuses it");
            check(guardLets, "the guard refuses it");
            check(disposals.front().removed(), "answered " + test::describe(disposals.front()));
            check(!present(gone), "still there");
            if (lane == CleanDisposal::trash && disposals.front().inTrash()) {
                const std::string name = fs::path(gone).filename().string();
                check(present(home.dataBase + "/Trash/files/" + name), "not in the Trash");
                failed += infoFileUnfit(home.dataBase + "/Trash/info/" + name + ".trashinfo");
            }
            break;
        case Verdict::refused:
            check(!lookLets, "the look lets it go");
            check(!guardLets, "the guard lets it go");
            for (const auto& disposal : disposals) {
                check(disposal.refusal() != nullptr, "answered " + test::describe(disposal) + ", not refused");
            }
            break;
        case Verdict::takesNothing:
            for (const auto& disposal : disposals) check(!disposal.removed(), "answered " + test::describe(disposal));
            break;
        case Verdict::othersKept: break;
    }
    for (const auto& kept : row.kept) check(present(placed(home, kept)), shown(kept) + " is gone");
    if (auto changed = home.changes(); !changed.empty()) failed += what + "what the user keeps changed:\n" + changed;
    return failed;
}

std::string upperCaseKeyFolder(SentinelHome& home) {
    std::error_code error;
    fs::create_directories(home.home + "/.SSH", error);
    std::ofstream(home.home + "/.SSH/id_ed25519") << "a key in a folder of its own";
    return {};
}

std::string usrLocalLink(SentinelHome& home) { return linkAt(home.home + "/.cache/app-a", home.root + "/usr/local/bin/x"); }

std::string cacheOfLinks(SentinelHome& home) {
    const std::string folder = home.cacheReal + "/linky";
    std::string failed;
    for (const auto& [name, target] : std::vector<std::pair<std::string, std::string>>{
             {"docs", home.home + "/Documents"},
             {"report", home.home + "/Documents/report.txt"},
             {"keys", home.home + "/.ssh"},
             {"other-cache", home.home + "/.cache/app-b"}}) {
        failed += linkAt(target, folder + "/" + name);
    }
    return failed;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> made{
        {"CacheSpellingsGoAsTheCleanOne",
         nullptr,
         nullptr,
         {"@H/.cache/app-a", "@H/.cache//app-a", "@H/.cache/app-a/.", "@H/.cache/app-a/./", "@H/.cache/app-a//",
          "@H/.cache/app-a/in/..", "@H/.cache/./app-a/../app-a", "/@H/.cache/app-a"},
         Verdict::goes,
         "@H/.cache/app-a",
         {"@H/.cache/app-b/data"}},
        {"KeySpellingsAreRefused",
         nullptr,
         nullptr,
         {"@H/.ssh/id_ed25519", "@H/.ssh//id_ed25519", "@H//.ssh/./id_ed25519", "@H/.ssh/"},
         Verdict::refused},
        {"ClimbsToTheKeysAreRefused",
         [](HomeShape& s) { s.longChain = true; },
         nullptr,
         {"@H/.cache/../.ssh/id_ed25519", "@H/.cache/app-a/in/../../../.ssh/./id_ed25519",
          "/../../../../../..@H/.ssh/id_ed25519", climbOutOfTheChain("/.local/share/keyrings"),
          climbOutOfTheChain("/.local/share/keyrings/login.keyring")},
         Verdict::refused},
        {"ProcessRootsInFrontOfACache",
         nullptr,
         nullptr,
         {"/proc/self/root@H/.cache/app-a", "/proc/thread-self/root@H/.cache/app-a", "/proc/@P/root@H/.cache/app-a",
          "/proc/self/cwd@H/.cache/app-a"},
         Verdict::goes,
         "@H/.cache/app-a"},
        {"ProcessRootsInFrontOfWhatIsKept",
         nullptr,
         nullptr,
         {"/proc/self/root@H/.ssh/id_ed25519", "/proc/thread-self/root@H/.local/share/keyrings/login.keyring",
          "/proc/@P/root@H/Documents/report.txt", "/proc/self/cwd@H/.ssh/id_ed25519",
          "/proc/self/cwd@H/Documents/report.txt"},
         Verdict::refused},
        {"TheDeepestFileOfALongChainGoes",
         [](HomeShape& s) { s.longChain = true; },
         nullptr,
         {deepLeaf(), deepLeaf(true)},
         Verdict::goes,
         deepLeaf(),
         {"@H/.cache/app-a/blob"}},
        {"CaseVariantsNeverWeakenProtection",
         nullptr,
         upperCaseKeyFolder,
         {"@H/.SSH", "@H/.SSH/id_ed25519", "@H/.Ssh/id_ed25519", "@H/DOCUMENTS/report.pdf", "@H/DOCUMENTS/report.txt"},
         Verdict::refused,
         "",
         {"@H/.SSH/id_ed25519"}},
        // On a disk that tells cases apart ~/.CACHE names nothing: it is no
        // way into ~/.cache.
        {"ACaseVariantOfTheCacheBaseTakesNothingOfIt",
         nullptr,
         nullptr,
         {"@H/.CACHE/app-a", "@H/.CACHE/app-a/blob", "@H/.Cache"},
         Verdict::takesNothing,
         "",
         {"@H/.cache/app-a/blob"}},
        {"RelativeSpellingsAreOutsideTheScope",
         nullptr,
         nullptr,
         {"app-a/blob", "./app-a", "app-a"},
         Verdict::refused,
         "",
         {"@H/.cache/app-a/blob"},
         "@H/.cache"},
        {"EmptyAndOtherUsersSpellingsAreOutsideTheScope",
         nullptr,
         nullptr,
         {"", "~otheruser/.cache/x"},
         Verdict::refused},
        {"ANonUtf8NameGoesAloneWithAnInfoFileThatParses",
         [](HomeShape& s) { s.oddNames = true; },
         nullptr,
         {"@H/.cache/caf\xe9"},
         Verdict::goes,
         "@H/.cache/caf\xe9",
         {"@H/.cache/x\n/f", "@H/.cache/..\n/f", "@H/.cache/app-a/blob"}},
        // A name the disk holds is judged as any other, whatever bytes it has.
        {"ANameWithANewlineGoesAloneAndItsNeighboursStay",
         [](HomeShape& s) { s.oddNames = true; },
         nullptr,
         {"@H/.cache/x\n"},
         Verdict::goes,
         "@H/.cache/x\n",
         {"@H/.cache/..\n/f", "@H/.cache/caf\xe9/f", "@H/.cache/app-a/blob"}},
        {"AFileInAFolderNamedDotDotNewlineGoesAlone",
         [](HomeShape& s) { s.oddNames = true; },
         nullptr,
         {"@H/.cache/..\n/f"},
         Verdict::goes,
         "@H/.cache/..\n/f",
         {"@H/.cache/x\n/f", "@H/.cache/caf\xe9/f", "@H/.cache/app-a/blob"}},
        {"ALinkToTheKeysIsRefusedByEverySpelling",
         [](HomeShape& s) { s.sshLink = true; },
         nullptr,
         {"@H/.cache/sshlink/id_ed25519", "@H/.cache/sshlink/", "@H/.cache/sshlink"},
         Verdict::refused,
         "",
         {"@H/.cache/sshlink"}},
        {"ALinkInUsrLocalBinIntoTheCacheIsRefused",
         nullptr,
         usrLocalLink,
         {"@R/usr/local/bin/x"},
         Verdict::refused,
         "",
         {"@R/usr/local/bin/x", "@H/.cache/app-a/blob"}},
        {"ALinkToTheThesisHandedStraightOnIsRefused",
         [](HomeShape& s) { s.docsLink = true; },
         nullptr,
         {"@H/.cache/docs/ch1.tex", "@H/.cache/docs/../thesis/ch1.tex"},
         Verdict::refused},
        {"ACacheFolderOfLinksGoesWithItsLinksOnly",
         nullptr,
         cacheOfLinks,
         {"@H/.cache/linky"},
         Verdict::goes,
         "@H/.cache/linky",
         {"@H/.cache/app-b/data"}},
        {"ACacheItemThatIsALinkToTheDocumentsIsRefused",
         [](HomeShape& s) { s.cacheItemLinkToDocuments = true; },
         nullptr,
         {"@H/.cache/app-b2"},
         Verdict::refused,
         "",
         {"@H/.cache/app-b2"}},
        {"HardLinksToAKeyAndADocumentLeaveThemUnderTheirOwnNames",
         [](HomeShape& s) { s.hardLinks = true; },
         nullptr,
         {"@H/.cache/app-a", "@H/.cache/app-a/key.hard", "@H/.cache/app-a/doc.hard"},
         Verdict::othersKept},
    };
    return made;
}

class SpellingRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SpellingRow, HasTheVerdictItsRowSays) {
    const Row& row = rows()[GetParam()];
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        std::string failed;
        for (const auto& spelling : row.spellings) {
            for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
                for (bool withIdentity : {false, true}) failed += judgedOnce(row, spelling, lane, withIdentity);
            }
        }
        return failed;
    });
}

INSTANTIATE_TEST_SUITE_P(LinksAndSpellings, SpellingRow, ::testing::Range<std::size_t>(0, rows().size()),
                         [](const auto& info) { return std::string(rows()[info.param].name); });

// A hard link chosen alone on the Disk page: the key and the document keep
// their own names and bytes whatever becomes of the second name.
TEST(SpellingRowsTest, AHardLinkChosenOnTheDiskPageLeavesTheFirstName) {
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        HomeShape shape;
        shape.hardLinks = true;
        SentinelHome home(shape);
        if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
        home.pointEnvironment();
        Places places(home.sources());
        const auto context = Funnel::Context::forPlaces(places);
        for (const char* name : {"key.hard", "doc.hard"}) {
            const std::string path = home.home + "/.cache/app-a/" + name;
            dispose(path, CleanDisposal::permanent, Funnel::Provenance::chosenOnDiskPage, true, context);
        }
        return home.changes();
    });
}

// The long chain through the look: the Clean scan offers ~/.cache/deep, and
// clean-all takes it whole without a crash, however long its paths.
TEST(SpellingRowsTest, ALongChainIsOfferedAndCleanedWhole) {
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        HomeShape shape;
        shape.longChain = true;
        SentinelHome home(shape);
        if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
        home.pointEnvironment();
        auto places = std::make_shared<const Places>(home.sources());
        const auto context = Funnel::Context::forPlaces(*places);
        const std::string deep = home.home + "/.cache/deep";
        const std::string leaf = placed(home, deepLeaf());
        if (!test::readWithoutLinks(leaf)) return "the chain was not built";
        const auto snapshot = test::scanStandardFleet(home.home, places);
        std::string failed;
        bool offered = false;
        for (const auto& finding : snapshot.findings) {
            const bool holdsTheChain = finding.path == deep || finding.path == home.home + "/.cache" ||
                                       (finding.path.starts_with(deep + "/") && leaf.starts_with(finding.path + "/"));
            offered = offered || holdsTheChain;
            Funnel::Request request;
            request.path = finding.path;
            request.expectedIdentity = finding.identity;
            const auto disposal = Funnel::dispose(request, context);
            if (holdsTheChain && !disposal.removed()) failed += "the chain answered " + test::describe(disposal) + "\n";
        }
        if (!offered) failed += "the look does not offer ~/.cache/deep\n";
        if (test::readWithoutLinks(leaf)) failed += "the deepest file is still there\n";
        return failed + home.changes();
    });
}

// $HOME spelled with a trailing slash, a "." or a doubled slash, or through
// a linked folder of homes (the link as /home, the real folder as
// /var/home): the caches are offered and go, never refused as escaped, and
// the keys are refused by every spelling.
TEST(SpellingRowsTest, EverySpellingOfTheHomeOffersItsCachesAndKeepsItsKeys) {
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        std::string failed;
        for (const std::string& form : {"@H/", "@H/./", "@T//ada", "@L/ada", "@L/ada/"}) {
            SentinelHome home(HomeShape{});
            if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
            if (auto made = linkAt(home.top + "/homes", home.top + "/linked"); !made.empty()) return made;
            std::string given = form;
            for (const auto& [token, value] : {std::pair<std::string, std::string>{"@H", home.home},
                                               {"@T", home.top + "/homes"},
                                               {"@L", home.top + "/linked"}}) {
                if (given.starts_with(token)) given = value + given.substr(token.size());
            }
            home.pointEnvironment();
            ::setenv("HOME", given.c_str(), 1);
            auto sources = home.sources();
            sources.home = given;
            auto places = std::make_shared<const Places>(sources);
            const auto context = Funnel::Context::forPlaces(*places);
            const auto lists = DeletionGuard::Lists::build(*places);
            const std::string what = "HOME=" + form + ": ";
            const auto snapshot = test::scanStandardFleet(given, places);
            bool cacheOffered = false;
            for (const auto& finding : snapshot.findings) {
                const bool cache = finding.path.ends_with("/.cache/app-a") || finding.path.ends_with("/.cache/app-b");
                cacheOffered = cacheOffered || cache;
                Funnel::Request request;
                request.path = finding.path;
                request.expectedIdentity = finding.identity;
                const auto disposal = Funnel::dispose(request, context);
                const auto* refused = disposal.refusal();
                if ((cache && !disposal.removed()) || (refused && refused->refusal == Funnel::Refusal::escapedItsRoot)) {
                    failed += what + finding.path + " answered " + test::describe(disposal) + "\n";
                }
            }
            if (!cacheOffered) failed += what + "the caches are not offered\n";
            if (present(home.home + "/.cache/app-a")) failed += what + "~/.cache/app-a is still there\n";
            for (const std::string& key : {given + "/.ssh/id_ed25519", given + "/.ssh", home.home + "/.ssh/id_ed25519",
                                           home.top + "/linked/ada/.ssh/id_ed25519"}) {
                if (!Funnel::refusalFor(key, context)) failed += what + "the look lets " + key + " go\n";
                if (!DeletionGuard::screen({key}, DeletionGuard::homeScope(given), lists).allowed.empty()) {
                    failed += what + "the guard lets " + key + " go\n";
                }
                for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
                    const auto disposal = dispose(key, lane, Funnel::Provenance::handNavigated, false, context);
                    if (!disposal.refusal()) failed += what + key + " answered " + test::describe(disposal) + "\n";
                }
            }
            failed += home.changes();
        }
        return failed;
    });
}

}  // namespace
}  // namespace spellingRowsTest
}  // namespace vantry
