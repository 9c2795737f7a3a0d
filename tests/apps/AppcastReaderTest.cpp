#include "apps/AppcastReader.h"

#include <gtest/gtest.h>

namespace vantry {
namespace appcastReaderTest {
namespace {

const SystemVersion kSonoma{14, 5, 0};

std::string feed(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>App</title>" +
           items + "</channel></rss>";
}

TEST(AppcastReaderTest, ElementTextWinsOverEnclosureAttributes) {
    auto items = AppcastReader::read(feed(
        "<item><enclosure url=\"https://x/a.zip\" sparkle:version=\"120\" sparkle:shortVersionString=\"1.2\"/>"
        "<sparkle:shortVersionString>1.2.1</sparkle:shortVersionString></item>"
        // An element before the enclosure is not replaced by its attribute.
        "<item><sparkle:version> 7 </sparkle:version>"
        "<enclosure sparkle:version=\"6\" sparkle:shortVersionString=\" 0.7 \"/></item>"
        // An empty element keeps what the attribute gave.
        "<item><enclosure sparkle:shortVersionString=\"3.0\"/><sparkle:shortVersionString>  "
        "</sparkle:shortVersionString></item>"));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0], (AppcastItem{"1.2.1", "120", {}, {}, {}, false}));
    EXPECT_EQ((*items)[1], (AppcastItem{"0.7", "7", {}, {}, {}, false}));
    EXPECT_EQ((*items)[2].shortVersion, "3.0");
}

TEST(AppcastReaderTest, DeltasChannelsAndSystemLimits) {
    auto items = AppcastReader::read(feed(
        "<item><sparkle:version>1</sparkle:version><sparkle:deltas>"
        "<enclosure sparkle:deltaFrom=\"0\" sparkle:version=\"9\"/><sparkle:version>99</sparkle:version>"
        "</sparkle:deltas></item>"
        "<item><sparkle:version>2</sparkle:version><enclosure sparkle:deltaFrom=\"1\"/></item>"
        "<item><sparkle:channel>beta</sparkle:channel><sparkle:channel></sparkle:channel>"
        "<sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion>"
        "<sparkle:maximumSystemVersion>15</sparkle:maximumSystemVersion></item>"));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0], (AppcastItem{{}, "1", {}, {}, {}, false}));  // nothing inside deltas counts
    EXPECT_TRUE((*items)[1].isDelta);
    EXPECT_EQ((*items)[2].channel, std::nullopt);  // an empty element clears it
    EXPECT_EQ((*items)[2].minimumSystemVersion, "13.0");
    EXPECT_EQ((*items)[2].maximumSystemVersion, "15");
}

TEST(AppcastReaderTest, OnlyThePlainPrefixAndPlainTextCount) {
    auto items = AppcastReader::read(
        "<rss xmlns:sp=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
        "<item><sp:shortVersionString>9.0</sp:shortVersionString>"
        "<sparkle:version><![CDATA[5]]></sparkle:version>"
        "<sparkle:shortVersionString>1.&amp;0</sparkle:shortVersionString></item>"
        "<item><Sparkle:version>4</Sparkle:version></item></channel></rss>");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].shortVersion, "1.&0");
    EXPECT_EQ((*items)[0].buildVersion, std::nullopt);  // CDATA is not collected
    EXPECT_EQ((*items)[1].buildVersion, std::nullopt);  // the prefix is matched exactly
}

TEST(AppcastReaderTest, MalformedXMLGivesNothingEvenAfterFinishedItems) {
    EXPECT_EQ(AppcastReader::read(feed("<item><sparkle:version>2</sparkle:version></item><item>")), std::nullopt);
    EXPECT_EQ(AppcastReader::read(""), std::nullopt);
    EXPECT_EQ(AppcastReader::read("not xml"), std::nullopt);
    EXPECT_EQ(AppcastReader::latestVersion(feed("<item><sparkle:version>2</sparkle:version></item><oops>"), kSonoma),
              std::nullopt);
}

TEST(AppcastReaderTest, SystemVersionsCompareByParts) {
    struct Case {
        SystemVersion system;
        const char* version;
        int expected;
    };
    const Case cases[] = {
        {{14, 0, 0}, "14", 0},      {{14, 0, 0}, "14.0.0", 0}, {{14, 5, 0}, "14.4.9", 1},
        {{14, 5, 0}, "15.0", -1},   {{10, 15, 0}, "10..15", 0}, {{10, 15, 0}, "10.15b", 0},
        {{0, 0, 0}, "x.y", 0},      {{1, 0, 0}, "0.99999999999999999999", 1},
        {{14, 5, 0}, "14.5.0.1", -1},
    };
    for (const auto& c : cases) {
        const auto order = AppcastReader::compareSystemVersion(c.system, c.version);
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(sign, c.expected) << c.version;
    }
}

TEST(AppcastReaderTest, TheNewestSuitableVersion) {
    struct Case {
        const char* name;
        std::string items;
        AppcastVersionKind kind;
        std::optional<std::string> expected;
    };
    const std::string v = "<sparkle:shortVersionString>";
    const std::string ve = "</sparkle:shortVersionString>";
    const Case cases[] = {
        {"numeric order, any document order",
         "<item>" + v + "2.0" + ve + "</item><item>" + v + "10.0" + ve + "</item><item>" + v + "9.1" + ve + "</item>",
         AppcastVersionKind::shortVersion, "10.0"},
        {"a beta channel never wins",
         "<item>" + v + "1.0" + ve + "</item><item>" + v + "2.0" + ve +
             "<sparkle:channel>beta</sparkle:channel></item>",
         AppcastVersionKind::shortVersion, "1.0"},
        {"an empty channel element is the default channel",
         "<item>" + v + "3.0" + ve + "<sparkle:channel> </sparkle:channel></item>", AppcastVersionKind::shortVersion,
         "3.0"},
        {"a delta item never wins",
         "<item>" + v + "1.0" + ve + "</item><item>" + v + "2.0" + ve + "<enclosure sparkle:deltaFrom=\"1.0\"/></item>",
         AppcastVersionKind::shortVersion, "1.0"},
        {"a minimum above the system drops the item",
         "<item>" + v + "1.0" + ve + "</item><item>" + v + "2.0" + ve +
             "<sparkle:minimumSystemVersion>15.0</sparkle:minimumSystemVersion></item>",
         AppcastVersionKind::shortVersion, "1.0"},
        {"a maximum equal to the system keeps it",
         "<item>" + v + "2.0" + ve + "<sparkle:maximumSystemVersion>14.5</sparkle:maximumSystemVersion></item>",
         AppcastVersionKind::shortVersion, "2.0"},
        {"a maximum below the system drops it",
         "<item>" + v + "2.0" + ve + "<sparkle:maximumSystemVersion>14.4.9</sparkle:maximumSystemVersion></item>",
         AppcastVersionKind::shortVersion, std::nullopt},
        {"only items with a short version compete",
         "<item><sparkle:version>900</sparkle:version></item><item>" + v + "1.5" + ve + "</item>",
         AppcastVersionKind::shortVersion, "1.5"},
        {"build versions when no item has a short one",
         "<item><sparkle:version>120</sparkle:version></item><item><sparkle:version>99</sparkle:version></item>",
         AppcastVersionKind::shortVersion, "120"},
        {"build versions when they are asked for",
         "<item><sparkle:version>900</sparkle:version>" + v + "9.0" + ve + "</item><item>" + v + "10.0" + ve +
             "</item>",
         AppcastVersionKind::buildVersion, "900"},
        {"no usable item", "<item><title>x</title></item>", AppcastVersionKind::shortVersion, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppcastReader::latestVersion(feed(c.items), kSonoma, c.kind), c.expected) << c.name;
    }
}

TEST(AppcastReaderTest, ALargeFeedIsReadInSlices) {
    std::string items;
    for (int index = 0; index < 3000; ++index) {
        items += "<item><title>Release " + std::to_string(index) + "</title><description>" + std::string(64, 'x') +
                 "</description><sparkle:shortVersionString>1." + std::to_string(index) +
                 "</sparkle:shortVersionString></item>";
    }
    const std::string body = feed(items);
    ASSERT_GT(body.size(), 200'000u);
    EXPECT_EQ(AppcastReader::latestVersion(body, kSonoma), "1.2999");
}

}  // namespace
}  // namespace appcastReaderTest
}  // namespace vantry
