#include "files/EmptyingMemo.h"
#include "files/FinderPathPlanner.h"
#include "files/FinderPathSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace finderPathTest {
namespace {

using Steps = std::vector<std::string>;
using Widths = std::vector<double>;

TEST(FinderPathSteps, AncestorPathsFromTheRootOfTheItemsDisk) {
    const std::vector<std::string> disks{"/media/ann/USB", "/mnt", "/mnt/data", "/run/media/ann/Card", "/"};
    const struct {
        std::string path;
        Steps steps;
    } cases[] = {
        {"", {"/"}},
        {"/", {"/"}},
        {"//", {"/"}},
        {"/..", {"/"}},
        {"/Users/ann/Documents/a.txt",
         {"/", "/Users", "/Users/ann", "/Users/ann/Documents", "/Users/ann/Documents/a.txt"}},
        {"/Volumes", {"/", "/Volumes"}},
        {"/Volumes/Backup", {"/Volumes/Backup"}},
        {"/Volumes/Backup/x", {"/Volumes/Backup", "/Volumes/Backup/x"}},
        {"/Users/ann/../ann//Documents/./a.txt",
         {"/", "/Users", "/Users/ann", "/Users/ann/Documents", "/Users/ann/Documents/a.txt"}},
        {"/Users/ann/Documents/a.txt/",
         {"/", "/Users", "/Users/ann", "/Users/ann/Documents", "/Users/ann/Documents/a.txt"}},
        {"~/Documents", {"/", "/Users", "/Users/ann", "/Users/ann/Documents"}},
        {"~", {"/", "/Users", "/Users/ann"}},
        {"a/b", {"/", "/a", "/a/b"}},
        // Linux disks start at their mount point; the folders holding them are no step.
        {"/media/ann/USB/photos/x.jpg", {"/media/ann/USB", "/media/ann/USB/photos", "/media/ann/USB/photos/x.jpg"}},
        {"/media/ann/USB", {"/media/ann/USB"}},
        {"/media/ann", {"/", "/media", "/media/ann"}},
        {"/media/ann/USB2/x", {"/", "/media", "/media/ann", "/media/ann/USB2", "/media/ann/USB2/x"}},
        {"/run/media/ann/Card/DCIM", {"/run/media/ann/Card", "/run/media/ann/Card/DCIM"}},
        {"/mnt/data/x", {"/mnt/data", "/mnt/data/x"}},
        {"/mnt/other", {"/mnt", "/mnt/other"}},
        {"/media/ann/USB/../USB/x", {"/media/ann/USB", "/media/ann/USB/x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FinderPathSteps::ancestorPaths(c.path, "/Users/ann", disks), c.steps) << c.path;
    }
    // A tilde is expanded before disks are matched.
    EXPECT_EQ(FinderPathSteps::ancestorPaths("~/x", "/media/ann/USB/home", disks),
              (Steps{"/media/ann/USB", "/media/ann/USB/home", "/media/ann/USB/home/x"}));
}

TEST(FinderPathSteps, DisplayNamesAndTitleComponents) {
    const std::map<std::string, std::string> labels{{"/media/ann/USB", "BACKUP"}, {"/mnt/data", ""}};
    const struct {
        std::string path;
        std::string name;
    } names[] = {
        {"/", "Computer"},
        {"/media/ann/USB", "BACKUP"},
        {"/mnt/data", "data"},
        {"/Volumes/Backup", "Backup"},
        {"/home/ann/Report 2024.pdf", "Report 2024.pdf"},
        {"/home/ann/.profile", ".profile"},
    };
    for (const auto& c : names) EXPECT_EQ(FinderPathSteps::displayName(c.path, labels), c.name) << c.path;
    EXPECT_EQ(FinderPathSteps::displayName("/", {{"/", "Debian"}}), "Debian");

    const struct {
        std::string title;
        Steps components;
    } titles[] = {
        {"", {}}, {"a", {}}, {"/a/", {}}, {"a/b", {"a", "b"}}, {"/a//b/c/", {"a", "b", "c"}}, {"//", {}},
    };
    for (const auto& c : titles) EXPECT_EQ(FinderPathSteps::titleComponents(c.title), c.components) << c.title;
}

TEST(FinderPathPlanner, PlanWidthCountsIconsNamesCapsAndBoundaries) {
    const Widths widths{30, 40, 25};
    const struct {
        PathPlan plan;
        double width;
    } cases[] = {
        {{}, 0},
        {{{0}, {}, {}}, 16},
        {{{0}, {0}, {}}, 16 + 5 + 30},
        {{{0, 1}, {0, 1}, {}}, 18 + 16 + 5 + 30 + 16 + 5 + 40},
        {{{0, 1}, {1}, {{1, 20}}}, 18 + 16 + 16 + 5 + 20},
        {{{0, 1}, {1}, {{1, 50}}}, 18 + 16 + 16 + 5 + 40},  // a cap wider than the name changes nothing
        {{{0, 2}, {}, {{2, 10}}}, 18 + 16 + 16},              // a cap of an unnamed step costs nothing
        {{{0, 1, 2}, {0, 2}, {}}, 36 + 48 + 35 + 30},
    };
    for (const auto& c : cases) EXPECT_EQ(FinderPathPlanner::planWidth(c.plan, widths), c.width);
}

TEST(FinderPathPlanner, CollapsePlansLeaveOutTheStepsAfterTheFirst) {
    using Lists = std::vector<std::vector<int>>;
    const struct {
        int count, keepLast;
        Lists lists;
    } cases[] = {
        {6, 2, {{0, 2, 3, 4, 5}, {0, 3, 4, 5}, {0, 4, 5}}},
        {4, 2, {{0, 2, 3}}},
        {3, 2, {}},
        {0, 2, {}},
        {4, 0, {{0, 2, 3}, {0, 3}}},
        {3, 1, {{0, 2}}},
        {2, 1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FinderPathPlanner::collapsePlans(c.count, c.keepLast), c.lists) << c.count << "," << c.keepLast;
    }
}

TEST(FinderPathPlanner, FitNamesServesEarlierStepsFirstAndKeepsFloors) {
    const Widths widths{40, 40, 100, 100};
    const PathPlan bare{{0, 1, 2, 3}, {2, 3}, {{2, 7}, {3, 8}}};
    const struct {
        std::vector<int> order;
        double available;
        std::map<int, double> caps;
    } cases[] = {
        {{}, 10, {{2, 7}, {3, 8}}},          // no order: unchanged
        {{2, 3}, 1000, {}},                   // fits once the old caps go
        {{2, 3}, 250, {{2, 78}, {3, 44}}},    // the first takes what the second can spare beyond 44
        {{3, 2}, 250, {{3, 78}, {2, 44}}},
        {{2, 3}, 200, {{2, 44}, {3, 28}}},    // never less than min(budget, width, 44) for the earlier one
        {{2, 3}, 100, {{2, 0}, {3, 0}}},      // no budget at all
        {{2, 9, 3}, 250, {{2, 73}, {3, 44}}},  // a step outside the chain is skipped but still costs its gap
    };
    for (const auto& c : cases) {
        const PathPlan fitted = FinderPathPlanner::fitNames(bare, c.order, widths, c.available);
        EXPECT_EQ(fitted.indexes, bare.indexes);
        EXPECT_EQ(fitted.named, bare.named);
        EXPECT_EQ(fitted.caps, c.caps) << c.available;
    }
}

TEST(FinderPathPlanner, PlanHidesLeadingNamesNarrowsTheTailThenLeavesOutSteps) {
    const struct {
        const char* what;
        Widths widths;
        double available;
        PathPlan plan;
    } cases[] = {
        {"no steps", {}, 100, {}},
        {"all fit", {50, 50, 50}, 1000, {{0, 1, 2}, {0, 1, 2}, {}}},
        {"exactly fits", {50, 50, 50}, 36 + 3 * 71, {{0, 1, 2}, {0, 1, 2}, {}}},
        {"leading names hidden", {40, 40, 40, 40}, 250, {{0, 1, 2, 3}, {2, 3}, {}}},
        {"one leading name hidden", {40, 40, 40, 40}, 253, {{0, 1, 2, 3}, {1, 2, 3}, {}}},
        {"tail narrowed to its floor", {40, 40, 100, 100}, 250, {{0, 1, 2, 3}, {2, 3}, {{2, 78}, {3, 44}}}},
        // The full chain would narrow a 40-wide tail name: given up for the next candidate.
        {"40-wide tail kept whole", {40, 40, 40, 40}, 180, {{0, 2, 3}, {2, 3}, {}}},
        // The last candidate is taken whatever it narrows.
        {"last candidate narrows", {40, 40, 40, 40}, 150, {{0, 2, 3}, {2, 3}, {{3, 16}}}},
        {"six steps, little room", {60, 60, 60, 60, 60, 60}, 10, {{0, 4, 5}, {4, 5}, {{4, 0}, {5, 0}}}},
        {"a single step", {200}, 100, {{0}, {0}, {{0, 79}}}},
        {"two steps", {30, 200}, 100, {{0, 1}, {0, 1}, {{1, 10}}}},
        {"six steps, three left out", {60, 60, 60, 60, 60, 60}, 36 + 48 + 130, {{0, 4, 5}, {4, 5}, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FinderPathPlanner::plan(c.widths, 2, c.available), c.plan) << c.what;
    }
}

TEST(FinderPathPlanner, ExpandShowsAPointedHiddenNameOnlyWhenTheOthersCanGiveWay) {
    const struct {
        const char* what;
        Widths widths;
        double available;
        int pointed;
        PathPlan expected;
    } cases[] = {
        {"the name after it gives way", {50, 50, 50, 50, 50}, 320, 1, {{0, 1, 2, 3, 4}, {1, 3, 4}, {}}},
        {"fits without narrowing", {40, 40, 40, 40}, 253, 0, {{0, 1, 2, 3}, {0, 2, 3}, {}}},
        {"everyone narrowed to 44", {100, 40, 60, 60}, 265, 0, {{0, 1, 2, 3}, {0, 2, 3}, {{0, 44}, {2, 44}, {3, 44}}}},
        // The last kept name would drop below 44: nothing changes.
        {"refused", {100, 40, 60, 60}, 250, 0, {{0, 1, 2, 3}, {2, 3}, {}}},
        // A named step, even a narrowed one, changes nothing.
        {"named step", {40, 40, 100, 100}, 250, 2, {{0, 1, 2, 3}, {2, 3}, {{2, 78}, {3, 44}}}},
        {"step not shown", {60, 60, 60, 60, 60, 60}, 10, 2, {{0, 4, 5}, {4, 5}, {{4, 0}, {5, 0}}}},
    };
    for (const auto& c : cases) {
        const PathPlan base = FinderPathPlanner::plan(c.widths, 2, c.available);
        EXPECT_EQ(FinderPathPlanner::expand(c.pointed, base, c.widths, 2, c.available), c.expected) << c.what;
        EXPECT_EQ(FinderPathPlanner::layout(c.widths, c.available, c.pointed), c.expected) << c.what;
    }
    EXPECT_EQ(FinderPathPlanner::layout({40, 40, 40, 40}, 250, std::nullopt), (PathPlan{{0, 1, 2, 3}, {2, 3}, {}}));

    // Pointing never makes a plan that fitted overflow, nor squeezes a kept name.
    const Widths widths{70, 30, 120, 45, 90, 60};
    for (double available = 100; available <= 600; available += 7) {
        const PathPlan base = FinderPathPlanner::plan(widths, 2, available);
        if (FinderPathPlanner::planWidth(base, widths) > available) continue;
        for (int pointed = 0; pointed < 6; ++pointed) {
            const PathPlan shown = FinderPathPlanner::layout(widths, available, pointed);
            EXPECT_LE(FinderPathPlanner::planWidth(shown, widths), available) << available << " " << pointed;
            if (shown == base) continue;
            EXPECT_TRUE(shown.named.contains(pointed));
            for (auto [step, cap] : shown.caps) {
                EXPECT_GE(cap, std::min(widths[static_cast<std::size_t>(step)], 44.0)) << available << " " << pointed;
            }
        }
    }
}

TEST(EmptyingMemo, EmptiesWhenFullBeforeStoringANewEntry) {
    EmptyingMemo<std::string, int> memo(512);
    for (int index = 0; index < 512; ++index) memo.store("/p/" + std::to_string(index), index);
    EXPECT_EQ(memo.count(), 512u);
    memo.store("/p/7", 70);  // a key it holds is replaced, not a reason to empty
    EXPECT_EQ(memo.count(), 512u);
    EXPECT_EQ(memo.value("/p/7"), 70);
    memo.store("/new", 1);
    EXPECT_EQ(memo.count(), 1u);
    EXPECT_EQ(memo.value("/new"), 1);
    EXPECT_FALSE(memo.value("/p/0"));

    int computed = 0;
    EXPECT_EQ(memo.valueOr("/x", [&] { return ++computed; }), 1);
    EXPECT_EQ(memo.valueOr("/x", [&] { return ++computed; }), 1);
    EXPECT_EQ(computed, 1);
}

}  // namespace
}  // namespace finderPathTest
}  // namespace vantry
