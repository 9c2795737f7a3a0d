#include "processes/ProjectResolver.h"

#include "platform/SystemRoot.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace projectResolverTest {
namespace {

using namespace std::chrono_literals;

struct FakeClock {
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1000000s);
    ProjectResolver::Clock function() {
        return [this] { return now; };
    }
};

TEST(ProjectResolverTest, TrimsToTheDeepestDependencyFolder) {
    EXPECT_EQ(trimDependencyPath("/w/shop/node_modules/vite/bin"), "/w/shop");
    EXPECT_EQ(trimDependencyPath("/w/shop/node_modules/a/node_modules/b"), "/w/shop/node_modules/a");
    EXPECT_EQ(trimDependencyPath("/w/shop/src"), "/w/shop/src");
    EXPECT_EQ(trimDependencyPath("/target/x"), "/");
}

TEST(ProjectResolverTest, FindsTheNearestStrongMarkerElseTheNearestWeakOne) {
    test::TempFolder work;
    work.write("shop/package.json", "{}");
    work.write("shop/a/b/c/Makefile");
    work.mkdir("shop/a/b/c/d");
    work.write("shop/node_modules/vite/bin/vite.js");
    work.write("repo/.git/HEAD");
    work.write("repo/src/lib/main.c");
    work.write("worktree/.git", "gitdir: /elsewhere");
    work.write("worktree/src/x.c");
    work.mkdir("shop/empty");
    FakeClock clock;
    ProjectResolver resolver(10, 300, clock.function());

    EXPECT_EQ(resolver.projectName(work / "shop/a/b/c/d"), std::nullopt) << "an empty folder ends the walk";
    EXPECT_EQ(resolver.projectName(work / "shop/a/b/c"), "shop") << "strong marker wins over a lower weak one";
    EXPECT_EQ(resolver.projectName(work / "shop/node_modules/vite/bin"), "shop");
    EXPECT_EQ(resolver.projectName(work / "repo/src/lib"), "repo");
    EXPECT_EQ(resolver.projectName(work / "worktree/src"), "worktree");
    EXPECT_EQ(resolver.projectName(work / "shop/empty"), "shop") << "the project folder's answer is cached above it";
    EXPECT_EQ(resolver.projectName(std::nullopt), std::nullopt);
    EXPECT_EQ(resolver.projectName(std::string()), std::nullopt);
}

TEST(ProjectResolverTest, StopsAtTheHomeFolderAndTheRoot) {
    const std::string home = homeFolder();
    test::TempFolder scratch;  // make sure the sandbox home exists
    std::filesystem::create_directories(home + "/Downloads/inner");
    { std::ofstream(home + "/package.json") << "{}"; }
    FakeClock clock;
    ProjectResolver resolver(10, 300, clock.function());
    EXPECT_EQ(resolver.projectName(home + "/Downloads/inner"), std::nullopt)
        << "the project file in the home folder itself does not count";
    EXPECT_EQ(resolver.projectName(home), std::nullopt);
    EXPECT_EQ(resolver.projectName("/"), std::nullopt);
    EXPECT_EQ(resolver.projectName("~"), std::nullopt);
    std::size_t listed = resolver.listingsMade();
    EXPECT_EQ(resolver.projectName(home + "/."), std::nullopt);
    EXPECT_EQ(resolver.listingsMade(), listed);
    std::filesystem::remove(home + "/package.json");
    std::filesystem::remove_all(home + "/Downloads");
}

TEST(ProjectResolverTest, HopBudgetAndCachedNegativesBelow) {
    test::TempFolder work;
    work.write("deep/package.json", "{}");
    std::string path = "deep";
    for (int i = 0; i < 10; ++i) {
        path += "/l" + std::to_string(i);
        work.write(path + "/keep.txt");
    }
    FakeClock clock;
    ProjectResolver tight(10, 300, clock.function());
    EXPECT_EQ(tight.projectName(work / path), std::nullopt) << "the manifest is the 11th folder";
    ProjectResolver roomy(11, 300, clock.function());
    EXPECT_EQ(roomy.projectName(work / path), "deep");

    work.write("Downloads/x.zip");
    work.write("Downloads/tool/package.json", "{}");
    ProjectResolver resolver(10, 300, clock.function());
    EXPECT_EQ(resolver.projectName(work / "Downloads"), std::nullopt);
    EXPECT_EQ(resolver.projectName(work / "Downloads/tool"), "tool") << "a negative above never answers for a folder below";
    std::size_t listed = resolver.listingsMade();
    EXPECT_EQ(resolver.projectName(work / "Downloads"), std::nullopt) << "the negative still answers for its own folder";
    EXPECT_EQ(resolver.listingsMade(), listed);
}

TEST(ProjectResolverTest, AProcessInTheHomeFolderOrAStopFolderHidesNoProjectBelow) {
    const std::string home = homeFolder();
    test::TempFolder scratch;
    std::filesystem::create_directories(home + "/Projects/shop/src");
    { std::ofstream(home + "/Projects/shop/package.json") << "{}"; }
    { std::ofstream(home + "/Projects/shop/src/main.js") << ""; }
    FakeClock clock;
    ProjectResolver resolver(10, 300, clock.function());
    EXPECT_EQ(resolver.projectName(home), std::nullopt);
    EXPECT_EQ(resolver.projectName(home + "/Projects/shop/src"), "shop");
    std::filesystem::remove_all(home + "/Projects");
}

TEST(ProjectResolverTest, AStaleProjectAboveIsPassedOver) {
    test::TempFolder work;
    work.write("shop/package.json", "{}");
    work.write("shop/src/main.js");
    FakeClock clock;
    ProjectResolver resolver(10, 300, clock.function());
    EXPECT_EQ(resolver.projectName(work / "shop"), "shop");
    std::filesystem::remove(work / "shop/package.json");
    EXPECT_EQ(resolver.projectName(work / "shop/src"), "shop") << "the fresh project above answers";
    clock.now += 301s;
    EXPECT_EQ(resolver.projectName(work / "shop/src"), std::nullopt) << "a stale entry is passed over";
}

TEST(ProjectResolverTest, LinksShareOneAnswer) {
    test::TempFolder work;
    work.write("real/go.mod");
    work.write("real/cmd/main.go");
    work.symlink("one", work / "real/cmd");
    work.symlink("two", work / "real/cmd");
    FakeClock clock;
    ProjectResolver resolver(10, 300, clock.function());
    EXPECT_EQ(resolver.projectName(work / "one"), "real");
    std::size_t listed = resolver.listingsMade();
    EXPECT_EQ(resolver.projectName(work / "two"), "real");
    EXPECT_EQ(resolver.listingsMade(), listed);

    // A stop folder reached through a link is judged by its target.
    work.symlink("home-link", homeFolder());
    EXPECT_EQ(resolver.projectName(work / "home-link"), std::nullopt);
    EXPECT_EQ(resolver.listingsMade(), listed);
}

}  // namespace
}  // namespace projectResolverTest
}  // namespace vantry
