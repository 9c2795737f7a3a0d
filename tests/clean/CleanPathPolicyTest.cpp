#include "removal/CleanPathPolicy.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace cleanPathPolicyTest {
namespace {

using R = CleanPathRefusal;

TEST(CleanPathPolicyTest, VerdictsOfThePolicyTables) {
    const auto allowed = CleanPathVerdict::allow();
    auto refused = [](R refusal) { return CleanPathVerdict::refuse(refusal); };
    struct Case {
        std::string path;
        CleanPathVerdict expected;
    } cases[] = {
        {"a/b", refused(R::notAbsolute)},
        {"", refused(R::notAbsolute)},
        {"/Users/a/../b", refused(R::containsParentTraversal)},
        {"/Users/a/..b/c", allowed},
        {"/Users/a/.../c", allowed},
        // A name the disk can hold is judged as any other name.
        {"/Users/a/b\tc", allowed},
        {"/Users/a/b\nc", allowed},
        {"/Users/a/b\x7f", allowed},
        {"/Users/a/b\u0085", allowed},
        {"/Users/a/b\n/../c", refused(R::containsParentTraversal)},
        {"/Users/a/b\n", allowed},
        {"/", refused(R::criticalPath)},
        {"/Users", refused(R::criticalPath)},
        {"/Library", refused(R::criticalPath)},
        {"/Library/Caches/x", allowed},
        {"/usr/local/Cellar/x", allowed},
        {"/usr/local", refused(R::criticalPath)},
        {"/usr/bin/x", refused(R::criticalPath)},
        {"/opt/homebrew", refused(R::criticalPath)},
        {"/Users/alice", refused(R::homeDirectoryRoot)},
        {"/Users/alice/", refused(R::homeDirectoryRoot)},
        {"/Users/alice/Library", allowed},
        {"/Users/Shared", refused(R::criticalPath)},
        {"/Users/Guest/x", refused(R::criticalPath)},
        {"/private/var/db/receipts/x.bom", allowed},
        {"/private/var/db/receipts/x.txt", refused(R::criticalPath)},
        {"/private/var/db/diagnostics/Special/x", allowed},
        {"/PRIVATE/var/db/powerlog/Library/PerfPowerTelemetry/BackgroundProcessing/"
         "CurrentBackgroundProcessingDB.bgsql-wal",
         refused(R::criticalPath)},
        {"/private/var/folders/ab/cd/C/com.crowdstrike.falcon/x", refused(R::endpointSecurityPath)},
        {"/private/var/folders/ab/cd/C/com.example/x", allowed},
        {"/System/Library/Caches/com.apple.coresymbolicationd/data/x", allowed},
        {"/System/Library/Caches/x", refused(R::criticalPath)},
        {"/home", refused(R::criticalPath)},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanPathPolicy::evaluate(c.path), c.expected) << c.path;
}

Places placesWithHome(const std::string& home, const std::string& systemRoot = {}) {
    Places::Sources sources;
    sources.home = home;
    sources.systemRoot = systemRoot;
    return Places(sources);
}

TEST(CleanPathPolicyTest, NormalisationAndTheSystemRoot) {
    EXPECT_EQ(CleanPathPolicy::normalize("/a//b/./c/."), "/a/b/c");
    EXPECT_EQ(CleanPathPolicy::normalize("/."), "/");
    EXPECT_EQ(CleanPathPolicy::normalize("/a/"), "/a");
    EXPECT_EQ(CleanPathPolicy::normalize("/a/../b"), "/a/../b");  // ".." is refused, never resolved

    // Under a test system root the system's own names are judged too.
    test::TempFolder root;
    Places places = placesWithHome(root.mkdir("home/ada"), root.path());
    EXPECT_EQ(CleanPathPolicy::evaluate(root / "usr/bin/x", places), CleanPathVerdict::refuse(R::criticalPath));
    EXPECT_EQ(CleanPathPolicy::evaluate(root / "Users/alice", places), CleanPathVerdict::refuse(R::homeDirectoryRoot));
    EXPECT_TRUE(CleanPathPolicy::evaluate(root / "Library/Caches/x", places).allowed);
}

// A whole Linux home is never offered, nor are the trees the system keeps.
TEST(CleanPathPolicyTest, LinuxHomesAndSystemTrees) {
    // The made-up home lies under a root of the test's own.
    test::TempFolder root;
    const std::string homes = root.mkdir("var/home");
    Places places = placesWithHome(homes + "/ada", root.path());
    const auto allowed = CleanPathVerdict::allow();
    const auto critical = CleanPathVerdict::refuse(R::criticalPath);
    const auto home = CleanPathVerdict::refuse(R::homeDirectoryRoot);
    struct Case {
        std::string path;
        CleanPathVerdict expected;
    } cases[] = {
        {"/home/bob", home},
        {"/home/bob/", home},
        {"/home/bob/.cache/x", allowed},
        {homes + "/ada", home},  // the folder that holds this home counts as /Users
        {homes + "/bob", home},
        {homes + "/ada/.cache", allowed},
        {"/root", critical},
        {"/root/.cache/x", critical},
        {"/boot/efi/EFI/x", critical},
        {"/proc/1/status", critical},
        {"/sys/class/x", critical},
        {"/dev/shm/x", critical},
        {"/etc/hosts", critical},
        {"/usr/share/x", critical},
        {"/var/lib/dpkg/status", critical},
        {"/VAR/LIB/x", critical},
        {"/var/libx/y", allowed},
        {"/srv/www", critical},
        {"/snap/core/1", critical},
        {"/run", critical},
        {"/run/user/1000/x", critical},
        {"/run/media/ada", critical},
        {"/run/media/ada/USB", critical},
        {"/run/media/ada/USB/photo.jpg", allowed},
        {"/run/media/ada/USB/", critical},
        {"/var/cache/apt/x.deb", allowed},
        {"/var/log/syslog.1", allowed},
        {"/media/ada/USB/x", allowed},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanPathPolicy::evaluate(c.path, places), c.expected) << c.path;

    // A home directly in "/" has no folder of homes; the home itself is still one.
    Places rooted = placesWithHome("/ada", root.path());
    EXPECT_EQ(CleanPathPolicy::evaluate("/ada", rooted), home);
    EXPECT_TRUE(CleanPathPolicy::evaluate("/ada/x", rooted).allowed);
    EXPECT_TRUE(CleanPathPolicy::evaluate("/opt/x", rooted).allowed);
}

}  // namespace
}  // namespace cleanPathPolicyTest
}  // namespace vantry
