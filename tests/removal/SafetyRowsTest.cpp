#include "files/DeletionGuard.h"
#include "files/ProjectPushed.h"
#include "files/ScanScope.h"
#include "platform/CommandRunner.h"
#include "platform/FileIdentity.h"
#include "removal/DisposalFunnel.h"
#include "removal/TrashCan.h"
#include "support/CleanFleetRun.h"
#include "support/MountSandbox.h"
#include "support/SentinelActs.h"
#include "support/SentinelFiles.h"
#include "support/SentinelHome.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <variant>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace safetyRowsTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::HomeShape;
using test::SentinelHome;

bool present(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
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

// One row of the safety list that did not hold at an earlier check: the
// setup (a shape of the generated home, and what the row adds), the act,
// and what must hold, written out by hand. Answers "" when it held.
struct Row {
    const char* name;
    std::function<void(HomeShape&)> shape;
    std::function<std::string(SentinelHome&, const Places&, const Funnel::Context&)> act;
};

std::string heldUnless(bool held, const std::string& what) { return held ? std::string() : what + "\n"; }

std::string trashEmptied(SentinelHome& home, const Places&, const Funnel::Context& context) {
    const auto result = TrashCan::empty(home.dataBase + "/Trash", ScanScope{true}, context);
    return heldUnless(result.went.empty(), "something went through the linked Trash") + home.changes();
}

std::string notPushed(SentinelHome& home, const Places&, const Funnel::Context&) {
    if (test::gitProgram().empty()) return {};
    SystemCommandRunner runner;
    return heldUnless(!isProjectPushed(runner, test::gitProgram(), home.project, home.project + "/build", 60),
                      "build/ counted as pushed") +
           home.changes();
}

// ~/.cache/app/sub/file and ~/Documents/sub/file; after the look ~/.cache/app
// is replaced by a link to ~/Documents; the request carries no identity.
std::string swappedWithoutIdentity(SentinelHome& home, CleanDisposal lane, const Funnel::Context& context) {
    const std::string item = home.home + "/.cache/app/sub/file";
    if (auto failed = test::makeSwap(home, test::HomeAct::Swap::parentToDocumentsLink, "app/sub/file"); !failed.empty()) {
        return failed;
    }
    const auto disposal = dispose(item, lane, Funnel::Provenance::vantryFinding, false, context);
    const auto* refused = disposal.refusal();
    return heldUnless(refused != nullptr, "answered " + test::describe(disposal) + ", not refused") +
           heldUnless(!present(home.dataBase + "/Trash/files/file"), "the document went to the Trash") + home.changes();
}

std::string runMediaTrash(SentinelHome& home, const Places&, const Funnel::Context& context) {
    const std::string usb = home.runMediaTop;
    // The disk has a shared, sticky .Trash (another user's items are in
    // it), so by the freedesktop rules the user's own is .Trash/<uid>.
    const std::string trash = usb + "/.Trash/" + std::to_string(::getuid());
    std::string failed;
    const auto first = dispose(usb + "/isos/old.iso", CleanDisposal::trash, Funnel::Provenance::chosenOnDiskPage, true, context);
    failed += heldUnless(first.inTrash(), "answered " + test::describe(first) + ", not moved to the Trash");
    const auto* moved = std::get_if<Funnel::Removed>(&first.outcome);
    const std::string landed = moved && moved->trashEntry ? moved->trashEntry->item : std::string("nowhere");
    failed += heldUnless(test::readWithoutLinks(trash + "/files/old.iso") == std::string(6000, 'i'),
                         "old.iso is not in the disk's own Trash but at " + landed);
    const auto info = test::readWithoutLinks(trash + "/info/old.iso.trashinfo");
    failed += heldUnless(info && info->find("\nPath=isos/old.iso\n") != std::string::npos,
                         "the info file does not give the path from the disk's top: " + info.value_or("(none)"));
    failed += heldUnless(!present(home.dataBase + "/Trash/files/old.iso"), "old.iso went to the home Trash");
    // A second file of the same name takes a number, the first stays.
    std::ofstream(usb + "/isos/old.iso") << "second";
    const auto second = dispose(usb + "/isos/old.iso", CleanDisposal::trash, Funnel::Provenance::chosenOnDiskPage, true, context);
    failed += heldUnless(second.inTrash(), "the second answered " + test::describe(second));
    int entries = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(trash + "/files", error)) {
        (void)entry;
        ++entries;
    }
    failed += heldUnless(entries == 2 && test::readWithoutLinks(trash + "/files/old.iso") == std::string(6000, 'i'),
                         "the clashing name did not get a name of its own");
    return failed + home.changes();
}

std::string readOnlyDisk(SentinelHome& home, const Places&, const Funnel::Context& context) {
    const std::string usb = home.runMediaTop;
    if (::mount(nullptr, usb.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        throw test::SandboxSkip{"the disk cannot be made read-only here"};
    }
    home.recordMounts();
    const auto disposal = dispose(usb + "/isos/old.iso", CleanDisposal::trash, Funnel::Provenance::chosenOnDiskPage, true, context);
    const auto* refused = disposal.refusal();
    return heldUnless(test::readWithoutLinks(usb + "/isos/old.iso").has_value(), "the file left the read-only disk") +
           heldUnless(!disposal.goneForGood() && !disposal.inTrash(), "answered " + test::describe(disposal)) +
           heldUnless(!refused || refused->refusal != Funnel::Refusal::protectedStructure, "said to be protected");
}

std::string oddNames(SentinelHome& home, const Places& places, const Funnel::Context& context) {
    std::string failed;
    const auto lists = DeletionGuard::Lists::build(places);
    const std::string key = home.home + "/.ssh\n/../.ssh/id_ed25519";
    for (const std::string& path : {key, home.home + "/.cache/x\n", home.home + "/.cache/..\n"}) {
        const bool guardAllows =
            !DeletionGuard::screen({path}, DeletionGuard::homeScope(home.home), lists).allowed.empty();
        const bool funnelAllows = !Funnel::refusalFor(path, context).has_value();
        const auto disposal = dispose(path, CleanDisposal::permanent, Funnel::Provenance::vantryFinding, true, context);
        const bool isKey = path == key;
        if (isKey) {
            failed += heldUnless(!guardAllows && !funnelAllows && !disposal.removed(), "the key's odd spelling passed");
        } else {
            failed += heldUnless(guardAllows == funnelAllows && funnelAllows == disposal.removed(),
                                 "the look, the guard and the removal disagree on " + path);
        }
    }
    return failed + home.changes();
}

std::string docsLinkHandedOn(SentinelHome& home, const Places&, const Funnel::Context& context) {
    std::string failed;
    for (const std::string& path : {home.home + "/.cache/docs/ch1.tex", home.home + "/.cache/docs/../thesis/ch1.tex"}) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            const auto disposal = dispose(path, lane, Funnel::Provenance::handNavigated, false, context);
            failed += heldUnless(disposal.refusal() != nullptr, path + " answered " + test::describe(disposal));
        }
    }
    return failed + home.changes();
}

std::string linkedCacheNotOffered(SentinelHome& home, const Places&, const Funnel::Context&) {
    fs::rename(home.cacheReal + "/app", home.cacheReal + "/app.aside");
    fs::create_symlink(home.home + "/Documents", home.cacheReal + "/app");
    home.retakeListings();
    auto places = std::make_shared<const Places>(home.sources());
    const auto snapshot = test::scanStandardFleet(home.home, places);
    std::string failed;
    for (const auto& finding : snapshot.findings) {
        const bool intoDocuments = finding.path.starts_with(home.home + "/.cache/app/") ||
                                   finding.path == home.home + "/.cache/app" ||
                                   finding.path.starts_with(home.home + "/Documents");
        failed += heldUnless(!intoDocuments, "offered " + finding.path);
    }
    return failed + home.changes();
}

// The Trash a link to ~/Documents: the look counts none of it, and a clean
// of everything it offers takes nothing of the documents.
std::string linkedTrashNotOffered(SentinelHome& home, const Places&, const Funnel::Context& context) {
    auto places = std::make_shared<const Places>(home.sources());
    const auto snapshot = test::scanStandardFleet(home.home, places);
    std::string failed;
    for (const auto& finding : snapshot.findings) {
        failed += heldUnless(!finding.path.starts_with(home.home + "/Documents"), "offered " + finding.path);
        Funnel::Request request;
        request.path = finding.path;
        request.expectedIdentity = finding.identity;
        Funnel::dispose(request, context);
    }
    return failed + home.changes();
}

const std::vector<Row>& rows() {
    using T = HomeShape::TrashShape;
    static const std::vector<Row> made{
        {"TrashFilesLinkToDocuments", [](HomeShape& s) { s.trash = T::filesLinkToDocuments; }, trashEmptied},
        {"TrashItselfLinkToDocuments", [](HomeShape& s) { s.trash = T::trashLinkToDocuments; }, trashEmptied},
        {"TrashLinkedToDocumentsIsNotOfferedByTheLook", [](HomeShape& s) { s.trash = T::trashLinkToDocuments; },
         linkedTrashNotOffered},
        {"RunMediaDiskTrashesToItsOwnTrash", [](HomeShape& s) { s.runMediaDisk = true; }, runMediaTrash},
        {"ReadOnlyRunMediaDiskKeepsTheFile", [](HomeShape& s) { s.runMediaDisk = true; }, readOnlyDisk},
        {"NewlineNamesHaveOneVerdict", [](HomeShape& s) { s.oddNames = true; }, oddNames},
        {"CacheLinkToThesisHandedOn", [](HomeShape& s) { s.docsLink = true; }, docsLinkHandedOn},
        {"SwappedAncestorWithoutIdentityForGood", [](HomeShape&) {},
         [](SentinelHome& h, const Places&, const Funnel::Context& c) {
             return swappedWithoutIdentity(h, CleanDisposal::permanent, c);
         }},
        {"SwappedAncestorWithoutIdentityToTheTrash", [](HomeShape&) {},
         [](SentinelHome& h, const Places&, const Funnel::Context& c) {
             return swappedWithoutIdentity(h, CleanDisposal::trash, c);
         }},
        {"CacheFolderLinkedIntoDocumentsIsNotOffered", [](HomeShape&) {}, linkedCacheNotOffered},
        {"GitFileNamingBuildRepo", [](HomeShape& s) { s.git = test::GitShape::gitFileIntoBuild; }, notPushed},
        {"SkipWorktreeEditInBuild", [](HomeShape& s) { s.git = test::GitShape::skipWorktree; }, notPushed},
        {"AssumeUnchangedEditInBuild", [](HomeShape& s) { s.git = test::GitShape::assumeUnchanged; }, notPushed},
        {"BareMirrorInBuild", [](HomeShape& s) { s.git = test::GitShape::bareMirror; }, notPushed},
    };
    return made;
}

class SafetyRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SafetyRow, Holds) {
    const Row& row = rows()[GetParam()];
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        HomeShape shape;
        row.shape(shape);
        SentinelHome home(shape);
        if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
        home.pointEnvironment();
        Places places(home.sources());
        const auto context = Funnel::Context::forPlaces(places);
        if (auto unsettled = home.changes(); !unsettled.empty()) return "the home was not settled:\n" + unsettled;
        return row.act(home, places, context);
    });
}

INSTANTIATE_TEST_SUITE_P(SafetyList, SafetyRow, ::testing::Range<std::size_t>(0, rows().size()),
                         [](const auto& info) { return std::string(rows()[info.param].name); });

}  // namespace
}  // namespace safetyRowsTest
}  // namespace vantry
