#include "apps/AppsServiceTestSupport.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vantry {
namespace privilegedRemovalsTest {
namespace {

using HoldBack = PrivilegedRemovalReport::HoldBack;
using Answer = std::optional<std::vector<PrivilegedRemovalResult>>;

// The removal of support files through the helper, over a helper the test
// plays: whether it is approved and enabled, which paths its screen lets
// through, and what it answers.
struct Helper {
    bool reachable = true;
    bool enabled = true;
    std::vector<std::string> outsideItsRoots;
    Answer answer;
};

struct Round {
    PrivilegedRemovalReport report;
    int screened = 0;
    std::vector<std::string> sent;
};

Round removeThroughHelper(const Helper& helper, const std::vector<std::string>& paths,
                          const std::map<std::string, std::int64_t>& sizes) {
    test::TempFolder temp;
    test::AppsServiceHarness harness(temp);
    harness.power.setHelperReachable(helper.reachable);
    Round round;
    harness.parts.helperEnabled = [&] { return helper.enabled; };
    harness.parts.helperScreen = [&](const std::vector<std::string>& asked, PrivilegedRemoval::Target target) {
        EXPECT_EQ(target, PrivilegedRemoval::Target::supportFile);
        ++round.screened;
        PrivilegedRemoval::Verdict verdict;
        for (const auto& path : asked) {
            const bool outside = std::ranges::find(helper.outsideItsRoots, path) != helper.outsideItsRoots.end();
            (outside ? verdict.refused : verdict.allowed).push_back(path);
        }
        return verdict;
    };
    harness.parts.removeAsPrivileged = [&](std::vector<std::string> asked, PrivilegedRemoval::Target,
                                           bool) -> QCoro::Task<Answer> {
        round.sent.insert(round.sent.end(), asked.begin(), asked.end());
        co_return helper.answer;
    };
    round.report = QCoro::waitFor(harness.service().removePrivilegedPaths(
        paths, PrivilegedRemoval::Target::supportFile, true, sizes));
    return round;
}

PrivilegedRemovalResult removed(const std::string& path) { return {path, true, std::nullopt, std::nullopt}; }
PrivilegedRemovalResult kept(const std::string& path) { return {path, false, "In use", std::nullopt}; }

TEST(PrivilegedRemovals, EachPathEndsRemovedOrHeldBackForItsOwnReason) {
    const std::string a = "/Library/Foo/a", b = "/Library/Foo/b", c = "/Library/Foo/c";
    const std::map<std::string, std::int64_t> sizes = {{a, 100}, {b, 200}};
    struct Case {
        const char* name;
        Helper helper;
        std::vector<std::string> paths;
        bool screened;
        std::vector<std::string> sent;
        std::set<std::string> removed;
        std::map<std::string, HoldBack> heldBack;
        std::int64_t freedBytes;
    };
    const std::vector<Case> cases = {
        {"nothing to remove asks nobody", {}, {"", ""}, false, {}, {}, {}, 0},
        {"a helper not approved holds everything back", {.reachable = false}, {a, b, c}, false, {}, {},
         {{a, HoldBack::helperOff}, {b, HoldBack::helperOff}, {c, HoldBack::helperOff}}, 0},
        {"a path outside the helper's roots is never sent", {.outsideItsRoots = {c}}, {c}, true, {}, {},
         {{c, HoldBack::outOfReach}}, 0},
        {"a helper switched off answers for nothing", {.enabled = false, .outsideItsRoots = {c}}, {a, c}, true, {},
         {}, {{a, HoldBack::noAnswer}, {c, HoldBack::outOfReach}}, 0},
        {"a helper that never answers", {.answer = std::nullopt}, {a, b}, true, {a, b}, {},
         {{a, HoldBack::noAnswer}, {b, HoldBack::noAnswer}}, 0},
        {"duplicates go once; an omitted path and a refusal are refused; a stranger in the answer is ignored",
         {.answer = Answer{{removed(a), kept(b), removed("/Library/Other")}}},
         {a, a, b, c, ""}, true, {a, b, c}, {a}, {{b, HoldBack::refused}, {c, HoldBack::refused}}, 100},
        {"a removed path no footprint sized frees nothing", {.answer = Answer{{removed(c)}}}, {c}, true, {c}, {c}, {},
         0},
    };
    for (const auto& test : cases) {
        const Round round = removeThroughHelper(test.helper, test.paths, sizes);
        EXPECT_EQ(round.screened > 0, test.screened) << test.name;
        auto sent = round.sent;
        std::ranges::sort(sent);
        EXPECT_EQ(sent, test.sent) << test.name;
        EXPECT_EQ(round.report.removed, test.removed) << test.name;
        EXPECT_EQ(round.report.heldBack, test.heldBack) << test.name;
        EXPECT_EQ(round.report.freedBytes, test.freedBytes) << test.name;
    }
}

}  // namespace
}  // namespace privilegedRemovalsTest
}  // namespace vantry
