/*
 * Checks the book that keeps a user's saved scans and the adjusted values of scans, together with
 * its JSON form. Saving and adjusting change the book in memory, encoded turns it into text, and
 * decoded builds a book again or returns an error with a code. Reading mends rules whose parts do
 * not suit each other, but refuses the whole book when a key, type, word or id is wrong. Since
 * equality ignores rule ids, the tests compare those separately where they matter.
 */
#include "disk/ScanBook.h"

#include "disk/ScanPoolFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vantry {
namespace scanBookTest {
namespace {

using nlohmann::json;
using test::rule;
using test::scanOf;
using enum ScanAttribute;
using enum ScanComparator;

// Saving drops built-in scans, replaces a scan the book already holds at its old position, and
// appends the others.
TEST(ScanBookTest, SavingKeepsUserAndSuggestedScansInFirstSavedOrder) {
    ScanBook book;
    book.save(Scan::bigFiles());
    EXPECT_EQ(book, ScanBook::empty()) << "a built-in is never kept";

    Scan first = scanOf({rule(size, over, ScanValue::bytes(1))});
    Scan second = scanOf({}, ScanMatch::any);
    second.origin = ScanOrigin::suggested;
    book.save(first);
    book.save(second);
    // The copy keeps the scan's id and changes only its name, so the name cannot be what the book
    // matches on.
    Scan renamed = first;
    renamed.name = "Renamed";
    book.save(renamed);
    ASSERT_EQ(book.yours.size(), 2u);
    EXPECT_EQ(book.yours[0].name, "Renamed") << "replaced in place";
    EXPECT_EQ(book.yours[1], second);
}

// Adjusting removes the scan's earlier entry and appends the new one. After a, b and a again the
// list is b, a, with a holding 2'000'000'000. The third argument is the value the scan has by
// itself; setting exactly that value removes the entry.
TEST(ScanBookTest, AdjustingKeepsOneSettingPerScanNewestLast) {
    const UUID a = Scan::bigFiles().id;
    const UUID b = Scan::overAYearAgo(31'536'000).id;
    const auto builtIn = ScanValue::bytes(500'000'000);
    ScanBook book;
    book.adjust(a, ScanValue::bytes(1'000'000'000), builtIn);
    book.adjust(b, ScanValue::age(5), ScanValue::age(31'536'000));
    book.adjust(a, ScanValue::bytes(2'000'000'000), builtIn);
    ASSERT_EQ(book.adjustments.size(), 2u);
    EXPECT_EQ(book.adjustments[0].scan, b);
    EXPECT_EQ(book.adjustments[1], (ScanAdjustment{a, ScanValue::bytes(2'000'000'000)}));

    book.adjust(a, builtIn, builtIn);
    ASSERT_EQ(book.adjustments.size(), 1u) << "back to the built-in value leaves nothing";
    EXPECT_EQ(book.adjustments[0].scan, b);

    book.adjust(a, builtIn);
    EXPECT_EQ(book.adjustments.back(), (ScanAdjustment{a, builtIn})) << "without a built-in value it is kept";
}

TEST(ScanBookTest, AdjustmentValuesLetTheLaterEntryWin) {
    const UUID a = UUID::random();
    ScanBook book;
    // Filled in directly because adjust would not leave two entries for one scan. The three
    // entries give two keys, and the last one for a wins with bytes(3).
    book.adjustments = {{a, ScanValue::bytes(1)}, {UUID::random(), ScanValue::count(2)}, {a, ScanValue::bytes(3)}};
    auto table = book.adjustmentValues();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(a), ScanValue::bytes(3));
}

TEST(ScanBookTest, TheWordedExampleRoundTripsWithItsShapes) {
    // One user scan that looks in Movies for files over 500 MB, no adjustments.
    const std::string file = R"({
      "adjustments": [],
      "yours": [{
        "criteria": [{"attribute": "size", "comparator": "over",
                      "id": "0f3c2a9e-7b1d-4c6e-9a2b-3d4e5f60718a",
                      "value": {"bytes": {"_0": 500000000}}}],
        "id": "9b2e4c71-2f3a-4d5b-8c6d-7e8f9a0b1c2d",
        "match": "all",
        "name": "Big movies",
        "origin": "user",
        "places": ["movies"]
      }]
    })";
    auto book = ScanBook::decoded(file);
    ASSERT_TRUE(book) << book.error().userMessage();
    ASSERT_EQ(book->yours.size(), 1u);
    const Scan& scan = book->yours[0];
    // Ids are accepted in lower case and come back in upper case, so stored text should not be
    // compared with the input letter by letter.
    EXPECT_EQ(scan.id.text(), "9B2E4C71-2F3A-4D5B-8C6D-7E8F9A0B1C2D");
    EXPECT_EQ(scan.name, "Big movies");
    EXPECT_EQ(scan.places, std::vector{DiskCategoryID::movies});
    // The rule built here has an id of its own; the comparison holds only because equality skips
    // it, hence the id check that follows.
    EXPECT_EQ(scan.criteria, std::vector{rule(size, over, ScanValue::bytes(500'000'000))});
    EXPECT_EQ(scan.criteria[0].id.text(), "0F3C2A9E-7B1D-4C6E-9A2B-3D4E5F60718A");
    EXPECT_EQ(scan.match, ScanMatch::all);
    EXPECT_EQ(scan.origin, ScanOrigin::user);
    EXPECT_TRUE(book->adjustments.empty());

    auto written = book->encoded();
    ASSERT_TRUE(written);
    auto again = ScanBook::decoded(*written);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *book);
    EXPECT_EQ(again->yours[0].criteria[0].id, scan.criteria[0].id);

    // Parsing the output again lets the shape be checked apart from spacing and key order.
    const json shape = json::parse(*written);
    EXPECT_EQ(shape["adjustments"], json::array());
    const json& stored = shape["yours"][0];
    EXPECT_EQ(stored["id"], "9B2E4C71-2F3A-4D5B-8C6D-7E8F9A0B1C2D");
    EXPECT_EQ(stored["criteria"][0]["id"], "0F3C2A9E-7B1D-4C6E-9A2B-3D4E5F60718A");
    EXPECT_EQ(stored["criteria"][0]["value"], json::parse(R"({"bytes": {"_0": 500000000}})"));
    // The JSON library treats 500000000 and 500000000.0 as equal, so the comparison above would
    // not notice a byte count written as a floating-point number.
    EXPECT_TRUE(stored["criteria"][0]["value"]["bytes"]["_0"].is_number_integer());
    EXPECT_EQ(stored["places"], json::parse(R"(["movies"])"));
    EXPECT_EQ(stored["match"], "all");
    EXPECT_EQ(stored["origin"], "user");
}

// Uses all the value cases with awkward contents: a negative byte count, a fractional age, and
// text with an accent, a quote and a line break that must survive escaping.
TEST(ScanBookTest, EveryValueCaseRoundTrips) {
    ScanBook book;
    Scan scan = scanOf({rule(size, under, ScanValue::bytes(-5)), rule(lastOpened, after, ScanValue::age(1.5)),
                        rule(timesOpened, over, ScanValue::count(4)), rule(kind, matches, ScanValue::kind("public.jpeg")),
                        rule(whereItLives, doesNotMatch, ScanValue::place(DiskCategoryID::mailAttachments)),
                        rule(name, contains, ScanValue::text("Ré\"sumé\n")), rule(copyInICloud, doesNotHold)},
                       ScanMatch::any, {DiskCategoryID::trash, DiskCategoryID::photos});
    book.save(scan);
    book.adjust(UUID::random(), ScanValue::age(63'072'000));
    book.adjust(UUID::random(), ScanValue::nothing());
    auto written = book.encoded();
    ASSERT_TRUE(written);
    auto read = ScanBook::decoded(*written);
    ASSERT_TRUE(read) << read.error().description;
    EXPECT_EQ(*read, book);
    // A value without content is still written as its case name with an empty object, because
    // reading needs one case key to recognise it.
    EXPECT_NE(written->find(R"("nothing": {})"), std::string::npos);
    EXPECT_NE(written->find("\n  "), std::string::npos) << "pretty-printed";
}

// Equal books must give identical text. Keys are written in alphabetical order, so adjustments
// come before yours, and criteria before match, name and origin.
TEST(ScanBookTest, WritingIsStableAndSorted) {
    ScanBook book;
    book.save(scanOf({rule(name, contains, ScanValue::text("x"))}));
    book.adjust(Scan::bigFiles().id, ScanValue::bytes(1));
    auto once = book.encoded();
    auto twice = book.encoded();
    ASSERT_TRUE(once && twice);
    EXPECT_EQ(*once, *twice);
    EXPECT_LT(once->find("\"adjustments\""), once->find("\"yours\""));
    const auto scan = once->find("\"criteria\"");
    EXPECT_LT(scan, once->find("\"id\"", scan));
    // The rule's attribute is itself written as the string "name", so the search text includes the
    // colon to find the key and not that value.
    EXPECT_LT(once->find("\"match\": ", scan), once->find("\"name\": ", scan));
    EXPECT_LT(once->find("\"name\": ", scan), once->find("\"origin\": ", scan));
    EXPECT_EQ(ScanBook::decoded(*ScanBook::empty().encoded()).value(), ScanBook::empty());

    Scan broken = scanOf({});
    // The byte 0xff can never occur in UTF-8, which JSON text requires. Saving accepts the scan;
    // only encoding fails, and it does so with an error value.
    broken.name = "bad \xff byte";
    ScanBook unwritable;
    unwritable.save(broken);
    auto refused = unwritable.encoded();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ScanBookError::Code::notEncodable);
}

// Each word here is known, but the parts do not suit each other, so the rules are mended and the
// book is still read. A word outside the vocabulary is different and makes the book unreadable.
TEST(ScanBookTest, RulesAreRepairedOnReading) {
    const std::string file = R"({"adjustments": [], "yours": [{
        "id": "9b2e4c71-2f3a-4d5b-8c6d-7e8f9a0b1c2d", "name": "n", "places": [], "match": "any", "origin": "user",
        "criteria": [
          {"id": "0f3c2a9e-7b1d-4c6e-9a2b-3d4e5f60718a", "attribute": "lastOpened", "comparator": "never",
           "value": {"bytes": {"_0": 10}}},
          {"id": "0f3c2a9e-7b1d-4c6e-9a2b-3d4e5f60718b", "attribute": "size", "comparator": "before",
           "value": {"count": {"_0": 3}}},
          {"id": "0f3c2a9e-7b1d-4c6e-9a2b-3d4e5f60718c", "attribute": "copyInICloud", "comparator": "over",
           "value": {"bytes": {"_0": 10}}}
        ]}]})";
    auto book = ScanBook::decoded(file);
    ASSERT_TRUE(book) << book.error().description;
    const auto& rules = book->yours[0].criteria;
    EXPECT_EQ(rules[0], rule(lastOpened, never, ScanValue::nothing()));
    // The comparator before is not allowed for size and becomes over; count(3) is not a byte value
    // and becomes the default.
    EXPECT_EQ(rules[1], rule(size, over, ScanValue::bytes(500'000'000)));
    EXPECT_EQ(rules[2], rule(copyInICloud, holds, ScanValue::nothing()));
    EXPECT_EQ(rules[2].id.text(), "0F3C2A9E-7B1D-4C6E-9A2B-3D4E5F60718C");
}

// A value object must hold exactly one known case key, with its content under "_0". Unknown keys
// beside it are ignored, but an object with only unknown keys is refused.
TEST(ScanBookTest, ValueObjects) {
    // The value is the only thing that varies in an otherwise valid book, so a failure comes from
    // the value itself.
    auto valueRead = [](const std::string& value) {
        return ScanBook::decoded(R"({"yours": [], "adjustments": [{"scan": "9b2e4c71-2f3a-4d5b-8c6d-7e8f9a0b1c2d",
                                      "value": )" + value + "}]}");
    };
    struct Case {
        const char* value;
        std::optional<ScanValue> read;
    };
    // Whole numbers may be written as 7.0, but 1.5 is no byte count. 18446744073709551615 is 2^64
    // - 1, above the signed 64-bit limit, and is refused, not wrapped round. Place names are
    // case-sensitive. The nothing case ignores what its object contains, yet still needs an
    // object, so an array fails.
    const std::vector<Case> cases{
        {R"({"bytes": {"_0": 7}, "note": 1})", ScanValue::bytes(7)},
        {R"({"bytes": {"_0": 7.0}})", ScanValue::bytes(7)},
        {R"({"age": {"_0": 12}})", ScanValue::age(12)},
        {R"({"place": {"_0": "trash"}})", ScanValue::place(DiskCategoryID::trash)},
        {R"({"nothing": {"_0": "ignored"}})", ScanValue::nothing()},
        {R"({"bytes": {"_0": 1}, "age": {"_0": 2}})", std::nullopt},
        {R"({"note": 1})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"bytes": {"_0": 1.5}})", std::nullopt},
        {R"({"bytes": {"_0": "7"}})", std::nullopt},
        {R"({"bytes": {}})", std::nullopt},
        {R"({"bytes": 7})", std::nullopt},
        {R"({"nothing": []})", std::nullopt},
        {R"({"count": {"_0": 18446744073709551615}})", std::nullopt},
        {R"({"place": {"_0": "Trash"}})", std::nullopt},
        {R"({"kind": {"_0": null}})", std::nullopt},
        {R"("bytes")", std::nullopt},
    };
    for (const auto& c : cases) {
        auto book = valueRead(c.value);
        if (c.read) {
            ASSERT_TRUE(book) << c.value << ": " << book.error().description;
            EXPECT_EQ(book->adjustments.at(0).value, *c.read) << c.value;
        } else {
            EXPECT_FALSE(book) << c.value;
        }
    }
    // Two case keys are reported as a type mismatch, and the description's exact wording is fixed
    // here too.
    auto twoCases = valueRead(R"({"bytes": {"_0": 1}, "age": {"_0": 2}})");
    ASSERT_FALSE(twoCases);
    EXPECT_EQ(twoCases.error().code, ScanBookError::Code::typeMismatch);
    EXPECT_EQ(twoCases.error().description, "Invalid number of keys found, expected one.");
}

// Each row makes one change to a valid book and names the error code it must give. Nothing is read
// in part: one bad rule id costs the whole book.
TEST(ScanBookTest, AnyDamageMakesTheWholeBookUnreadable) {
    const json good = json::parse(*[] {
        ScanBook book;
        book.save(scanOf({rule(size, over, ScanValue::bytes(1))}));
        book.adjust(UUID::random(), ScanValue::count(2));
        return book.encoded();
    }());
    // Shows that the undamaged book reads, so each failure below is due to its single change.
    ASSERT_TRUE(ScanBook::decoded(good.dump()));

    struct Case {
        const char* what;
        json::json_pointer at;
        std::optional<json> replacement;  // none: the key is removed
        ScanBookError::Code code;
    };
    // The type is checked before the content: an id given as the number 12 is a type mismatch,
    // while a string that is no UUID is a bad identifier.
    const std::vector<Case> cases{
        {"no adjustments", json::json_pointer("/adjustments"), std::nullopt, ScanBookError::Code::missingKey},
        {"no yours", json::json_pointer("/yours"), std::nullopt, ScanBookError::Code::missingKey},
        {"yours not an array", json::json_pointer("/yours"), json::object(), ScanBookError::Code::typeMismatch},
        {"no scan name", json::json_pointer("/yours/0/name"), std::nullopt, ScanBookError::Code::missingKey},
        {"name a number", json::json_pointer("/yours/0/name"), 3, ScanBookError::Code::typeMismatch},
        {"unknown place", json::json_pointer("/yours/0/places"), json::array({"garage"}),
         ScanBookError::Code::unknownValue},
        {"unknown match", json::json_pointer("/yours/0/match"), "most", ScanBookError::Code::unknownValue},
        {"unknown origin", json::json_pointer("/yours/0/origin"), "factory",
         ScanBookError::Code::unknownValue},
        {"unknown attribute", json::json_pointer("/yours/0/criteria/0/attribute"), "colour",
         ScanBookError::Code::unknownValue},
        {"unknown comparator", json::json_pointer("/yours/0/criteria/0/comparator"), "around",
         ScanBookError::Code::unknownValue},
        {"short scan id", json::json_pointer("/yours/0/id"), "9B2E4C71", ScanBookError::Code::badIdentifier},
        {"bad rule id", json::json_pointer("/yours/0/criteria/0/id"), "not-a-uuid-at-all-not-a-uuid-at-all",
         ScanBookError::Code::badIdentifier},
        {"bad adjusted id", json::json_pointer("/adjustments/0/scan"), 12, ScanBookError::Code::typeMismatch},
        {"no adjusted value", json::json_pointer("/adjustments/0/value"), std::nullopt,
         ScanBookError::Code::missingKey},
    };
    for (const auto& c : cases) {
        json damaged = good;
        if (c.replacement) {
            damaged[c.at] = *c.replacement;
        } else {
            // A key can only be erased from the object that holds it, so the pointer is split into
            // its parent and its last part. For "/yours" the parent is the whole document.
            damaged[c.at.parent_pointer()].erase(c.at.back());
        }
        auto read = ScanBook::decoded(damaged.dump());
        // Must end the test on failure, because the lines below read the error, which exists only
        // when decoding failed.
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().code, c.code) << c.what << ": " << read.error().description;
        EXPECT_FALSE(read.error().userMessage().empty());
    }
    // Covers text that is not complete JSON as well as valid JSON whose top level is not an
    // object.
    for (const char* text : {"", "{", "[]", "null", R"({"yours": [], "adjustments": [], )"}) {
        EXPECT_FALSE(ScanBook::decoded(text)) << text;
    }
    EXPECT_TRUE(ScanBook::decoded(R"({"yours": [], "adjustments": [], "extra": 1})")) << "unknown keys are ignored";
}

TEST(ScanBookTest, HashingFollowsEquality) {
    ScanBook a;
    a.save(scanOf({rule(size, over, ScanValue::bytes(1))}));
    ScanBook b = a;
    // Only a rule id changes, so the books must stay equal and hash alike.
    b.yours[0].criteria[0].id = UUID::random();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ScanBook>{}(a), std::hash<ScanBook>{}(b));
    b.adjust(UUID::random(), ScanValue::count(1));
    // Hashes are not compared here, since unequal books may share one.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace scanBookTest
}  // namespace vantry
