#include "privileged/RemovalOrder.h"

#include "support/EntryExists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry {
namespace removalOrderTest {

namespace fs = std::filesystem;
using test::exists;

// What the order does with an item and its info file, read from its report
// and from the disk: the info file is carried only once the item has left,
// and a Trash move without a place table moves nothing.
TEST(RemovalOrderTest, TheInfoFileFollowsOnlyAnItemThatLeft) {
    struct Case {
        const char* what;
        bool itemAtTheDoor;  // false: nothing there when the targets were made
        RemovalOrder::Lane lane;
        std::function<void(const std::string& item)> meanwhile;
        bool itemLeft;
        bool infoCarried;
    };
    const std::vector<Case> cases{
        {"an item removed", true, RemovalOrder::Lane::permanent, [](const std::string&) {}, true, true},
        {"an item already gone at the door", false, RemovalOrder::Lane::permanent, [](const std::string&) {}, true,
         true},
        {"an item gone on the way", true, RemovalOrder::Lane::permanent,
         [](const std::string& item) { fs::remove(item); }, true, true},
        {"an item replaced after the door", true, RemovalOrder::Lane::permanent,
         [](const std::string& item) {
             std::ofstream(item + ".new") << "another";
             fs::rename(item + ".new", item);  // a new object under the name, never an empty name
         },
         false, false},
        {"a move to the Trash without a place table", true, RemovalOrder::Lane::toTrash, [](const std::string&) {},
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string item = folder / "Trash/files/report";
        const std::string info = folder.write("Trash/info/report.trashinfo", "[Trash Info]\n");
        if (c.itemAtTheDoor) folder.write("Trash/files/report", "report");
        const RemovalTarget itemTarget = RemovalTarget::resolve(item, nullptr);
        const RemovalTarget infoTarget = RemovalTarget::resolve(info, nullptr);
        c.meanwhile(item);

        RemovalOrder order;
        order.lane = c.lane;
        if (c.itemAtTheDoor) order.item = RemovalOrder::Step{&itemTarget, {folder / "Trash", {}}};
        order.info = RemovalOrder::Step{&infoTarget, {folder / "Trash", {}}};
        const auto report = order.carryOut();

        EXPECT_EQ(report.item.left(), c.itemLeft);
        EXPECT_EQ(report.info.has_value(), c.infoCarried);
        if (report.info) {
            EXPECT_TRUE(report.info->left());
        }
        EXPECT_EQ(exists(info), !c.infoCarried);
        EXPECT_EQ(exists(item), !c.itemLeft && c.itemAtTheDoor);
    }
}

}  // namespace removalOrderTest
}  // namespace vantry
