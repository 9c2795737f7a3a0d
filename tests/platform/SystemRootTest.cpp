#include "platform/OwnFolders.h"
#include "platform/SystemRoot.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantry {
namespace systemRootTest {
namespace {

using test::ScopedEnv;
using test::ScopedSystemRoot;
using test::TempFolder;

TEST(SystemRootTest, ResolvesAbsolutePathsUnderTheTestRootAndBack) {
    EXPECT_EQ(SystemRoot::resolve("/Applications"), "/Applications");
    {
        ScopedSystemRoot root("/tmp/fake-root/");
        EXPECT_EQ(SystemRoot::root(), "/tmp/fake-root");
        EXPECT_EQ(SystemRoot::resolve("/Applications/Foo.app"), "/tmp/fake-root/Applications/Foo.app");
        EXPECT_EQ(SystemRoot::resolve("relative/path"), "relative/path");
        EXPECT_EQ(SystemRoot::systemPath("/tmp/fake-root/Library/Caches"), "/Library/Caches");
        EXPECT_EQ(SystemRoot::systemPath("/tmp/fake-root"), "/");
        // A sibling that merely shares the prefix is not under the root.
        EXPECT_EQ(SystemRoot::systemPath("/tmp/fake-rootless/x"), "/tmp/fake-rootless/x");
    }
    EXPECT_EQ(SystemRoot::root(), "");
}

TEST(SystemRootTest, TildeExpansionReplacesOnlyALeadingTildeOfTheUser) {
    ScopedEnv home("HOME", "/home/ada/");
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"~", "/home/ada"},
        {"~/Library/Caches", "/home/ada/Library/Caches"},
        {"~bob/x", "~bob/x"},
        {"/abs/~/x", "/abs/~/x"},
        {"", ""},
        {"relative", "relative"},
    };
    for (const auto& c : cases) EXPECT_EQ(expandTilde(c.input), c.expected) << c.input;
}

TEST(OwnFoldersTest, FoldersFollowXdgAndArePrivate) {
    TempFolder temp;
    ScopedEnv data("XDG_DATA_HOME", temp / "data");
    ScopedEnv config("XDG_CONFIG_HOME", temp / "config");
    EXPECT_EQ(applicationSupportFolder(), temp / "data/Vantry");
    EXPECT_EQ(preferencesFolder(), temp / "config/vantry");
    struct stat info {};
    ASSERT_EQ(::stat((temp / "data/Vantry").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A relative XDG value is ignored, as the XDG rules say.
    ScopedEnv relative("XDG_DATA_HOME", "relative/data");
    ScopedEnv home("HOME", temp / "home");
    EXPECT_EQ(xdgDataHome(), temp / "home/.local/share");
}

}  // namespace
}  // namespace systemRootTest
}  // namespace vantry
