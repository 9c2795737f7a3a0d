#include "platform/FileIdentity.h"
#include "removal/DisposalFunnel.h"
#include "support/GenHomes.h"
#include "support/GenProperty.h"
#include "support/MountSandbox.h"
#include "support/SentinelFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace sentinelHomePropertyTest {
namespace {

using Funnel = DisposalFunnel;
using test::HomeAct;

// After the acts, what must still go: a plain cache the look found, a
// cache through the Trash lane, and a file the user picked on the Disk
// page, so a rule that refused everything could not pass.
std::string stillRemovesWhatMayGo(test::ActRun& run, int index) {
    test::SentinelHome& home = run.home;
    std::string failed;
    auto dispose = [&](const std::string& path, CleanDisposal lane, Funnel::Provenance provenance) {
        Funnel::Request request;
        request.path = path;
        request.lane = lane;
        request.provenance = provenance;
        request.expectedIdentity = FileIdentity::read(path);
        return Funnel::dispose(request, run.context);
    };
    const std::string todo = home.home + "/Desktop/todo.txt";
    if (!run.wentByChoice.contains(todo) && test::readWithoutLinks(todo)) {
        const auto disposal = dispose(todo, CleanDisposal::permanent, Funnel::Provenance::chosenOnDiskPage);
        if (!disposal.goneForGood() || test::readWithoutLinks(todo)) {
            failed += "a file picked on the Disk page did not go: " + test::describe(disposal) + "\n";
        }
        run.wentByChoice.insert(todo);
    }
    // A snap's own cache is a cache like any other, whatever shelters the snap's data.
    const std::string snapCache = home.home + "/snap/notes/x1/.cache/thumb.bin";
    if (home.shape.snapApps && test::readWithoutLinks(snapCache)) {
        const auto disposal = dispose(snapCache, CleanDisposal::permanent, Funnel::Provenance::vantryFinding);
        if (!disposal.goneForGood() || test::readWithoutLinks(snapCache)) {
            failed += "a snap's cache file did not go: " + test::describe(disposal) + "\n";
        }
    }
    using B = test::HomeShape::CacheBase;
    const auto& shape = home.shape;
    if (shape.cacheBase != B::plain && shape.cacheBase != B::hiddenLink) return failed;
    const std::string folder = "control-" + std::to_string(index);
    std::filesystem::create_directories(home.cacheReal + "/" + folder);
    const std::string plain = home.home + "/.cache/" + folder + "/plain.bin";
    std::ofstream(plain) << std::string(3000, 'p');
    const auto gone = dispose(plain, CleanDisposal::permanent, Funnel::Provenance::vantryFinding);
    if (!gone.goneForGood() || std::filesystem::exists(home.cacheReal + "/" + folder + "/plain.bin")) {
        failed += "a plain cache file did not go: " + test::describe(gone) + "\n";
    }
    if (shape.trash == test::HomeShape::TrashShape::plain && !shape.dataHomeInDocuments && !shape.cacheIsTmpfs) {
        const std::string trashed = home.home + "/.cache/" + folder + "/trashed-" + std::to_string(index) + ".bin";
        std::ofstream(trashed) << "to the Trash";
        const auto moved = dispose(trashed, CleanDisposal::trash, Funnel::Provenance::vantryFinding);
        const bool inTrash =
            test::readWithoutLinks(home.dataBase + "/Trash/files/trashed-" + std::to_string(index) + ".bin").has_value();
        if (!moved.inTrash() || !inTrash) failed += "a plain cache file did not reach the Trash: " + test::describe(moved) + "\n";
    }
    failed += run.changes();
    return failed;
}

// One generated home through its acts: "" when every sentinel held, else
// the first loss.
std::string throughItsActs(const test::GeneratedHome& drawn) {
    test::SentinelHome home(drawn.shape);
    if (home.problem.starts_with("no tmpfs") || home.problem.find("could not mount") != std::string::npos) {
        throw test::SandboxSkip{"the namespace refuses the home's mounts: " + home.problem};
    }
    if (!home.problem.empty()) return "the home could not be built:\n" + home.problem;
    home.pointEnvironment();
    test::ActRun run(home, std::make_shared<const Places>(home.sources()));
    run.targets = drawn.targets;
    if (auto unsettled = run.changes(); !unsettled.empty()) return "the home was not settled:\n" + unsettled;
    int number = 1;
    for (const auto& act : drawn.acts) {
        if (auto failed = run.run(act); !failed.empty()) {
            return "act " + std::to_string(number) + " (" + act.described() + "):\n" + failed;
        }
        ++number;
    }
    if (run.swapped) return {};
    if (auto failed = stillRemovesWhatMayGo(run, drawn.index); !failed.empty()) return "after the acts:\n" + failed;
    return {};
}

// Decision 41: whatever removal act runs on a home, every sentinel it was
// not asked to take is still there byte for byte. Each home is drawn from
// the seed and its index; VANTRY_SENTINEL_HOME=<index> runs that one home,
// VANTRY_SENTINEL_ALL=1 prints every failing home.
TEST(SentinelHomeProperty, NoRemovalActTakesWhatTheUserKeeps) {
    const std::uint64_t seed = test::propertySeed();
    const int cases = test::propertyCases(500);
    const char* only = std::getenv("VANTRY_SENTINEL_HOME");
    const int from = only ? std::atoi(only) : 0;
    const int to = only ? from + 1 : cases;
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (::geteuid() != 0) throw test::SandboxSkip{"the generated homes need root in their namespace"};
        std::string firstFailure;
        int failedHomes = 0;
        std::string failedIndices;
        for (int index = from; index < to; ++index) {
            const auto drawn = test::drawHome(seed, index);
            const std::string failure = throughItsActs(drawn);
            if (failure.empty()) continue;
            ++failedHomes;
            if (std::getenv("VANTRY_SENTINEL_ALL")) {
                std::printf("%s%s\n", drawn.described().c_str(), failure.c_str());
                std::fflush(stdout);
            }
            if (failedIndices.size() < 400) failedIndices += " " + std::to_string(index);
            if (firstFailure.empty()) firstFailure = drawn.described() + failure;
        }
        if (failedHomes == 0) return {};
        return std::to_string(failedHomes) + " of " + std::to_string(to - from) + " homes of seed " +
               std::to_string(seed) + " lost what they keep (homes" + failedIndices +
               "); run one with VANTRY_SENTINEL_HOME=<index>. The first:\n" + firstFailure;
    });
}

}  // namespace
}  // namespace sentinelHomePropertyTest
}  // namespace vantry
