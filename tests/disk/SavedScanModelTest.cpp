/*
 * Checks the in-memory rules of saved scans, from the enum vocabularies up to whole scans. The
 * first tests fix the order, raw text and labels of the enums. The later ones build on them: a
 * value is fitted to an attribute and comparator, a rule is repaired until both suit its
 * attribute, and a scan is compared, adjusted or judged savable through its rules. The tests share
 * no state, but they repeat some expected defaults, so changing the default for size, for
 * instance, breaks several of them.
 */
#include "disk/Criterion.h"
#include "disk/Scan.h"
#include "disk/ScanAttribute.h"
#include "disk/ScanComparator.h"
#include "disk/ScanMatch.h"
#include "disk/ScanOrigin.h"
#include "disk/ScanValue.h"

#include "disk/ScanPoolFixture.h"

#include <gtest/gtest.h>

#include <ranges>
#include <vector>

namespace vantry {
namespace savedScanModelTest {
namespace {

using test::rule;
using test::scanOf;
using enum ScanAttribute;
using enum ScanComparator;

// Rows must stand in the enum's own order, because the loop pairs them with allCases by index. The
// order inside each comparator list counts too: its first entry is what the repair test below gets
// in place of an unfit comparator, over for size and holds for copyInICloud.
TEST(SavedScanModelTest, AttributeTable) {
    struct Row {
        ScanAttribute attribute;
        const char* raw;
        const char* label;
        std::vector<ScanComparator> comparators;
        ScanValue defaultValue;
    };
    const std::vector<Row> table{
        {size, "size", "Size", {over, under}, ScanValue::bytes(500'000'000)},
        {lastOpened, "lastOpened", "Last opened", {before, after, never, ever}, ScanValue::age(63'072'000)},
        {timesOpened, "timesOpened", "Times opened", {under, over}, ScanValue::count(3)},
        {kind, "kind", "Kind", {matches, doesNotMatch}, ScanValue::kind("")},
        {name, "name", "Name", {contains, doesNotContain}, ScanValue::text("")},
        {whereItLives, "whereItLives", "Where it lives", {matches, doesNotMatch},
         ScanValue::place(DiskCategoryID::downloads)},
        {alreadyUsedToInstall, "alreadyUsedToInstall", "Already used to install something", {holds, doesNotHold},
         ScanValue::nothing()},
        {copyInICloud, "copyInICloud", "Also in the cloud", {holds, doesNotHold}, ScanValue::nothing()},
    };
    // A new attribute without a row stops the test here. The assertion also keeps the indexing
    // below within both lists.
    ASSERT_EQ(allCases<ScanAttribute>().size(), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        const Row& row = table[index];
        EXPECT_EQ(allCases<ScanAttribute>()[index], row.attribute);
        EXPECT_EQ(rawValue(row.attribute), row.raw);
        EXPECT_EQ(label(row.attribute), row.label);
        auto allowed = comparators(row.attribute);
        // Copied into a vector so that both sides have one type; the comparison covers order as
        // well as content.
        EXPECT_EQ(std::vector<ScanComparator>(allowed.begin(), allowed.end()), row.comparators) << row.raw;
        EXPECT_EQ(defaultValue(row.attribute), row.defaultValue) << row.raw;
        // Ties two separate answers together: a default of another case than the expected one
        // would itself be unfit for its attribute.
        EXPECT_EQ(defaultValue(row.attribute).valueCase(), expectedCase(row.attribute)) << row.raw;
    }
}

// The takesValue column matters beyond this table: a rule whose comparator takes no value is
// fitted to nothing, is passed over when a scan is adjusted, and has its value ignored by the save
// check.
TEST(SavedScanModelTest, ComparatorTableAndOtherVocabularies) {
    struct Row {
        ScanComparator comparator;
        const char* raw;
        const char* label;
        bool takesValue;
    };
    const std::vector<Row> table{
        {over, "over", "is over", true},
        {under, "under", "is under", true},
        {before, "before", "is before", true},
        {after, "after", "is after", true},
        {ever, "ever", "at some point", false},
        {never, "never", "never", false},
        {matches, "matches", "is", true},
        {doesNotMatch, "doesNotMatch", "is not", true},
        {contains, "contains", "contains", true},
        {doesNotContain, "doesNotContain", "does not contain", true},
        {holds, "holds", "yes", false},
        {doesNotHold, "doesNotHold", "no", false},
    };
    ASSERT_EQ(allCases<ScanComparator>().size(), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        const Row& row = table[index];
        EXPECT_EQ(allCases<ScanComparator>()[index], row.comparator);
        EXPECT_EQ(rawValue(row.comparator), row.raw);
        EXPECT_EQ(label(row.comparator), row.label);
        EXPECT_EQ(takesValue(row.comparator), row.takesValue) << row.raw;
    }
    EXPECT_EQ(allCases<ScanMatch>().size(), 2u);
    EXPECT_EQ(label(ScanMatch::all), "all");
    EXPECT_EQ(label(ScanMatch::any), "any");
    EXPECT_EQ(rawValue(ScanMatch::any), "any");
    EXPECT_EQ(allCases<ScanOrigin>().size(), 3u);
    EXPECT_EQ(rawValue(ScanOrigin::builtIn), "builtIn");
    // Lookup is case-sensitive, and an unknown word gives an empty optional: the stored form is
    // "user", so "User" finds nothing.
    EXPECT_EQ(enumFromRaw<ScanOrigin>("User"), std::nullopt);
}

// The first flag adds lastOpened and timesOpened, the second adds kind. Additions take their place
// in the enum's order and are not appended, so kind comes before name.
TEST(SavedScanModelTest, AvailableAttributesFollowWhatIsKnown) {
    // No cloud drive keeps a copy here: that attribute is never offered.
    EXPECT_EQ(availableAttributes(false, false), (std::vector{size, name, whereItLives, alreadyUsedToInstall}));
    EXPECT_EQ(availableAttributes(true, false),
              (std::vector{size, lastOpened, timesOpened, name, whereItLives, alreadyUsedToInstall}));
    EXPECT_EQ(availableAttributes(false, true), (std::vector{size, kind, name, whereItLives, alreadyUsedToInstall}));
    // Four attributes that are always offered, two from the first flag and one from the second
    // make seven of the eight.
    EXPECT_EQ(availableAttributes(true, true).size(), 7u);
}

// Fitting has three outcomes. A comparator that takes no value gives nothing, a value of the
// attribute's own case is kept, and a value of another case is replaced by the attribute's
// default. Numbers are never carried across cases: age 31'536'000 fitted to size becomes bytes
// 500'000'000, not bytes 31'536'000.
TEST(SavedScanModelTest, FittingAValueToARule) {
    struct Case {
        ScanValue given;
        ScanAttribute attribute;
        ScanComparator comparator;
        ScanValue fitted;
    };
    // The comparator outranks the value's case: age(10) is the right case for lastOpened, yet
    // never still turns it into nothing. Kind and text both hold strings, but "public.image" is
    // not carried over into a name rule, which gets its own empty default.
    const std::vector<Case> cases{
        {ScanValue::age(31'536'000), size, over, ScanValue::bytes(500'000'000)},
        {ScanValue::bytes(7), size, under, ScanValue::bytes(7)},
        {ScanValue::age(10), lastOpened, never, ScanValue::nothing()},
        {ScanValue::bytes(10), lastOpened, ever, ScanValue::nothing()},
        {ScanValue::age(10), lastOpened, before, ScanValue::age(10)},
        {ScanValue::text(""), name, contains, ScanValue::text("")},
        {ScanValue::kind("public.image"), name, contains, ScanValue::text("")},
        {ScanValue::text("x"), copyInICloud, holds, ScanValue::nothing()},
        {ScanValue::count(2), whereItLives, matches, ScanValue::place(DiskCategoryID::downloads)},
        {ScanValue::nothing(), timesOpened, under, ScanValue::count(3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.given.fitted(c.attribute, c.comparator), c.fitted)
            << rawValue(c.attribute) << " " << rawValue(c.comparator);
    }
}

// The comparator is settled first because it decides whether a value is wanted at all. For size,
// before and count(3), before is not allowed and becomes over; over takes a value, count is not
// the bytes case, and so the default of 500'000'000 bytes comes in.
TEST(SavedScanModelTest, ReadingARuleRepairsComparatorThenValue) {
    const UUID id = UUID::random();
    auto read = Criterion::repaired(id, size, before, ScanValue::count(3));
    EXPECT_EQ(read.id, id);
    EXPECT_EQ(read.comparator, over);
    EXPECT_EQ(read.value, ScanValue::bytes(500'000'000));

    read = Criterion::repaired(id, copyInICloud, over, ScanValue::bytes(10));
    EXPECT_EQ(read.comparator, holds);
    EXPECT_EQ(read.value, ScanValue::nothing());

    // Here the comparator is allowed and stays, so only the value changes.
    read = Criterion::repaired(id, lastOpened, never, ScanValue::bytes(10));
    EXPECT_EQ(read.comparator, never);
    EXPECT_EQ(read.value, ScanValue::nothing());

    read = Criterion::repaired(id, timesOpened, over, ScanValue::count(9));
    EXPECT_EQ(read.comparator, over) << "an allowed comparator stays";
    EXPECT_EQ(read.value, ScanValue::count(9));
}

// Rule ids are left out of equality, so they must be left out of the hash too; otherwise equal
// rules could land in different buckets of an unordered container.
TEST(SavedScanModelTest, EqualityIgnoresRuleIdsAndHashesAlike) {
    auto a = rule(size, over, ScanValue::bytes(5));
    auto b = rule(size, over, ScanValue::bytes(5));
    // Without different ids the equality below would say nothing about ids being ignored.
    ASSERT_NE(a.id, b.id);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Criterion>{}(a), std::hash<Criterion>{}(b));
    EXPECT_NE(a, rule(size, under, ScanValue::bytes(5)));

    Scan first = scanOf({a});
    // Starting from a copy leaves the rule's id as the only difference between the two scans.
    Scan second = first;
    second.criteria = {b};
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<Scan>{}(first), std::hash<Scan>{}(second));
    second.origin = ScanOrigin::suggested;
    EXPECT_NE(first, second);

    // The two zeros compare equal but differ in their sign bit, so a hash taken over the raw bits
    // would separate equal values.
    EXPECT_EQ(ScanValue::age(0.0), ScanValue::age(-0.0));
    EXPECT_EQ(std::hash<ScanValue>{}(ScanValue::age(0.0)), std::hash<ScanValue>{}(ScanValue::age(-0.0)));
    EXPECT_NE(ScanValue::kind("a"), ScanValue::text("a")) << "equal only within one case";
    EXPECT_NE(ScanValue::bytes(3), ScanValue::count(3));
    EXPECT_EQ(ScanValue::nothing(), ScanValue::nothing());
}

// The target is the first rule whose comparator takes a value. The new value is fitted to that
// rule's attribute before it is stored, so a value of the wrong case resets the rule to its
// default.
TEST(SavedScanModelTest, AdjustingSetsTheFirstRuleThatTakesAValue) {
    // With no such rule the pointer is null, which callers must check, and adjusting returns an
    // equal scan.
    auto installers = scanOf({rule(alreadyUsedToInstall, holds)});
    EXPECT_EQ(installers.adjustableCriterion(), nullptr);
    EXPECT_EQ(installers.adjusted(ScanValue::bytes(1)), installers);

    Scan mixed = scanOf({rule(copyInICloud, holds), rule(size, over, ScanValue::bytes(500'000'000)),
                         rule(lastOpened, before, ScanValue::age(10))});
    ASSERT_NE(mixed.adjustableCriterion(), nullptr);
    EXPECT_EQ(mixed.adjustableCriterion()->attribute, size);

    Scan bigger = mixed.adjusted(ScanValue::bytes(2'000'000'000));
    EXPECT_EQ(bigger.criteria[1].value, ScanValue::bytes(2'000'000'000));
    // Scan equality ignores rule ids, so keeping the id needs its own check.
    EXPECT_EQ(bigger.criteria[1].id, mixed.criteria[1].id);
    EXPECT_EQ(bigger.criteria[2].value, ScanValue::age(10)) << "other rules stay";
    EXPECT_EQ(bigger.name, mixed.name);

    Scan wrongCase = mixed.adjusted(ScanValue::age(31'536'000));
    EXPECT_EQ(wrongCase.criteria[1].value, ScanValue::bytes(500'000'000)) << "the attribute's default";

    // Every rule carrying the adjustable rule's id is rebuilt.
    Scan twins = mixed;
    // The lastOpened rule now shares the size rule's id. Each is fitted on its own: age(99) does
    // not suit size, which falls back to 500'000'000 bytes, while lastOpened takes the 99.
    twins.criteria[2] = Criterion{mixed.criteria[1].id, lastOpened, before, ScanValue::age(10)};
    Scan dialled = twins.adjusted(ScanValue::age(99));
    EXPECT_EQ(dialled.criteria[1].value, ScanValue::bytes(500'000'000));
    EXPECT_EQ(dialled.criteria[2].value, ScanValue::age(99));
}

// A scan can be saved when its name is not blank and no rule that takes a value has an empty one.
// Having no rules is fine.
TEST(SavedScanModelTest, SaveCheck) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<Criterion> criteria;
        bool savable;
    };
    // Blank covers spaces, tabs and the no-break space, but not line breaks. Kind and name rules
    // differ: a kind fails only when it is the empty string, so one space passes, while name text
    // made up of spaces and tabs fails.
    const std::vector<Case> cases{
        {"three spaces", "   ", {}, false},
        {"tab and no-break space", "\t\u00a0", {}, false},
        {"a line break is text", "\n", {}, true},
        {"named, no rules", "Mine", {}, true},
        {"empty kind", "Mine", {rule(kind, matches, ScanValue::kind(""))}, false},
        {"kind of one space", "Mine", {rule(kind, matches, ScanValue::kind(" "))}, true},
        {"blank name text", "Mine", {rule(name, contains, ScanValue::text("  \t"))}, false},
        {"name text", "Mine", {rule(name, contains, ScanValue::text(" a "))}, true},
        {"valueless rule not looked at", "Mine", {rule(lastOpened, never, ScanValue::text(""))}, true},
        {"one bad rule of two", "Mine",
         {rule(size, over, ScanValue::bytes(1)), rule(name, doesNotContain, ScanValue::text(""))}, false},
    };
    for (const auto& c : cases) {
        Scan scan = scanOf(c.criteria);
        scan.name = c.name;
        EXPECT_EQ(scan.isSavable(), c.savable) << c.what;
    }
}

// The ids are fixed because a saved book refers to built-in scans by id in its adjustments; a
// changed id would leave a stored adjustment without its scan.
TEST(SavedScanModelTest, BuiltInQuestions) {
    const std::vector<std::pair<Scan, std::string>> builtIns{
        {Scan::neverOpened(), "5CA00003-0000-4000-A000-000000000001"},
        {Scan::overAYearAgo(31'536'000), "5CA00003-0000-4000-A000-000000000002"},
        {Scan::bigFiles(), "5CA00003-0000-4000-A000-000000000003"},
        {Scan::installersAlreadyUsed(), "5CA00003-0000-4000-A000-000000000004"},
        {Scan::alsoInICloud(), "5CA00003-0000-4000-A000-000000000005"},
    };
    for (const auto& [scan, id] : builtIns) {
        EXPECT_EQ(scan.id.text(), id);
        EXPECT_EQ(scan.origin, ScanOrigin::builtIn);
        EXPECT_EQ(scan.match, ScanMatch::all);
        EXPECT_TRUE(scan.places.empty());
        EXPECT_EQ(scan.criteria.size(), 1u);
    }
    EXPECT_EQ(Scan::bigFiles().name, "Big files");
    EXPECT_EQ(Scan::bigFiles().criteria[0], rule(size, over, ScanValue::bytes(500'000'000)));
    EXPECT_EQ(Scan::overAYearAgo(100).criteria[0], rule(lastOpened, before, ScanValue::age(100)));
    // The scan's id is constant, but each call makes its rule anew, so a rule id must not be kept
    // as a lasting reference to a built-in rule.
    EXPECT_NE(Scan::bigFiles().criteria[0].id, Scan::bigFiles().criteria[0].id) << "fresh rule ids";
}

}  // namespace
}  // namespace savedScanModelTest
}  // namespace vantry
