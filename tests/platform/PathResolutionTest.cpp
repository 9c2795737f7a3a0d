#include "platform/PathResolution.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace pathResolutionTest {
namespace {

TEST(PathResolutionTest, StandardizingIsTextual) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"/a//b/./c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/../x", "/x"}, {"/", "/"},
        {"//", "/"},              {"a/./b/", "a/b"},      {"a/../b", "a/../b"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(standardizePath(c.input), c.expected) << c.input;
}

TEST(PathResolutionTest, ComponentsStartWithTheRoot) {
    auto components = pathComponents("/users/ann/x/");
    ASSERT_EQ(components.size(), 4u);
    EXPECT_EQ(components[0], "/");
    EXPECT_EQ(components[3], "x");
    EXPECT_EQ(pathComponents("/").size(), 1u);
    EXPECT_EQ(pathComponents("a//b").size(), 2u);
}

TEST(PathResolutionTest, LinksAreFollowedLikeTheKernelDoes) {
    test::TempFolder temp;
    temp.mkdir("real/inner");
    temp.mkdir("other");
    temp.symlink("abs", temp / "real");          // absolute target
    temp.symlink("rel", "real/inner");           // relative target
    temp.symlink("real/up", "../other");         // relative target with ".."
    temp.symlink("loop1", "loop2");
    temp.symlink("loop2", "loop1");

    EXPECT_EQ(resolveSymbolicLinks(temp / "abs/inner/file"), temp / "real/inner/file");
    EXPECT_EQ(resolveSymbolicLinks(temp / "rel"), temp / "real/inner");
    // ".." after a link goes to the parent of the target, not of the link.
    EXPECT_EQ(resolveSymbolicLinks(temp / "rel/.."), temp / "real");
    EXPECT_EQ(resolveSymbolicLinks(temp / "real/up/x"), temp / "other/x");
    // Names that do not exist are kept as written.
    EXPECT_EQ(resolveSymbolicLinks(temp / "abs/missing/./deeper/"), temp / "real/missing/deeper");
    // A loop ends; the result still names the place.
    EXPECT_EQ(resolveSymbolicLinks(temp / "loop1").rfind(temp.path(), 0), 0u);
    EXPECT_EQ(resolveSymbolicLinks("relative/./x"), "relative/x");
}

TEST(PathResolutionTest, TheParentIsResolvedAndTheLastNameKept) {
    test::TempFolder temp;
    temp.mkdir("real");
    temp.symlink("abs", temp / "real");
    temp.symlink("real/link", "/usr");
    EXPECT_EQ(resolveParentKeepingName(temp / "abs/link"), temp / "real/link");
    EXPECT_EQ(resolveParentKeepingName(temp / "abs/link/"), temp / "real/link");
    EXPECT_EQ(resolveSymbolicLinks(temp / "abs/link"), "/usr");
    EXPECT_EQ(resolveParentKeepingName(temp / "abs/."), temp / "real");
    EXPECT_EQ(resolveParentKeepingName(temp / "abs/.."), temp.path());
    EXPECT_EQ(resolveParentKeepingName("/"), "/");
    EXPECT_EQ(resolveParentKeepingName("/etc"), "/etc");
}

}  // namespace
}  // namespace pathResolutionTest
}  // namespace vantry
