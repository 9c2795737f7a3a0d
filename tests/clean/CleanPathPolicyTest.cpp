#include "clean/CleanPathPolicy.h"
#include "platform/SystemRoot.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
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
        {"/Users/a/b\tc", refused(R::containsControlCharacters)},
        {"/Users/a/b\nc", refused(R::containsControlCharacters)},
        {"/Users/a/b\x7f", refused(R::containsControlCharacters)},
        {"/Users/a/b\u0085", refused(R::containsControlCharacters)},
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

TEST(CleanPathPolicyTest, NormalisationAndTheLinuxHomes) {
    EXPECT_EQ(CleanPathPolicy::normalize("/a//b/./c/."), "/a/b/c");
    EXPECT_EQ(CleanPathPolicy::normalize("/."), "/");
    EXPECT_EQ(CleanPathPolicy::normalize("/a/"), "/a");

    // The folder that holds the home folders here is treated as /Users is.
    test::ScopedEnv home("HOME", "/home/ada");
    EXPECT_EQ(CleanPathPolicy::evaluate("/home/bob"), CleanPathVerdict::refuse(R::homeDirectoryRoot));
    EXPECT_TRUE(CleanPathPolicy::evaluate("/home/bob/.cache/x").allowed);

    // Under a test system root the system's own names are judged too.
    test::TempFolder root;
    test::ScopedSystemRoot scoped(root.path());
    EXPECT_EQ(CleanPathPolicy::evaluate(root / "usr/bin/x"), CleanPathVerdict::refuse(R::criticalPath));
    EXPECT_EQ(CleanPathPolicy::evaluate(root / "Users/alice"), CleanPathVerdict::refuse(R::homeDirectoryRoot));
    EXPECT_TRUE(CleanPathPolicy::evaluate(root / "Library/Caches/x").allowed);
}

}  // namespace
}  // namespace vantry
