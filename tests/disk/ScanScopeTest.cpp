#include "files/ScanScope.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <gtest/gtest.h>

namespace vantry {
namespace scanScopeTest {
namespace {

TEST(ScanScopeTest, OtherAppDataIsTheThirteenLibraryFoldersOfTheHome) {
    const std::string h = "/Users/someone";
    struct Case {
        std::string path;
        bool expected;
    } cases[] = {
        {h + "/Library/Containers/com.apple.mail/Data", true},
        {h + "/Library/Caches", true},
        {h + "/Library/Caches/", true},
        {h + "/Library/Group Containers/group.x/y", true},
        {h + "/Library/Saved Application State/a.savedState", true},
        {h + "/Library/Application Support/Vantry/scans.json", false},
        {h + "/Library/Application Support/VantryBeta", false},
        {h + "/Library/Caches/com.vantry.app", false},
        {h + "/Library/Caches/com.vantry", true},  // not the app's own prefix
        {h + "/Library/CachesOld/x", false},
        {h + "/Documents/report.pdf", false},
        {"/Library/Caches/x", false},
        {h, false},
        {h + "/library/caches/x", false},  // exact letter case
        {h + "//Library/./Logs/SomeApp", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ScanScope::isOtherAppData(c.path, h), c.expected) << c.path;
    EXPECT_TRUE(ScanScope::isOtherAppData("~/Library/Logs/SomeApp", homeFolder()));
    EXPECT_TRUE(ScanScope::isOtherAppData(h + "/Library/Logs/x", h + "/"));
}

TEST(ScanScopeTest, TheCurrentScopeLogsOnlyChanges) {
    EXPECT_FALSE(ScanScope::current().readsOtherAppData);
    Log::clearRecent();
    ScanScope::setCurrent(false);
    EXPECT_TRUE(Log::recent().empty());
    ScanScope::setCurrent(true);
    EXPECT_TRUE(ScanScope::current().readsOtherAppData);
    ScanScope::setCurrent(true);
    ScanScope::setCurrent(false);
    auto lines = Log::recent();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "scan scope now full");
    EXPECT_EQ(lines[0].category, "scan-scope");
    EXPECT_EQ(lines[1].message, "scan scope now unprotected-only");
}

}  // namespace
}  // namespace scanScopeTest
}  // namespace vantry
