#include "KeptHomeFixture.h"

#include "files/DeletionGuard.h"
#include "platform/PlaceFitness.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace mountedCacheTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::exists;
using test::KeptHome;

bool atOrBelow(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

// What the look offers at or below a folder.
std::vector<std::string> offeredIn(const CleanScanSnapshot& snapshot, const std::string& folder) {
    std::vector<std::string> offered;
    for (const auto& finding : snapshot.findings) {
        if (atOrBelow(finding.path, folder)) offered.push_back(finding.path);
    }
    return offered;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

Funnel::Request request(std::string path) {
    Funnel::Request made;
    made.path = std::move(path);
    return made;
}

// A folder of the user's documents shown inside the cache base, or as the
// cache base itself, by a bind mount: what it shows is theirs, so nothing of
// it is offered, counted or removed, while a real cache beside it still is.
TEST(MountedCacheTest, AUserFolderBoundIntoTheCacheOrOntoItIsNeverOfferedCountedOrRemoved) {
    struct Case {
        const char* name;
        const char* mountPoint;  // below the home
        // A real cache beside it is still offered (onto the base, the
        // mount hides what the base held).
        bool besideIsOffered;
    };
    const std::vector<Case> cases{
        {"onto a folder of the cache base", ".cache/tool", true},
        {"onto the cache base itself", ".cache", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeptHome fixture;
        const std::string work = fixture.home + "/Documents/work";
        fixture.folder.write("homes/ada/Documents/work/thesis.tex", "\\chapter{One}");
        fixture.folder.write("homes/ada/Documents/work/data/samples.bin", std::string(1 << 20, 's'));
        fixture.folder.write("homes/ada/.cache/other/blob", std::string(4096, 'c'));
        fixture.folder.mkdir(std::string("homes/ada/") + c.mountPoint);
        fixture.ageEverything();
        const auto before = test::filesBelow(work);
        const std::string point = fixture.home + "/" + c.mountPoint;
        VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
            test::SandboxChecks check;
            if (!test::bindMount(work, point)) throw test::SandboxSkip{"bind mounts are refused here"};
            auto places = std::make_shared<const Places>(fixture.sources());
            const auto snapshot = test::scanStandardFleet(fixture.home, places);
            const auto shown = offeredIn(snapshot, point);
            check(shown.empty(), "offered from the bound folder:\n" + joined(shown));
            check(snapshot.totalBytes() < (1 << 20), "the look's total holds the bound documents");
            if (c.besideIsOffered) {
                check(!offeredIn(snapshot, fixture.home + "/.cache/other").empty(), "the look is not real");
            }
            test::cleanEverything(snapshot, *places);
            // Chosen by hand, the guard every such removal passes knows the
            // documents wherever the bind shows them, and the mount point
            // itself is never removed.
            const auto lists = DeletionGuard::Lists::build(*places);
            for (const std::string& path : {point + "/thesis.tex", point + "/data", point}) {
                const auto screening = DeletionGuard::screen({path}, DeletionGuard::homeScope(fixture.home), lists);
                check(screening.allowed.empty(), path + " passed the guard");
            }
            const auto context = Funnel::Context::forPlaces(*places);
            check(!Funnel::dispose(request(point), context).removed(), "the mount point was removed");
            check(test::filesBelow(work) == before, "the documents changed");
            check(fixture.keptChanges().empty(), fixture.keptChanges());
            return check.failures();
        });
    }
}

// A cache folder with a disk mounted deeper inside it: the cache is offered
// without the mount, sized without what lies past it, and its removal stops
// there, leaving the mount and everything on it.
TEST(MountedCacheTest, AFindingHoldingAMountIsOfferedAndRemovedWithoutIt) {
    KeptHome fixture;
    const std::string app = fixture.home + "/.cache/app";
    fixture.folder.write("homes/ada/.cache/app/blob", std::string(64 * 1024, 'b'));
    fixture.folder.mkdir("homes/ada/.cache/app/deep/disk");
    fixture.ageEverything();
    const std::string disk = app + "/deep/disk";
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        if (!test::mountTmpfs(disk)) throw test::SandboxSkip{"tmpfs mounts are refused here"};
        std::ofstream(disk + "/on-the-disk.bin") << std::string(2 << 20, 'd');
        auto places = std::make_shared<const Places>(fixture.sources());
        const auto snapshot = test::scanStandardFleet(fixture.home, places);
        const auto offered = offeredIn(snapshot, app);
        check(offered == std::vector<std::string>{app}, "offered in the cache:\n" + joined(offered));
        for (const auto& finding : snapshot.findings) {
            if (finding.path != app) continue;
            check(finding.bytes >= 64 * 1024 && finding.bytes < (2 << 20),
                  "sized with what lies past the mount: " + std::to_string(finding.bytes));
        }
        const auto context = Funnel::Context::forPlaces(*places);
        Funnel::Request made = request(app);
        made.expectedIdentity = FileIdentity::read(app);
        const auto disposal = Funnel::dispose(made, context);
        check(!disposal.removed(), "the folder holding the mount was said removed");
        check(!exists(app + "/blob"), "what lies before the mount stayed");
        check(exists(disk + "/on-the-disk.bin"), "the removal crossed into the mount");
        const auto* failure = disposal.failure();
        check(failure && failure->error.code == EXDEV, "the removal did not stop at the mount");
        if (failure) {
            check(failure->error.userMessage() ==
                      "\u201Capp\u201D couldn\u2019t be removed: a mount point lies inside it, so nothing past it "
                      "was removed.",
                  "said as: " + failure->error.userMessage());
        }
        return check.failures();
    });
}

}  // namespace
}  // namespace mountedCacheTest
}  // namespace vantry
