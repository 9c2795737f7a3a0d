#include "disk/DiskRemover.h"
#include "model/AuditLog.h"
#include "removal/DisposalFunnel.h"
#include "support/EntryExists.h"
#include "support/FileContents.h"
#include "support/GenProperty.h"
#include "support/GenTrees.h"
#include "support/MountSandbox.h"
#include "support/SandboxMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vantry {
namespace freedSpacePropertyTest {
namespace {

namespace fs = std::filesystem;
using test::GeneratedTree;

bool isAtOrUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The chosen names a removal can take whole. A mount point, a folder holding
// one and a name lying directly at a mounted disk's top stay where they are:
// the funnel stops at another file system and keeps a disk's top level as
// the disk's structure, and those are rules of their own.
std::vector<std::string> takenWhole(const std::vector<std::string>& points, const std::vector<std::string>& chosen) {
    std::vector<std::string> taken;
    for (const auto& name : chosen) {
        const bool holdsAMount =
            std::any_of(points.begin(), points.end(), [&](const std::string& point) { return isAtOrUnder(point, name); });
        const bool atADisksTop = std::find(points.begin(), points.end(), parentOf(name)) != points.end();
        if (!holdsAMount && !atADisksTop) taken.push_back(name);
    }
    return taken;
}

std::vector<std::string> takenWhole(const GeneratedTree& tree) {
    return takenWhole(tree.mountPoints(), tree.chosen);
}

// How the funnel answered, for a failure's log.
std::string said(const DisposalFunnel::Disposal& disposal) {
    if (disposal.goneForGood()) return "gone for good";
    if (const auto* refusal = disposal.refusal()) return "refused: " + std::string(DisposalFunnel::name(refusal->refusal));
    if (const auto* failure = disposal.failure()) return "failed: " + failure->error.userMessage();
    return disposal.inTrash() ? "in the Trash" : "already gone";
}

// The used space of the tree's file systems, the top's and each mounted one's.
std::int64_t usedByTree(const GeneratedTree& tree, const std::string& top) {
    std::int64_t used = test::usedBytes(top).value_or(-1'000'000'000);
    for (const auto& point : tree.mountPoints()) used += test::usedBytes(top + "/" + point).value_or(-1'000'000'000);
    return used;
}

// What each property stands on, in its sandbox: trees made one after
// another on a private tmpfs below a home of its own, judged with the live
// mount table, so the trees' own mounts are known as such.
struct Ground {
    test::TreeGround* trees;
    const Places& places;
    const DisposalFunnel::Context& context;
};

std::function<std::string()> onGround(const test::SandboxMachine& machine,
                                      std::function<std::string(const Ground&)> body) {
    return [&machine, body = std::move(body)]() -> std::string {
        auto trees = test::TreeGround::make(machine.home + "/ground", 64u << 20, "tree");
        if (!trees) return trees.error();
        const Places places(machine.sources(""));
        const auto context = DisposalFunnel::Context::forPlaces(places);
        return body(Ground{&*trees, places, context});
    };
}

// Each chosen name goes through the funnel, one after another, for good;
// what the funnel credits, summed, is what the file systems' used space
// fell by: the blocks of the objects whose last name went, each once,
// whether a name went alone or inside a folder, and however many of an
// object's names went before.
TEST(FreedSpacePropertyTest, WhatTheFunnelCreditsIsWhatLeftTheDisk) {
    test::SandboxMachine machine;
    VANTRY_IN_PRIVATE_MOUNTS(onGround(machine, [&](const Ground& on) -> std::string {
        test::TreeGround* ground = on.trees;
        const auto& context = on.context;
        auto run = test::runProperty("freed is what left the disk", [&] {
            const auto tree = *test::genTree();
            RC_ASSERT(ground->materialise(tree).has_value());
            const auto taken = takenWhole(tree);
            const std::int64_t before = usedByTree(tree, ground->top());
            std::int64_t credited = 0;
            for (const auto& name : taken) {
                DisposalFunnel::Request request;
                request.path = ground->top() + "/" + name;
                request.lane = CleanDisposal::permanent;
                const auto disposal = DisposalFunnel::dispose(request, context);
                RC_LOG() << "\"" << name << "\" credited " << disposal.creditedBytes() << " (" << said(disposal) << ")\n";
                RC_ASSERT(disposal.goneForGood());
                RC_ASSERT(disposal.basis == DisposalFunnel::ByteBasis::measured);
                credited += disposal.creditedBytes();
            }
            const std::int64_t after = usedByTree(tree, ground->top());
            RC_LOG() << "used before " << before << ", after " << after << "\n";
            RC_ASSERT(credited == before - after);
            RC_ASSERT(credited == tree.bytesFreedIfRemoved(taken));
        });
        if (run.cases < test::kPropertyCases) return "ran " + std::to_string(run.cases) + " cases";
        return run.report;
    }));
}

// What a reclaim of `chosen` takes, by the model: what `takenWhole` takes,
// and of a folder that holds a mount (`points`: the tree's and the bind's),
// everything in it that neither holds a mount nor lies on one.
std::vector<std::string> goingByReclaim(const GeneratedTree& tree, const std::vector<std::string>& points,
                                        const std::vector<std::string>& chosen) {
    auto going = takenWhole(points, chosen);
    auto onOrHolding = [&](const std::string& name) {
        return std::any_of(points.begin(), points.end(), [&](const std::string& point) {
            return isAtOrUnder(point, name) || isAtOrUnder(name, point);
        });
    };
    for (const auto& kept : chosen) {
        if (std::find(going.begin(), going.end(), kept) != going.end()) continue;
        if (std::find(points.begin(), points.end(), parentOf(kept)) != points.end()) continue;  // a disk's structure
        for (const auto& name : tree.names()) {
            if (name != kept && isAtOrUnder(name, kept) && !onOrHolding(name)) going.push_back(name);
        }
    }
    return going;
}

// A reclaim of generated trees, some chosen folders holding a mount: the
// tree's own disks, and a folder of the same disk bound inside (the same
// device on both sides, so only the mount table tells it apart). What the
// reclaim calls freed is what the file systems' used space fell by and what
// the model says left, never what the kept mounts show, which stays as it was.
TEST(FreedSpacePropertyTest, AReclaimCreditsWhatLeftBesideAKeptMountAndNotTheMount) {
    test::SandboxMachine machine;
    VANTRY_IN_PRIVATE_MOUNTS(onGround(machine, [&](const Ground& on) -> std::string {
        test::TreeGround* ground = on.trees;
        const auto& context = on.context;
        const auto guard = DeletionGuard::Lists::build(on.places);
        AuditLog audit(machine.folder / "audit.jsonl");
        const std::string papers = ground->folder() + "/papers";
        int keptAndCredited = 0;
        auto run = test::runProperty("a reclaim credits what left beside a kept mount", [&] {
            const auto tree = *test::genTree();
            RC_ASSERT(ground->materialise(tree).has_value());
            auto points = tree.mountPoints();
            // Somewhere in a chosen folder on the top's own disk, the user's
            // papers, kept on that disk outside the tree, bound in.
            std::vector<std::string> bindable;
            for (const auto& folder : tree.folders) {
                const bool inChosen = std::any_of(tree.chosen.begin(), tree.chosen.end(), [&](const std::string& name) {
                    return isAtOrUnder(folder.path, name);
                });
                if (inChosen && tree.fileSystemOf(folder.path).empty() && !folder.mountPoint) {
                    bindable.push_back(folder.path);
                }
            }
            std::string bound;
            if (!bindable.empty() && *rc::gen::inRange(0, 4) != 0) {
                bound = *rc::gen::elementOf(bindable) + "/vantry-bound";
                const auto names = tree.names();
                RC_PRE(std::find(names.begin(), names.end(), bound) == names.end());
                RC_ASSERT(fs::create_directory(papers));
                std::ofstream(papers + "/draft.txt") << std::string(*rc::gen::inRange(1, 3 * 4096), 'p');
                RC_ASSERT(fs::create_directory(ground->top() + "/" + bound));
                RC_ASSERT(test::bindMount(papers, ground->top() + "/" + bound));
                points.push_back(bound);
            }
            const std::string draftBefore = bound.empty() ? std::string() : test::contentsOf(papers + "/draft.txt");
            std::vector<std::string> paths;
            for (const auto& name : tree.chosen) paths.push_back(ground->top() + "/" + name);
            const std::int64_t before = usedByTree(tree, ground->top());
            const auto outcome = DiskRemover::reclaim(paths, "generated", audit, true, {ground->top()}, context, guard);
            const std::int64_t after = usedByTree(tree, ground->top());
            const auto credited = static_cast<std::int64_t>(std::llround(outcome.sizeGB * 1e9));
            // What the guard refused (a mount point, which no removal takes) stays whole.
            std::vector<std::string> allowed;
            for (const auto& name : tree.chosen) {
                const std::string full = ground->top() + "/" + name;
                const std::string shown = "~" + full.substr(machine.home.size());  // as the guard names it
                const bool refused = std::any_of(outcome.refused.begin(), outcome.refused.end(), [&](const auto& refusal) {
                    return refusal.path == full || refusal.path == shown;
                });
                if (!refused) allowed.push_back(name);
            }
            const std::int64_t modelled = tree.bytesFreedIfRemoved(goingByReclaim(tree, points, allowed));
            RC_LOG() << "bound at \"" << bound << "\"; credited " << credited << ", used before " << before
                     << ", after " << after << ", the model " << modelled << "\n";
            RC_ASSERT(credited == before - after);
            RC_ASSERT(credited == modelled);
            if (!bound.empty()) {
                RC_ASSERT(test::exists(ground->top() + "/" + bound + "/draft.txt"));
                RC_ASSERT(test::contentsOf(papers + "/draft.txt") == draftBefore);
            }
            for (const auto& name : allowed) {
                const bool holds = std::any_of(points.begin(), points.end(),
                                               [&](const std::string& point) { return isAtOrUnder(point, name); });
                if (!holds) continue;
                // It stays for its mount, said among what did not go.
                RC_ASSERT(test::exists(ground->top() + "/" + name));
                const auto& failed = outcome.failedPaths;
                RC_ASSERT(std::find(failed.begin(), failed.end(), ground->top() + "/" + name) != failed.end());
            }
            if (credited > tree.bytesFreedIfRemoved(takenWhole(points, allowed))) ++keptAndCredited;
        });
        if (run.cases < test::kPropertyCases) return "ran " + std::to_string(run.cases) + " cases";
        if (run.passed && keptAndCredited == 0) return "no case credited a folder kept for its mount";
        return run.report;
    }));
}

}  // namespace
}  // namespace freedSpacePropertyTest
}  // namespace vantry
