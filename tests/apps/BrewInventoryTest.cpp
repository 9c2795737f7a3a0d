#include "apps/BrewInventory.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace brewInventoryTest {
namespace {

using test::FakeCommandRunner;

TEST(BrewInventoryTest, OutdatedFirstThenByNameWithBothListings) {
    FakeCommandRunner runner;
    test::answerLocate(runner, "brew", "/opt/homebrew/bin/brew");
    runner.answer("/opt/homebrew/bin/brew", {"outdated", "--json=v2"}, test::output(R"({
        "formulae": [
            {"name": "wget", "installed_versions": ["1.21"], "current_version": "1.24"},
            {"name": "shared", "current_formula_version": "2.0"},
            {"name": "bare"},
            {"nameless": true},
            {},
            "text"
        ],
        "casks": [{"name": "Zed", "current_version": "0.120"}]
    })"));
    runner.answer("/opt/homebrew/bin/brew", {"list", "--formula", "--versions"},
                  test::output("wget 1.21\nopenssl@3 3.1.4 3.2.0\n\nshared 1.0\nbare\nAlpha 2\n"));
    runner.answer("/opt/homebrew/bin/brew", {"list", "--cask", "--versions"}, test::output("Zed 0.110\nshared 9\n"));

    auto items = AppsScanner::listBrewItems(runner);
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"formula:bare", "formula:shared", "cask:shared", "formula:wget",
                                             "cask:Zed", "formula:Alpha", "formula:openssl@3"}));
    EXPECT_EQ(items[0].latest, "");  // outdated without a version
    EXPECT_EQ(items[0].version, "");
    EXPECT_TRUE(items[2].outdated);  // the cask shares the formula's entry
    EXPECT_EQ(items[2].latest, "2.0");
    EXPECT_TRUE(items[4].isCask);
    EXPECT_EQ(items[4].latest, "0.120");
    EXPECT_FALSE(items[6].outdated);
    EXPECT_EQ(items[6].version, "3.1.4 3.2.0");
    EXPECT_EQ(items[6].latest, "3.1.4 3.2.0");
}

TEST(BrewInventoryTest, WithoutBrewNothingRunsAndBadJsonMarksNothing) {
    FakeCommandRunner none;
    EXPECT_TRUE(AppsScanner::listBrewItems(none).empty());
    EXPECT_EQ(none.calls().size(), 1u);  // only the search-path check

    EXPECT_TRUE(AppsScanner::parseBrewOutdated("Error: not json").empty());
    EXPECT_TRUE(AppsScanner::parseBrewOutdated("[1, 2]").empty());
    auto item = AppsScanner::parseBrewLine("  tool\t 1.0 \t", false, {});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "tool\t");
    EXPECT_FALSE(AppsScanner::parseBrewLine("   ", true, {}));
}

}  // namespace
}  // namespace brewInventoryTest
}  // namespace vantry
