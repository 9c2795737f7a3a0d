#include "platform/PropertyList.h"
#include "support/GenLocales.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace propertyListTest {
namespace {

using namespace std::chrono;

TEST(PropertyListTest, XmlRoundTripKeepsEveryKind) {
    PropertyValue::Dictionary dictionary{
        {"flag", PropertyValue(true)},
        {"count", PropertyValue(-42)},
        {"ratio", PropertyValue(0.5)},
        {"name", PropertyValue("Vantry")},
        {"when", PropertyValue(PropertyValue::Date(sys_days{year{2026} / 12 / 17} + hours(9)))},
        {"bytes", PropertyValue(PropertyValue::Data{0, 1, 255})},
        {"list", PropertyValue(PropertyValue::Array{PropertyValue(1), PropertyValue("two")})},
        {"nested", PropertyValue(PropertyValue::Dictionary{{"inner", PropertyValue(false)}})},
    };
    PropertyValue original(dictionary);
    auto parsed = parsePropertyList(propertyListXml(original));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, original);
}

TEST(PropertyListTest, ReadsAnInfoPlistAndDatesCountFrom2001) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.example.Foo</string>
  <key>LSUIElement</key><true/>
  <key>Since</key><date>2001-01-02T00:00:00Z</date>
</dict></plist>)";
    auto parsed = parsePropertyList(xml);
    ASSERT_TRUE(parsed);
    ASSERT_NE(parsed->find("CFBundleIdentifier"), nullptr);
    EXPECT_EQ(*parsed->find("CFBundleIdentifier")->asString(), "com.example.Foo");
    EXPECT_TRUE(*parsed->find("LSUIElement")->asBool());
    auto since = *parsed->find("Since")->asDate();
    EXPECT_EQ(duration_cast<seconds>(since.time_since_epoch()).count(), 978307200 + 86400);
    EXPECT_EQ(parsed->find("Missing"), nullptr);
}

TEST(PropertyListTest, DamagedOrEmptyInputIsMalformed) {
    for (std::string_view bytes : {std::string_view(""), std::string_view("<plist><dict><key>a</key>"),
                                   std::string_view("bplist00garbage")}) {
        auto parsed = parsePropertyList(bytes);
        ASSERT_FALSE(parsed) << bytes;
        EXPECT_EQ(parsed.error(), PropertyListError::malformed);
    }
    EXPECT_EQ(readPropertyListFile("/nonexistent/x.plist").error(), PropertyListError::unreadable);
}

TEST(PropertyListTest, ReadingsFollowTheDefaultsRules) {
    struct Case {
        PropertyValue value;
        std::optional<bool> asBool;
        std::optional<std::int64_t> asInteger;
    } cases[] = {
        {PropertyValue(true), true, 1},
        {PropertyValue(0), false, 0},
        {PropertyValue(7), true, 7},
        {PropertyValue(2.9), true, 2},
        {PropertyValue("YES"), true, 0},
        {PropertyValue("12"), true, 12},
        {PropertyValue("no"), false, 0},
        {PropertyValue(PropertyValue::Array{}), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.boolReading(), c.asBool) << propertyListXml(c.value);
        EXPECT_EQ(c.value.integerReading(), c.asInteger) << propertyListXml(c.value);
    }
}

// A number kept as text reads as its leading number, written the defaults'
// way with a point, whatever locale the process runs in (the C library's
// own reading stops at the point under de_DE and fr_FR).
TEST(PropertyListTest, ANumberKeptAsTextReadsAlikeUnderEveryLocale) {
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"  0.25", 0.25}, {"-3.75 GB", -3.75}, {"12", 12}, {"1,5", 1}, {"none", 0}, {"", 0},
    };
    for (const std::string& lang : test::testLocales()) {
        test::ScopedLocale locale({.lang = lang});
        ASSERT_EQ(locale.problem(), "") << lang;
        for (const auto& [text, number] : cases)
            EXPECT_EQ(PropertyValue(text).doubleReading(), std::optional<double>(number)) << lang << " \"" << text << "\"";
    }
}

TEST(PropertyListTest, FileWriteIsAtomicAndReadable) {
    test::TempFolder temp;
    std::string path = temp / "com.example.plist";
    ASSERT_TRUE(writePropertyListFile(path, PropertyValue(PropertyValue::Dictionary{{"k", PropertyValue(3)}})));
    auto read = readPropertyListFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read->find("k")->asInteger(), 3);
    EXPECT_FALSE(writePropertyListFile(temp / "no/such/folder.plist", PropertyValue(1)));
}

}  // namespace
}  // namespace propertyListTest
}  // namespace vantry

namespace vantry {
namespace propertyListTest {
namespace {

// A binary property list of `levels` arrays, each holding the next, the
// innermost holding `false`.
std::string nestedBinaryList(std::uint32_t levels) {
    std::string out = "bplist00";
    std::vector<std::uint32_t> offsets;
    auto put32 = [&out](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    for (std::uint32_t i = 0; i < levels; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out.push_back(static_cast<char>(0xA1));
        put32(i + 1);
    }
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    out.push_back(static_cast<char>(0x08));
    const std::uint32_t tableAt = static_cast<std::uint32_t>(out.size());
    for (std::uint32_t offset : offsets) put32(offset);
    out.append(6, '\0');
    out.push_back(4);  // offset width
    out.push_back(4);  // reference width
    auto put64 = [&](std::uint64_t value) {
        put32(static_cast<std::uint32_t>(value >> 32));
        put32(static_cast<std::uint32_t>(value));
    };
    put64(offsets.size());
    put64(0);
    put64(tableAt);
    return out;
}

std::string nestedXmlList(int levels) {
    std::string out = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < levels; ++i) out += "<array>";
    out += "<true/>";
    for (int i = 0; i < levels; ++i) out += "</array>";
    return out + "</plist>";
}

TEST(PropertyListNesting, OrdinaryNestingParsesAndCraftedDepthIsRefusedWithoutACrash) {
    auto shallowXml = parsePropertyList(nestedXmlList(100));
    ASSERT_TRUE(shallowXml.has_value());
    EXPECT_TRUE(shallowXml->isArray());
    auto shallowBinary = parsePropertyList(nestedBinaryList(100));
    ASSERT_TRUE(shallowBinary.has_value());
    EXPECT_TRUE(shallowBinary->isArray());

    // Deep enough to overflow the parser's recursion on an ordinary stack.
    EXPECT_EQ(parsePropertyList(nestedXmlList(300'000)).error(), PropertyListError::malformed);
    EXPECT_EQ(parsePropertyList(nestedBinaryList(300'000)).error(), PropertyListError::malformed);

    // A reference cycle never reaches the parser either.
    std::string cycle = nestedBinaryList(3);
    // Point the innermost array (object 2) back at the top object.
    cycle[8 + 2 * 5 + 1] = cycle[8 + 2 * 5 + 2] = cycle[8 + 2 * 5 + 3] = cycle[8 + 2 * 5 + 4] = '\0';
    EXPECT_FALSE(parsePropertyList(cycle).has_value());
}

}  // namespace
}  // namespace propertyListTest
}  // namespace vantry
