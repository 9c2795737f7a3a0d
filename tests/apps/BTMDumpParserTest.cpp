#include "apps/BTMDumpParser.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace btmDumpParserTest {
namespace {

using test::TempFolder;

const BTMItem* find(const std::vector<BTMItem>& items, const std::string& name) {
    for (const auto& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

TEST(BTMDumpParserTest, RecordsHeadersAndFirstValues) {
    EXPECT_TRUE(BTMDumpParser::parse("", {}).empty());
    EXPECT_TRUE(BTMDumpParser::parse("UUID: 1\nName: Orphan line\n", {}).empty());

    const std::string dump =
        "========== Records ==========\n"
        "UUID: before-any-header\n"
        "#:\n"
        "  UUID: u-empty-header\n"
        "  Name: Empty Header\n"
        "  Name: Second Name\n"
        " #123:\n"
        "\tUUID: u-digits\n"
        "\tName: Digits\n"
        "\tType: legacy Login Item app\n"
        "\tDisposition: [Enabled, allowed]\n"
        "\tURL: file:///Applications/Missing%20App.app/\n"
        "#1a:\n"
        "  UUID: u-not-a-header\n"
        "  Name: Swallowed\n"
        "#\u0661\u0662:\n"  // Arabic-Indic digits are numerals too
        "  UUID: u-arabic\n"
        "  Name: Arabic\n"
        "  Type: curated developer\n"
        "  Identifier: team.ABC\n"
        "#4: trailing text\n"
        "  Developer Name: (null)\n"
        "\u00a0#5:\u00a0\n"
        "  UUID: u-nbsp\n"
        "  Name: Spaced\n"
        "  Team Identifier: \n"
        "  Bundle Identifier: (null)\n"
        "  Note: unknown label\n"
        "  Disposition: [disabled]\n";
    auto items = BTMDumpParser::parse(dump, {});
    ASSERT_EQ(items.size(), 4u);
    // "#1a:" is no header: its lines belong to the record before it.
    EXPECT_EQ(find(items, "Swallowed"), nullptr);
    const BTMItem* digits = find(items, "Digits");
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->kind, BTMItem::Kind::loginItem);
    EXPECT_EQ(digits->section, BTMItem::Section::openAtLogin);
    EXPECT_TRUE(digits->isLegacyLoginItem);
    EXPECT_TRUE(digits->enabled);
    EXPECT_EQ(digits->identifier, "u-digits");
    EXPECT_EQ(digits->appPath, "/Applications/Missing App.app");
    EXPECT_TRUE(digits->isOrphan);

    const BTMItem* empty = find(items, "Empty Header");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->kind, BTMItem::Kind::unknown);
    EXPECT_EQ(empty->section, BTMItem::Section::allowInBackground);
    EXPECT_FALSE(empty->isOrphan);  // neither path

    const BTMItem* arabic = find(items, "Arabic");
    ASSERT_TRUE(arabic);
    EXPECT_EQ(arabic->kind, BTMItem::Kind::group);
    EXPECT_EQ(arabic->identifier, "team.ABC");
    // "#4: trailing text" is a field line with an unknown label, so the
    // developer line lands in the Arabic record and reads as none.
    EXPECT_EQ(arabic->developer, std::nullopt);

    const BTMItem* spaced = find(items, "Spaced");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->teamID, std::nullopt);  // trimmed to "Team Identifier:", no field line
    EXPECT_EQ(spaced->bundleID, std::nullopt);
    EXPECT_FALSE(spaced->enabled);
}

TEST(BTMDumpParserTest, ParentsIdentifiersExtensionsAndPaths) {
    TempFolder temp;
    const std::string app = temp.mkdir("Applications/Present.app");
    const std::string plist = temp.write("Library/LaunchAgents/com.present.agent.plist");
    const std::string unknownPlist = temp.write("Library/LaunchAgents/com.unknown.plist");
    const std::string dump =
        "#1:\nUUID: p\nName: parent group\nType: developer\nIdentifier: Team.X\n"
        "#2:\nUUID: c1\nName: child agent\nType: agent\nParent Identifier: Team.X\n"
        "#3:\nUUID: c2\nName: Child.appex\nParent Identifier: Team.X\n"
        "#4:\nUUID: lonely\nName: Lonely\nParent Identifier: no.such.parent\nType: daemon\n"
        "#5:\nUUID: dup1\nName: First\nIdentifier: same.id\nURL: "
        "file://" +
        app +
        "/\nType: app\n"
        "#6:\nUUID: dup2\nName: Second\nIdentifier: same.id\n"
        "#7:\nUUID: ext\nName: Quick Look\nIdentifier: ext.id\nExecutable Path: /Applications/X.app/Contents/"
        "PlugIns/Q.MDIMPORTER/q\n"
        "#8:\nUUID: ext2\nName: Again\nIdentifier: ext.id\n"
        "#9:\nUUID: agent\nName: Present agent\nType: agent\nURL: file://" +
        plist +
        "\n"
        "Executable Path: /usr/libexec/com.apple.x\n"
        "#10:\nUUID: agent2\nName: unknown plist\nType: agent\nURL: file://" +
        unknownPlist +
        "\n"
        "Executable Path: /Applications/Tool.app/Contents/MacOS/tool\n"
        "#11:\nUUID: null\nName: (null)\n"
        "#12:\nName: no uuid\n"
        "#13:\nUUID: bad-url\nName: bad url\nURL: file:///Apps/Bad%2G.app\nExecutable Path: /Apps/Good.app/x\n";
    auto items = BTMDumpParser::parse(dump, {plist});
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"bad url", "First", "Lonely", "parent group", "Present agent",
                                               "unknown plist"}));

    EXPECT_EQ(find(items, "parent group")->childCount, 2);
    EXPECT_EQ(find(items, "Lonely")->kind, BTMItem::Kind::daemon);
    EXPECT_EQ(find(items, "First")->appPath, app);
    EXPECT_FALSE(find(items, "First")->isOrphan);
    EXPECT_EQ(find(items, "First")->kind, BTMItem::Kind::app);

    const BTMItem* agent = find(items, "Present agent");
    EXPECT_EQ(agent->plistPath, plist);
    EXPECT_EQ(agent->appPath, std::nullopt);  // "com.apple.x" holds no ".app" component
    EXPECT_FALSE(agent->isOrphan);

    const BTMItem* unknown = find(items, "unknown plist");
    EXPECT_EQ(unknown->plistPath, std::nullopt);
    EXPECT_EQ(unknown->appPath, "/Applications/Tool.app");
    EXPECT_TRUE(unknown->isOrphan);

    EXPECT_EQ(find(items, "bad url")->appPath, "/Apps/Good.app");  // the URL did not parse
}

TEST(BTMDumpParserTest, AppPartsAndNameOrder) {
    EXPECT_EQ(BTMDumpParser::appPart("/Applications/A.app/Contents/B.app/x"), "/Applications/A.app");
    EXPECT_EQ(BTMDumpParser::appPart("/Applications/Tool.app"), "/Applications/Tool.app");
    EXPECT_EQ(BTMDumpParser::appPart("/usr/libexec/com.apple.x"), "");
    EXPECT_EQ(BTMDumpParser::appPart("/x/Foo.APP/y"), "");

    auto items =
        BTMDumpParser::parse("#1:\nUUID: 1\nName: beta\n#2:\nUUID: 2\nName: Alpha\n#3:\nUUID: 3\nName: alpha\n", {});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Alpha");
    EXPECT_EQ(items[1].name, "alpha");
    EXPECT_EQ(items[2].name, "beta");
}

TEST(BTMDumpParserTest, LoginItemNamesCompared) {
    auto comparison = BTMDumpParser::compareLoginItemNames({"Foo", "bar", "foo"}, {"foo", "Baz"});
    EXPECT_EQ(comparison.dumpNames, (std::vector<std::string>{"bar", "foo"}));
    EXPECT_EQ(comparison.systemEventsNames, (std::vector<std::string>{"baz", "foo"}));
    EXPECT_EQ(comparison.onlyInDump, (std::vector<std::string>{"bar"}));
    EXPECT_EQ(comparison.onlyInSystemEvents, (std::vector<std::string>{"baz"}));
    EXPECT_FALSE(comparison.agrees());
    EXPECT_TRUE(BTMDumpParser::compareLoginItemNames({"A"}, {"a"}).agrees());
}

}  // namespace
}  // namespace btmDumpParserTest
}  // namespace vantry
