#include "KeptHomeFixture.h"

#include "clean/CleanFailureReason.h"
#include "clean/CleanRemovalRun.h"
#include "clean/CleanStopFlag.h"
#include "clean/CleanTally.h"
#include "files/DeletionGuard.h"
#include "platform/PlaceFitness.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"

#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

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
        // The Trash would carry the mount along: through that lane the
        // folder stays whole, said as the mount inside it.
        Funnel::Request trashed = request(app);
        trashed.lane = CleanDisposal::trash;
        trashed.expectedIdentity = FileIdentity::read(app);
        const auto kept = Funnel::dispose(trashed, context);
        check(kept.failure() && kept.failure()->error.code == EXDEV, "the Trash lane did not keep the folder");
        check(exists(app + "/blob") && exists(disk + "/on-the-disk.bin"), "the Trash lane took something");
        check(!exists(fixture.home + "/.local/share/Trash/files/app"), "the folder went to the Trash");
        if (const auto* failure = kept.failure()) {
            check(CleanTally::reason(failure->error) == CleanFailureReason::holdsMountPoint,
                  "the receipt would say: " + explanation(CleanTally::reason(failure->error)));
        }
        Funnel::Request made = request(app);
        made.expectedIdentity = FileIdentity::read(app);
        const auto disposal = Funnel::dispose(made, context);
        check(!disposal.removed(), "the folder holding the mount was said removed");
        check(!exists(app + "/blob"), "what lies before the mount stayed");
        check(exists(disk + "/on-the-disk.bin"), "the removal crossed into the mount");
        const auto* failure = disposal.failure();
        check(failure && failure->error.code == EXDEV, "the removal did not stop at the mount");
        // Said as what went and what stayed, never as nothing removed.
        if (failure && disposal.keptMount()) {
            check(failure->error.userMessage() == "\u201Capp\u201D was emptied down to the mount point \u201C" "disk"
                                                  "\u201D inside it: " +
                                                      formatByteCount(disposal.keptMount()->bytesLeft) +
                                                      " left the disk, and the mount point stays with what it shows.",
                  "said as: " + failure->error.userMessage());
            check(disposal.keptMount()->bytesLeft >= 64 * 1024, "credited too little");
        } else {
            check(false, "the removal did not say it kept the mount");
        }
        return check.failures();
    });
}

// Every entry below `folder` but the mount point and what it shows, with
// its allocated bytes, read before the act: what a removal could take.
std::map<std::string, std::int64_t> takeableBelow(const std::string& folder, const std::string& mountPoint) {
    std::map<std::string, std::int64_t> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = it->path().string();
        if (path == mountPoint) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) entries[path] = static_cast<std::int64_t>(info.st_blocks) * 512;
    }
    return entries;
}

std::optional<std::int64_t> offeredBytes(const CleanScanSnapshot& snapshot, const std::string& path) {
    for (const auto& finding : snapshot.findings) {
        if (finding.path == path) return finding.bytes;
    }
    return std::nullopt;
}

// A cache folder holding a mount deeper down, the user's own folder bound
// there among them: the clean takes what lies beside the mount and keeps
// the mount, credits exactly what left the disk, and says the folder stayed
// for the mount point, never for an app using it. The review then offers
// the folder as a new look does, never at its size before the clean.
TEST(MountedCacheTest, AFolderEmptiedDownToAMountIsCreditedWhatLeftAndSaidAsTheMount) {
    enum class Mount { bindFolder, tmpfs, bindFile };
    struct Case {
        const char* name;
        const char* point;  // below the cache folder
        Mount mount;
    };
    const std::vector<Case> cases{
        {"the user's work folder bound inside it", "sub", Mount::bindFolder},
        {"a disk mounted deeper inside it", "deep/disk", Mount::tmpfs},
        {"a file of the user's bound inside it", "pinned.txt", Mount::bindFile},
    };
    const std::string keptSentence =
        "Another disk or folder is mounted inside it. Everything else in it was removed; the mount point stays, and "
        "so does what it shows.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeptHome fixture;
        const std::string app = fixture.home + "/.cache/app-a";
        const std::string point = app + "/" + c.point;
        fixture.folder.write("homes/ada/.cache/app-a/blob", std::string(100 * 1024, 'b'));
        fixture.folder.write("homes/ada/.cache/app-a/nested/more.bin", std::string(200 * 1024, 'm'));
        fixture.folder.write("homes/ada/Papers/work/thesis.tex", "\\chapter{One}");
        fixture.folder.write("homes/ada/Papers/work/data/samples.bin", std::string(1 << 20, 's'));
        fixture.folder.write("homes/ada/Papers/pinned.txt", std::string(64 * 1024, 'p'));
        if (c.mount == Mount::bindFile) {
            fixture.folder.write(std::string("homes/ada/.cache/app-a/") + c.point, "");
        } else {
            fixture.folder.mkdir(std::string("homes/ada/.cache/app-a/") + c.point);
        }
        fixture.ageEverything();
        VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
            test::SandboxChecks check;
            const std::string papers = fixture.home + "/Papers";
            const bool mounted = c.mount == Mount::tmpfs        ? test::mountTmpfs(point)
                                 : c.mount == Mount::bindFolder ? test::bindMount(papers + "/work", point)
                                                                : test::bindMount(papers + "/pinned.txt", point);
            if (!mounted) throw test::SandboxSkip{"mounts are refused here"};
            if (c.mount == Mount::tmpfs) std::ofstream(point + "/on-the-disk.bin") << std::string(2 << 20, 'd');
            // What the mount shows, read through it.
            auto shown = [&] {
                if (c.mount != Mount::bindFile) return test::filesBelow(point);
                return std::map<std::string, std::string>{{point, test::contentsOf(point)}};
            };
            const auto shownBefore = shown();
            const auto papersBefore = test::filesBelow(papers);
            auto places = std::make_shared<const Places>(fixture.sources());
            const auto looked = test::scanStandardFleet(fixture.home, places);
            const auto before = offeredBytes(looked, app);
            check(before && *before >= 300 * 1024, "the look did not offer the cache folder");
            if (!before) return check.failures();
            const auto takeable = takeableBelow(app, point);

            const auto finding = std::find_if(looked.findings.begin(), looked.findings.end(),
                                              [&](const CleanFinding& f) { return f.path == app; });
            const std::vector<CleanDisposalOrder> batch{CleanDisposalOrder::forFinding(*finding)};
            const auto context = Funnel::Context::forPlaces(*places);
            CleanStopFlag flag;
            const auto dispositions = CleanRemovalRun::disposeLocally(
                batch, flag, nullptr, [&](const Funnel::Request& made) { return Funnel::dispose(made, context); });
            CleanTally tally;
            (void)CleanRemovalRun::tallyBatch(batch, dispositions, tally);

            // The oracle is the disk: every entry that is gone, at what it held.
            std::int64_t left = 0;
            for (const auto& [path, bytes] : takeable) left += exists(path) ? 0 : bytes;
            check(!exists(app + "/blob") && !exists(app + "/nested"), "what lay beside the mount stayed");
            check(left >= 300 * 1024, "too little went: " + std::to_string(left));
            check(tally.freed.measured == left && tally.freed.estimated == 0,
                  "credited " + std::to_string(tally.freed.measured) + " (+" + std::to_string(tally.freed.estimated) +
                      " estimated) for " + std::to_string(left) + " that left the disk");
            check(tally.removedIDs.empty(), "the folder holding the mount was said removed");
            check(tally.failures.size() == 1 && tally.failures.front().reason == CleanFailureReason::keptMountPoint,
                  "the folder did not stay for its mount point");
            if (!tally.failures.empty()) {
                const std::string said = explanation(tally.failures.front().reason);
                check(said == keptSentence, "said as: " + said);
            }
            check(exists(point), "the mount point went");
            check(shown() == shownBefore, "what the mount shows changed");
            check(test::filesBelow(papers) == papersBefore, "the user's papers changed");

            // What the review offers afterwards is what a new look offers.
            const auto again = test::scanStandardFleet(fixture.home, places);
            const auto stayed = [&](const CleanFinding& f) { return !tally.removedIDs.contains(f.id()); };
            const auto keptNow = CleanRemovalRun::sizesNow(CleanRemovalRun::keptAtMounts(looked, tally));
            const auto review = looked.filtered(stayed).remeasured(keptNow);
            const auto offeredAgain = offeredBytes(again, app);
            const auto offeredInReview = offeredBytes(review, app);
            check(offeredInReview == offeredAgain,
                  "the review offers " + std::to_string(offeredInReview.value_or(-1)) + ", a new look " +
                      std::to_string(offeredAgain.value_or(-1)));
            check(!offeredInReview || *offeredInReview < 300 * 1024, "offered again at its old size");
            check(fixture.keptChanges().empty(), fixture.keptChanges());
            return check.failures();
        });
    }
}

}  // namespace
}  // namespace mountedCacheTest
}  // namespace vantry
