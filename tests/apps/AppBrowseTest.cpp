#include "apps/AppBrowse.h"
#include "ui/BrowseProtocols.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace appBrowseTest {
namespace {

using namespace std::chrono_literals;

const Date kNow = Date{} + 24h * 20000;

InstalledApp app(std::string name, std::int64_t bytes = 0, std::optional<Date> lastUsed = std::nullopt,
                 std::optional<Date> installed = std::nullopt, std::optional<std::string> bundleID = std::nullopt,
                 std::string developer = "") {
    std::string id = "/apps/" + name + ".app";
    return InstalledApp(id, name, id, std::move(bundleID), "1", bytes, 0, {}, lastUsed, installed, false, false,
                        std::move(developer), false, std::nullopt);
}

std::vector<std::string> names(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> out;
    for (const auto& each : apps) out.push_back(each.name);
    return out;
}

TEST(AppScope, LargestKeepsTwentyFiveByTotalAndTiesInInputOrder) {
    struct Case {
        int count;
        std::size_t kept;
    };
    for (Case c : {Case{3, 3}, Case{25, 25}, Case{26, 25}}) {
        std::vector<InstalledApp> apps;
        for (int i = 0; i < c.count; ++i) apps.push_back(app("a" + std::to_string(i), (i + 1) * 10));
        auto largest = items(AppScope::largest, apps, kNow);
        ASSERT_EQ(largest.size(), c.kept) << c.count;
        EXPECT_EQ(largest.front().name, "a" + std::to_string(c.count - 1));
        // The smallest of 26 is the one left out.
        if (c.count == 26) {
            EXPECT_EQ(largest.back().name, "a1");
        }
    }
    auto big = app("Big", 5);
    big.assocBytes = 100;
    EXPECT_EQ(names(items(AppScope::largest, {app("First", 50), app("Second", 50), big}, kNow)),
              (std::vector<std::string>{"Big", "First", "Second"}));
}

TEST(AppScope, DateLimitsAreStrict) {
    struct Case {
        AppScope scope;
        std::chrono::seconds age;
        bool usedDate;  // the last-used date, else the install date
        bool kept;
    };
    const std::vector<Case> cases{
        {AppScope::recentlyOpened, 14 * 86400s, true, false},
        {AppScope::recentlyOpened, 14 * 86400s - 1s, true, true},
        {AppScope::recentlyInstalled, 30 * 86400s, false, false},
        {AppScope::recentlyInstalled, 30 * 86400s - 1s, false, true},
        {AppScope::unused, 90 * 86400s, true, false},
        {AppScope::unused, 90 * 86400s + 1s, true, true},
    };
    for (const Case& c : cases) {
        const Date when = kNow - c.age;
        auto one = c.usedDate ? app("X", 1, when) : app("X", 1, std::nullopt, when);
        EXPECT_EQ(items(c.scope, {one}, kNow).size(), c.kept ? 1u : 0u)
            << rawValue(c.scope) << " at " << c.age.count() << "s";
    }
}

TEST(AppScope, NeverUsedIsOnlyNeverOpenedAndDatedScopesOrderThemselves) {
    const auto never = app("Never");
    for (AppScope scope : {AppScope::recentlyOpened, AppScope::unused, AppScope::recentlyInstalled})
        EXPECT_TRUE(items(scope, {never}, kNow).empty()) << rawValue(scope);
    EXPECT_EQ(items(AppScope::neverOpened, {never}, kNow).size(), 1u);

    const std::vector<InstalledApp> apps{app("Old", 1, kNow - 200 * 86400s), app("Older", 1, kNow - 400 * 86400s),
                                         app("Recent", 1, kNow - 2 * 86400s), app("Newest", 1, kNow - 3600s)};
    EXPECT_EQ(names(items(AppScope::unused, apps, kNow)), (std::vector<std::string>{"Older", "Old"}));
    EXPECT_EQ(names(items(AppScope::recentlyOpened, apps, kNow)), (std::vector<std::string>{"Newest", "Recent"}));
}

// An app whose use nothing on this computer records is neither Never Opened
// nor Unused, and both scopes say how many they leave out.
TEST(AppScope, UnmeasuredAppsAreLeftOutOfNeverOpenedAndUnusedAndSaidSo) {
    auto unmeasured = [](std::string name) {
        InstalledApp made = app(std::move(name));
        made.lastUseMeasured = false;
        return made;
    };
    const std::vector<InstalledApp> apps{app("Never"), unmeasured("Htop"), unmeasured("Vim"),
                                         app("Old", 1, kNow - 200 * 86400s)};
    EXPECT_EQ(names(items(AppScope::neverOpened, apps, kNow)), (std::vector<std::string>{"Never"}));
    EXPECT_EQ(names(items(AppScope::unused, apps, kNow)), (std::vector<std::string>{"Old"}));
    const struct {
        AppScope scope;
        std::vector<InstalledApp> apps;
        std::optional<std::string> note;
    } cases[] = {
        {AppScope::neverOpened, apps,
         "2 apps left out: this computer keeps no record of when they were last opened"},
        {AppScope::unused, {apps[1]}, "1 app left out: this computer keeps no record of when it was last opened"},
        {AppScope::neverOpened, {apps[0], apps[3]}, std::nullopt},
        {AppScope::all, apps, std::nullopt},
        {AppScope::largest, apps, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(unmeasuredNote(c.scope, c.apps), c.note) << rawValue(c.scope);
}

TEST(AppScope, DuplicatesNeedTwoOfOneNonEmptyIdentifier) {
    const std::vector<InstalledApp> apps{app("A", 1, {}, {}, "org.x.A"), app("Empty", 1, {}, {}, ""),
                                         app("B", 1, {}, {}, "org.x.A"), app("Lone", 1, {}, {}, "org.x.L"),
                                         app("C", 1, {}, {}, "org.x.A"), app("Empty2", 1, {}, {}, "")};
    EXPECT_EQ(names(items(AppScope::duplicates, apps, kNow)), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(AppScope, CaptionsCarryTheirNumbers) {
    EXPECT_EQ(caption(AppScope::largest), "The 25 biggest, by total footprint");
    EXPECT_EQ(caption(AppScope::unused), "Not opened in over 3 months");
    EXPECT_EQ(*sortLockReason(AppScope::unused), "Unused is always not opened in over 3 months");
    EXPECT_FALSE(sortLockReason(AppScope::all));
    EXPECT_FALSE(enumFromRaw<AppScope>("Largest"));
}

TEST(AppSort, DirectionsAndTies) {
    const std::vector<InstalledApp> apps{app("beta", 10, kNow - 1h), app("Alpha", 10), app("gamma", 30),
                                         app("delta", 10, kNow - 1h)};
    struct Case {
        AppSort sort;
        bool ascending;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases{
        {AppSort::name, true, {"Alpha", "beta", "delta", "gamma"}},
        {AppSort::name, false, {"gamma", "delta", "beta", "Alpha"}},
        {AppSort::size, false, {"gamma", "Alpha", "beta", "delta"}},
        // Smallest first, equal sizes Z to A.
        {AppSort::size, true, {"delta", "beta", "Alpha", "gamma"}},
        // Never used last (by name), and first in Z-to-A order when ascending.
        {AppSort::lastUsed, false, {"beta", "delta", "Alpha", "gamma"}},
        {AppSort::lastUsed, true, {"gamma", "Alpha", "delta", "beta"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(sortApps(apps, c.sort, c.ascending)), c.order) << rawValue(c.sort) << c.ascending;
}

TEST(AppSort, ChoosingAnotherOrderTakesItsDefaultDirection) {
    EXPECT_EQ(chooseSort(AppSort::name, true, AppSort::size), (SortChoice<AppSort>{AppSort::size, false}));
    EXPECT_EQ(chooseSort(AppSort::size, false, AppSort::name), (SortChoice<AppSort>{AppSort::name, true}));
    EXPECT_EQ(chooseSort(AppSort::size, true, AppSort::size), (SortChoice<AppSort>{AppSort::size, true}));
}

TEST(AppSearch, MatchesIdentifierAndDeveloperTrimmedAndInAnyCase) {
    const std::vector<InstalledApp> apps{app("Calculator", 1, {}, {}, "org.gnome.Calculator", "The GNOME Project"),
                                         app("Editor", 1, {}, {}, "org.kde.kate", "KDE")};
    EXPECT_EQ(names(searchApps(apps, "  GNOME.calc \t")), (std::vector<std::string>{"Calculator"}));
    EXPECT_EQ(names(searchApps(apps, "kde")), (std::vector<std::string>{"Editor"}));
    EXPECT_EQ(searchApps(apps, "   ").size(), 2u);
    EXPECT_TRUE(searchApps(apps, "nothing").empty());
}

TEST(AppBrowse, ScopesWithTheirOwnOrderIgnoreTheSort) {
    const std::vector<InstalledApp> apps{app("Small", 1), app("Big", 99), app("Mid", 50)};
    EXPECT_EQ(names(filteredApps(apps, AppScope::largest, "", AppSort::name, true, kNow)),
              (std::vector<std::string>{"Big", "Mid", "Small"}));
    EXPECT_EQ(names(filteredApps(apps, AppScope::all, "", AppSort::name, true, kNow)),
              (std::vector<std::string>{"Big", "Mid", "Small"}));
    EXPECT_EQ(names(filteredApps(apps, AppScope::all, "", AppSort::size, true, kNow)),
              (std::vector<std::string>{"Small", "Mid", "Big"}));
}

TEST(AppBrowse, PinnedOrderHoldsPlacesAndAppendsNewcomers) {
    const std::vector<InstalledApp> apps{app("A"), app("B"), app("C"), app("D")};
    const std::vector<std::string> pins{"/apps/C.app", "/apps/gone.app", "/apps/A.app", "/apps/C.app"};
    EXPECT_EQ(names(applyPinnedOrder(apps, pins)), (std::vector<std::string>{"C", "A", "B", "D"}));
    EXPECT_EQ(names(applyPinnedOrder(apps, {})), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(AppBrowse, NoMatchMessages) {
    EXPECT_EQ(noMatchMessage(AppScope::all, " zz "), "No apps match \u201C zz \u201D.");
    EXPECT_EQ(noMatchMessage(AppScope::largest, "zz"), "No apps match \u201Czz\u201D in Largest.");
    EXPECT_EQ(noMatchMessage(AppScope::broken, "  "),
              "Nothing in Broken Installs. Missing the executable their own bundle declares.");
}

TEST(AppBrowse, SubtitleCountsDecimalGigabytes) {
    auto one = app("One", 1'073'741'824);
    auto other = app("Other", 1'000'000'000);
    EXPECT_EQ(installedSubtitle({one}), "1 app installed \u00B7 1.07 GB");
    EXPECT_EQ(installedSubtitle({one, other}), "2 apps installed \u00B7 2.07 GB");
}

}  // namespace
}  // namespace appBrowseTest
}  // namespace vantry
