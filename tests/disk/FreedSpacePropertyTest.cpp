#include "removal/DisposalFunnel.h"
#include "support/GenProperty.h"
#include "support/GenTrees.h"
#include "support/MountSandbox.h"
#include "support/SandboxMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantry {
namespace freedSpacePropertyTest {
namespace {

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
std::vector<std::string> takenWhole(const GeneratedTree& tree) {
    std::vector<std::string> taken;
    const auto points = tree.mountPoints();
    for (const auto& name : tree.chosen) {
        const bool holdsAMount =
            std::any_of(points.begin(), points.end(), [&](const std::string& point) { return isAtOrUnder(point, name); });
        const bool atADisksTop = std::find(points.begin(), points.end(), parentOf(name)) != points.end();
        if (!holdsAMount && !atADisksTop) taken.push_back(name);
    }
    return taken;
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

// Each chosen name goes through the funnel, one after another, for good;
// what the funnel credits, summed, is what the file systems' used space
// fell by: the blocks of the objects whose last name went, each once,
// whether a name went alone or inside a folder, and however many of an
// object's names went before.
TEST(FreedSpacePropertyTest, WhatTheFunnelCreditsIsWhatLeftTheDisk) {
    test::SandboxMachine machine;
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        auto ground = test::TreeGround::make(machine.home + "/ground", 64u << 20, "tree");
        if (!ground) return ground.error();
        // The live mount table, so the tree's own mounts are known as such.
        const Places places(machine.sources(""));
        const auto context = DisposalFunnel::Context::forPlaces(places);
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
    });
}

}  // namespace
}  // namespace freedSpacePropertyTest
}  // namespace vantry
