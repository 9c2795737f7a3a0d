#include "platform/RemovalTarget.h"

#include "platform/PathResolution.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace removalTargetTest {
namespace {

using test::TempFolder;

// Where the guard judged a path before the target carried it: the parent
// resolved with the last name kept, and where it leads unless that is the
// same place or a link that leads nowhere.
std::optional<std::string> textualLeadsTo(const std::string& path, const std::string& located) {
    struct stat info {};
    const bool dangling = ::lstat(located.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
                          ::stat(located.c_str(), &info) != 0;
    if (dangling) return std::nullopt;
    std::string leads = resolveSymbolicLinks(path);
    if (leads == located) return std::nullopt;
    return leads;
}

// The door reads through its descriptors what the textual resolution read
// name by name, for every shape of path a caller hands the guard: the item
// as the kernel reaches it, a trailing "/" following the last name.
TEST(RemovalTargetTest, TheDoorLocatesAPathAsItsTextResolves) {
    TempFolder folder;
    const std::string real = folder.mkdir("real");
    folder.write("real/f", "x");
    folder.mkdir("real/d");
    folder.symlink("linked", "real");
    folder.symlink("real/lf", "f");
    folder.symlink("real/dl", "missing");
    folder.symlink("real/ld", "../real/d");
    folder.symlink("real/abs", real + "/f");
    folder.symlink("real/loop", "loop");

    struct Case {
        const char* path;
        std::string located;
        std::optional<std::string> leadsTo;
    };
    const Case cases[] = {
        {"real/f", real + "/f", std::nullopt},
        {"linked/f", real + "/f", std::nullopt},
        {"linked/lf", real + "/lf", real + "/f"},
        {"linked/abs", real + "/abs", real + "/f"},
        {"linked/ld", real + "/ld", real + "/d"},
        {"linked/dl", real + "/dl", std::nullopt},
        {"linked/loop", real + "/loop", std::nullopt},
        {"linked/missing", real + "/missing", std::nullopt},
        {"missing/x/y", folder / "missing/x/y", std::nullopt},
        {"linked/d/", real + "/d", std::nullopt},
        {"linked/ld/", real + "/d", std::nullopt},
        {"linked/d/.", real + "/d", std::nullopt},
        {"linked/d/..", real, std::nullopt},
    };
    for (const auto& item : cases) {
        const std::string path = folder / item.path;
        SCOPED_TRACE(item.path);
        const RemovalTarget target = RemovalTarget::resolve(path, nullptr);
        EXPECT_EQ(target.expanded, path);
        EXPECT_EQ(target.standard, item.located);
        EXPECT_EQ(target.leadsTo, item.leadsTo);
        EXPECT_EQ(target.source, target.standard);  // no bind mount holds it
        // The same answer the text reaches.
        const std::string located =
            path.ends_with('/') ? resolveSymbolicLinks(path) : resolveParentKeepingName(path);
        EXPECT_EQ(target.standard, located);
        EXPECT_EQ(target.leadsTo, textualLeadsTo(path, located));
    }
    // A list names each folder once; what it finds is what each path finds alone.
    std::vector<std::string> paths;
    for (const auto& item : cases) paths.push_back(folder / item.path);
    paths.push_back(folder / "real/f");
    const auto targets = RemovalTarget::resolveAll(paths, nullptr);
    ASSERT_EQ(targets.size(), paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const RemovalTarget alone = RemovalTarget::resolve(paths[index], nullptr);
        EXPECT_EQ(targets[index].standard, alone.standard) << paths[index];
        EXPECT_EQ(targets[index].leadsTo, alone.leadsTo) << paths[index];
        EXPECT_EQ(targets[index].identity, alone.identity) << paths[index];
    }
}

// The identity is the link's own, read through the folder the location names.
TEST(RemovalTargetTest, TheIdentityIsOfWhatTheLocationNames) {
    TempFolder folder;
    folder.write("real/f", "x");
    folder.symlink("linked", "real");
    folder.symlink("real/lf", "f");
    const RemovalTarget link = RemovalTarget::resolve(folder / "linked/lf", nullptr);
    struct stat own {};
    ASSERT_EQ(::lstat((folder / "real/lf").c_str(), &own), 0);
    ASSERT_TRUE(link.exists());
    EXPECT_EQ(link.identity->inode, own.st_ino);
    EXPECT_TRUE(S_ISLNK(link.type));

    const RemovalTarget none = RemovalTarget::resolve(folder / "real/missing", nullptr);
    EXPECT_FALSE(none.exists());
    // A file named as a folder is nothing, as the kernel has it.
    EXPECT_FALSE(RemovalTarget::resolve(folder / "real/f/", nullptr).exists());
}

// "~" is the process's home for the guard; the funnel, which refuses a path
// that is not absolute, reads no identity of it.
TEST(RemovalTargetTest, ATildeIsTheProcessHomeAndCarriesNoIdentity) {
    TempFolder home;
    home.write("Library/Caches/x", "1");
    test::ScopedEnv env("HOME", home.path());
    const RemovalTarget target = RemovalTarget::resolve("~/Library/Caches/x", nullptr);
    EXPECT_EQ(target.given, "~/Library/Caches/x");
    EXPECT_EQ(target.expanded, home / "Library/Caches/x");
    EXPECT_EQ(target.standard, resolveParentKeepingName(home / "Library/Caches/x"));
    EXPECT_FALSE(target.exists());
    for (const char* odd : {"", "relative/x", "~bob/x"}) {
        const RemovalTarget left = RemovalTarget::resolve(odd, nullptr);
        EXPECT_EQ(left.expanded, odd);
        EXPECT_TRUE(left.standard.empty()) << odd;
    }
}

}  // namespace
}  // namespace removalTargetTest
}  // namespace vantry
