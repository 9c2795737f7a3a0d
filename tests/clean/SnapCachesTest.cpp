// A snap keeps a cache in common/ and one in each revision it kept; its
// `current` link names one revision and is no second copy of it.
#include "CleanDetectorFixture.h"

#include "clean/ContainerCachesDetector.h"
#include "clean/CleanFindingDedup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <numeric>

namespace vantry {
namespace snapCachesTest {
namespace {

using Paths = std::vector<std::string>;

class SnapCachesTest : public test::CleanDetectorFixture {};

TEST_F(SnapCachesTest, EachRevisionsCacheAndCommonsAreOfferedOnceNeverThroughCurrent) {
    file("snap/notes/x1/.cache/thumbs.bin", 40000);
    file("snap/notes/x2/.cache/thumbs.bin", 30000);
    file("snap/notes/common/.cache/index", 20000);
    file("snap/notes/x2/Documents/note.txt", 100);
    ASSERT_EQ(::symlink("x2", (home + "/snap/notes/current").c_str()), 0);
    ContainerCachesDetector detector(CleanTarget::containerCaches);
    const auto findings = detect(detector);
    EXPECT_EQ(relativePaths(findings),
              (Paths{"snap/notes/common/.cache", "snap/notes/x1/.cache", "snap/notes/x2/.cache"}));
    // The sizes are the blocks of the three caches' files, each once.
    const auto blocks = [&](const std::string& relative) {
        struct stat status {};
        ::lstat((home + "/" + relative).c_str(), &status);
        return static_cast<std::int64_t>(status.st_blocks) * 512;
    };
    std::int64_t total = 0;
    for (const auto& finding : findings) total += finding.bytes;
    EXPECT_EQ(total, blocks("snap/notes/x1/.cache/thumbs.bin") + blocks("snap/notes/x2/.cache/thumbs.bin") +
                         blocks("snap/notes/common/.cache/index"));
    // Nothing a snap saved is among them.
    for (const auto& finding : findings) EXPECT_EQ(finding.path.find("Documents"), std::string::npos) << finding.path;

    // The snap running keeps them all.
    context.runningBundleIDs = std::set<std::string>{"notes"};
    EXPECT_TRUE(detect(detector).empty());
}

}  // namespace
}  // namespace snapCachesTest
}  // namespace vantry
