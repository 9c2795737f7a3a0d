// A snap keeps what it saved in ~/snap/<name>, as a flatpak does in
// ~/.var/app/<id>: the folder goes whole only as that app's own leftover
// the user ticked, by whatever spelling, link or bind mount names it; its
// caches go as any cache; a browser's snap, which holds its profiles, never
// goes whole. Each case on a home of its own; what must hold is read back
// from the files.
#include "removal/DisposalFunnel.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"
#include "support/RowHome.h"
#include "support/SentinelActs.h"
#include "support/SentinelFiles.h"
#include "support/SentinelHome.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace vantry {
namespace snapSandboxTest {
namespace {

using Funnel = DisposalFunnel;
using test::HomeShape;
using test::SentinelHome;

Funnel::Disposal dispose(const std::string& path, CleanDisposal lane, Funnel::Provenance provenance,
                         const Funnel::Context& context) {
    // The look read what it offers; the Disk page and "Your files" need that.
    return Funnel::dispose(test::requestFor(path, lane, provenance, true), context);
}

// Runs `body` on a fresh home with the snaps, a link to the snap's folder in
// ~/.cache and a bind mount of it there; "" when every check held.
void onSnapHome(const std::function<std::string(SentinelHome&, const Funnel::Context&)>& body) {
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the fixture homes need root in their namespace"};
        HomeShape shape;
        shape.snapApps = true;
        SentinelHome home(shape);
        if (!home.problem.empty()) throw test::SandboxSkip{"the home could not be built here: " + home.problem};
        const std::string snap = home.home + "/snap/notes";
        if (::symlink(snap.c_str(), (home.cacheReal + "/notes-link").c_str()) != 0) return std::string("no link");
        const std::string bound = home.cacheReal + "/notes-bound";
        ::mkdir(bound.c_str(), 0755);
        if (::mount(snap.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            throw test::SandboxSkip{"the namespace refuses a bind mount"};
        }
        home.recordMounts();
        home.retakeListings();
        home.pointEnvironment();
        Places places(home.sources());
        const auto context = Funnel::Context::forPlaces(places);
        return body(home, context);
    });
}

constexpr CleanDisposal kLanes[] = {CleanDisposal::permanent, CleanDisposal::trash};

// Five spellings of the snap's folder, and what leads to it.
std::vector<std::string> spellingsOf(const SentinelHome& home) {
    return {home.home + "/snap/notes", home.home + "/snap/notes/", home.home + "/snap/notes/.", home.home + "//snap/./notes",
            "/proc/self/root" + home.home + "/snap/notes", home.home + "/.cache/notes-link/",
            home.home + "/.cache/notes-bound"};
}

TEST(SnapSandbox, NoProvenanceButTheAppsOwnLeftoverTakesTheSnapsDataByAnySpellingInEitherLane) {
    onSnapHome([](SentinelHome& home, const Funnel::Context& context) {
        std::string failed;
        for (const auto& spelling : spellingsOf(home)) {
            for (auto lane : kLanes) {
                for (auto provenance : {Funnel::Provenance::handNavigated, Funnel::Provenance::vantryFinding,
                                        Funnel::Provenance::chosenOnDiskPage, Funnel::Provenance::yourFilesFinding}) {
                    const auto disposal = dispose(test::spelled(home, spelling), lane, provenance, context);
                    if (!disposal.refusal()) {
                        failed += test::describe(disposal) + ": " + spelling + " (" + std::string(rawValue(lane)) + ")\n";
                    }
                }
            }
        }
        return failed + home.changes();
    });
}

TEST(SnapSandbox, TheAppsOwnLeftoverTakesItWholeInEitherLaneAndNothingElse) {
    for (const char* spelled : {"@H/snap/notes", "@H/snap/notes/", "@H/snap/notes/.", "@H//snap/./notes",
                                "/proc/self/root@H/snap/notes"}) {
        for (auto lane : kLanes) {
            SCOPED_TRACE(std::string(spelled) + " " + std::string(rawValue(lane)));
            onSnapHome([&](SentinelHome& home, const Funnel::Context& context) {
                const std::string snap = home.home + "/snap/notes";
                const auto disposal = dispose(test::spelled(home, spelled), lane, Funnel::Provenance::appLeftover, context);
                std::string failed;
                if (lane == CleanDisposal::trash ? !disposal.inTrash() : !disposal.goneForGood()) {
                    failed += "answered " + test::describe(disposal) + "\n";
                }
                if (test::exists(snap + "/x1/Documents/note.txt")) failed += "the snap's folder stayed\n";
                if (lane == CleanDisposal::trash &&
                    test::readWithoutLinks(home.dataBase + "/Trash/files/notes/x1/Documents/note.txt") !=
                        std::string("a note the snap saved\n")) {
                    failed += "the saved note is not in the Trash\n";
                }
                return failed + home.changes({snap + "/"});
            });
        }
    }
}

TEST(SnapSandbox, ABrowsersSnapHoldingItsProfilesNeverGoesWhole) {
    onSnapHome([](SentinelHome& home, const Funnel::Context& context) {
        std::string failed;
        for (auto lane : kLanes) {
            for (auto provenance : {Funnel::Provenance::appLeftover, Funnel::Provenance::chosenOnDiskPage}) {
                const auto disposal = dispose(home.home + "/snap/firefox", lane, provenance, context);
                if (!disposal.refusal()) failed += "answered " + test::describe(disposal) + "\n";
            }
        }
        return failed + home.changes();
    });
}

TEST(SnapSandbox, ItsCachesGoAsAnyCacheAndNothingElseOfIt) {
    onSnapHome([](SentinelHome& home, const Funnel::Context& context) {
        const std::string snap = home.home + "/snap/notes";
        std::string failed;
        for (const auto& cache : {snap + "/x1/.cache", snap + "/common/.cache"}) {
            const auto disposal = dispose(cache, CleanDisposal::permanent, Funnel::Provenance::vantryFinding, context);
            if (!disposal.goneForGood() || test::exists(cache)) failed += cache + " answered " + test::describe(disposal) + "\n";
        }
        return failed + home.changes();
    });
}

}  // namespace
}  // namespace snapSandboxTest
}  // namespace vantry
