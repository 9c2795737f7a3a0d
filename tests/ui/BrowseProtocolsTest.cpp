#include "ui/BrowseScopeCount.h"
#include "ui/BrowseProtocols.h"
#include "ui/CollectionLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace browseProtocolsTest {
namespace {

struct Fruit {
    std::string name;
    int grams = 0;
    Date picked;
};

enum class FruitScope { all, heavy, recent };
enum class FruitSort { name, weight };
// A scope that offers its test of one item: counted without a list.
enum class FruitShelf { any, light, fresh };

}  // namespace
}  // namespace browseProtocolsTest

template <>
struct RawNames<browseProtocolsTest::FruitScope> {
    static constexpr std::array names{"all", "heavy", "recent"};
};
template <>
struct RawNames<browseProtocolsTest::FruitShelf> {
    static constexpr std::array names{"any", "light", "fresh"};
};
template <>
struct RawNames<browseProtocolsTest::FruitSort> {
    static constexpr std::array names{"name", "weight"};
};

namespace browseProtocolsTest {
namespace {

std::string title(FruitScope scope) { return std::string(rawValue(scope)); }
std::string symbolName(FruitScope) { return "leaf"; }
std::string caption(FruitScope) { return "Fruit"; }
std::vector<Fruit> items(FruitScope scope, const std::vector<Fruit>& all, Date now) {
    std::vector<Fruit> kept;
    for (const Fruit& fruit : all) {
        if (scope == FruitScope::all || (scope == FruitScope::heavy && fruit.grams > 100) ||
            (scope == FruitScope::recent && now - fruit.picked < std::chrono::hours(24))) {
            kept.push_back(fruit);
        }
    }
    return kept;
}

std::string title(FruitShelf shelf) { return std::string(rawValue(shelf)); }
std::string symbolName(FruitShelf) { return "basket"; }
std::string caption(FruitShelf) { return "Shelf"; }
bool admits(FruitShelf shelf, const Fruit& fruit, Date now) {
    switch (shelf) {
        case FruitShelf::any: return true;
        case FruitShelf::light: return fruit.grams <= 100;
        case FruitShelf::fresh: return now - fruit.picked < std::chrono::hours(24);
    }
    return false;
}
std::vector<Fruit> items(FruitShelf shelf, const std::vector<Fruit>& all, Date now) {
    std::vector<Fruit> kept;
    for (const Fruit& fruit : all) {
        if (admits(shelf, fruit, now)) kept.push_back(fruit);
    }
    return kept;
}

std::string title(FruitSort sort) { return std::string(rawValue(sort)); }
std::string symbolName(FruitSort) { return "textformat"; }
bool defaultAscending(FruitSort sort) { return sort == FruitSort::name; }

static_assert(BrowseScope<FruitScope, Fruit>);
static_assert(BrowseScope<FruitShelf, Fruit>);
static_assert(BrowseSort<FruitSort>);
static_assert(!BrowseSort<FruitScope>);

TEST(BrowseProtocols, ScopeCountIsTheNumberOfItemsTheScopeKeepsAtThatDate) {
    const Date now = Date(std::chrono::sys_days(std::chrono::year(2024) / 5 / 2));
    const std::vector<Fruit> all{{"fig", 50, now - std::chrono::hours(2)},
                                 {"melon", 900, now - std::chrono::hours(72)},
                                 {"plum", 60, now - std::chrono::hours(30)}};
    EXPECT_EQ(count(FruitScope::all, all, now), 3);
    EXPECT_EQ(count(FruitScope::heavy, all, now), 1);
    EXPECT_EQ(count(FruitScope::recent, all, now), 1);
    EXPECT_EQ(count(FruitScope::recent, all, now + std::chrono::hours(48)), 0);
    EXPECT_EQ(count(FruitScope::all, std::vector<Fruit>{}, now), 0);
}

TEST(BrowseProtocols, AScopeThatAdmitsItemsOneByOneCountsWhatItsItemsKeep) {
    const Date now = Date(std::chrono::sys_days(std::chrono::year(2024) / 5 / 2));
    const std::vector<Fruit> all{{"fig", 50, now - std::chrono::hours(2)},
                                 {"melon", 900, now - std::chrono::hours(72)},
                                 {"plum", 60, now - std::chrono::hours(30)},
                                 {"pear", 101, now - std::chrono::hours(1)}};
    struct Case {
        FruitShelf shelf;
        std::vector<Fruit> fruit;
        Date at;
        int expected;
    };
    const Case cases[] = {
        {FruitShelf::any, all, now, 4},
        {FruitShelf::light, all, now, 2},
        {FruitShelf::fresh, all, now, 2},
        {FruitShelf::fresh, all, now + std::chrono::hours(48), 0},
        {FruitShelf::light, {}, now, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count(c.shelf, c.fruit, c.at), c.expected) << rawValue(c.shelf);
        EXPECT_EQ(count(c.shelf, c.fruit, c.at), static_cast<int>(items(c.shelf, c.fruit, c.at).size()))
            << rawValue(c.shelf);
    }
}

TEST(BrowseProtocols, ChoosingAnotherOrderTakesItsDefaultDirectionTheSameOneKeepsIt) {
    using Choice = SortChoice<FruitSort>;
    EXPECT_EQ(chooseSort(FruitSort::name, true, FruitSort::weight), (Choice{FruitSort::weight, false}));
    EXPECT_EQ(chooseSort(FruitSort::weight, false, FruitSort::name), (Choice{FruitSort::name, true}));
    EXPECT_EQ(chooseSort(FruitSort::weight, true, FruitSort::weight), (Choice{FruitSort::weight, true}));
    EXPECT_EQ(chooseSort(FruitSort::name, false, FruitSort::name), (Choice{FruitSort::name, false}));
}

TEST(CollectionLayout, RawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(enumFromRaw<CollectionLayout>("grid"), CollectionLayout::grid);
    EXPECT_EQ(enumFromRaw<CollectionLayout>("list"), CollectionLayout::list);
    for (const char* text : {"Grid", "LIST", "grid ", "", "lists"}) {
        EXPECT_FALSE(enumFromRaw<CollectionLayout>(text)) << text;
    }
    const auto cases = allCases<CollectionLayout>();
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0], CollectionLayout::grid);
    EXPECT_EQ(segmentSymbol(CollectionLayout::grid), "square.grid.2x2");
    EXPECT_EQ(segmentSymbol(CollectionLayout::list), "list.bullet");
    EXPECT_EQ(accessibilityLabel(CollectionLayout::list), "List");
}

}  // namespace
}  // namespace browseProtocolsTest
}  // namespace vantry
