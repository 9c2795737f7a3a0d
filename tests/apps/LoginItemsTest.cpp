#include "apps/LoginItems.h"
#include "apps/AppsFixture.h"
#include "base/TextCase.h"

#include <gtest/gtest.h>

namespace vantry {
namespace loginItemsTest {
namespace {

using test::TempFolder;

class LoginItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.configHome = temp.mkdir("config");
        folders.configDirs = {temp.mkdir("etc-xdg")};
    }

    void entry(const std::string& relative, const std::string& name, const std::string& extra = "") {
        temp.write(relative, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=x\n" + extra);
    }

    TempFolder temp;
    DesktopApplications::Folders folders;
};

TEST_F(LoginItemsTest, TheSessionsAutostartEntriesOncePerNameInNameOrder) {
    entry("etc-xdg/autostart/tracker.desktop", "tracker");
    entry("etc-xdg/autostart/zeta.desktop", "zeta");
    entry("config/autostart/Backup.desktop", "Backup", "X-GNOME-Autostart-enabled=false\n");
    entry("config/autostart/alpha.desktop", "Alpha");
    entry("config/autostart/alpha-again.desktop", "ALPHA");  // the same name in another case
    auto items = AppsScanner::listLoginItems(folders);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(lowercased(item.name));
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "backup", "tracker", "zeta"}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_TRUE(items[2].enabled);
    EXPECT_EQ(items[2].path, temp / "etc-xdg/autostart/tracker.desktop");
}

TEST_F(LoginItemsTest, NoAutostartFolderListsNothing) {
    DesktopApplications::Folders none;
    none.configHome = temp / "missing";
    none.configDirs = {temp / "missing-too"};
    EXPECT_TRUE(AppsScanner::listLoginItems(none).empty());
}

}  // namespace
}  // namespace loginItemsTest
}  // namespace vantry
