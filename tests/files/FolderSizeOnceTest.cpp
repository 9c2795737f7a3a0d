#include "files/BytesOnce.h"
#include "files/DirectorySizer.h"
#include "files/FileInventory.h"
#include "support/GenProperty.h"
#include "support/GenTrees.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

namespace vantry {
namespace folderSizeOnceTest {
namespace {

// Every walk that sizes a folder for a page (Explore's folder sizes, the
// disk scan's totals, the findings' sizes) says what du says of a tree with
// hard links inside it, across folders and beside mounted file systems.
// On a tmpfs a folder and a short link take no blocks, so the files' blocks,
// each object once, are the whole of it.
TEST(FolderSizeOnceTest, EveryFolderSizeCountsEachObjectOnceAsDuDoes) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        auto ground = test::TreeGround::make(temp / "ground");
        if (!ground) return ground.error();
        test::TreeShape shape;
        shape.longLinks = false;
        auto run = test::runProperty("folder sizes count each object once", [&] {
            const auto tree = *test::genTree(shape);
            RC_ASSERT(ground->materialise(tree).has_value());
            const std::string& top = ground->folder();
            const auto du = test::diskUsage(top, true);
            RC_ASSERT(du.has_value());
            RC_LOG() << "du says " << *du << "\n";

            const auto walked = FileInventory::allocatedSize(top, [] { return false; });
            RC_ASSERT(walked.has_value());
            RC_ASSERT(walked->bytes == *du);

            const auto reach = DirectorySizer::reach(top, ScanScope{true}, ScanBeacon::Hand{});
            RC_ASSERT(reach.has_value());
            RC_ASSERT(reach->bytes == *du);

            // Every name holds its own file's size and knows its other
            // names; the items hold each object once only summed by object.
            const auto listed = FileInventory::files(top, DiskCategoryID::other, 256, [] { return false; });
            std::int64_t itemBytes = 0;
            std::set<std::pair<dev_t, ino_t>> objects;
            for (std::size_t index = 0; index < listed.items.size(); ++index) {
                struct stat info {};
                RC_ASSERT(::lstat(listed.items.path(index).c_str(), &info) == 0);
                const FileCandidate item = listed.items.candidate(index);
                RC_ASSERT(item.bytes == static_cast<std::int64_t>(info.st_blocks) * 512);
                RC_ASSERT(item.otherNames == static_cast<int>(info.st_nlink) - 1);
                if (objects.emplace(info.st_dev, info.st_ino).second) itemBytes += item.bytes;
            }
            RC_ASSERT(listed.bytesSeen == *du);
            RC_ASSERT(itemBytes == *du);
            // A total over the items, as the pages make them, says the same.
            BytesOnce byItems;
            BytesOnce byFiles;
            for (std::size_t index = 0; index < listed.items.size(); ++index) {
                byItems.add(listed.items.bytes(index), listed.items.sharedObjects(index));
                byFiles.add(listed.items.candidate(index));
            }
            RC_ASSERT(byItems.total() == *du);
            RC_ASSERT(byFiles.total() == *du);
        });
        if (run.cases < test::kPropertyCases) return "ran " + std::to_string(run.cases) + " cases";
        return run.report;
    });
}

}  // namespace
}  // namespace folderSizeOnceTest
}  // namespace vantry
