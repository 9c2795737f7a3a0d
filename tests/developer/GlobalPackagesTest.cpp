// Global packages: the four managers' answers, the listing's order and what
// it asks, the newest versions and the update lines.
#include "DeveloperFixtures.h"

#include "developer/GlobalPackages.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace globalPackagesTest {
namespace {

using test::FakeCommandRunner;

using test::present;
using test::printed;

std::vector<std::string> names(const std::vector<GlobalPackage>& packages) {
    std::vector<std::string> result;
    for (const auto& package : packages) result.push_back(package.id + "@" + package.version);
    return result;
}

TEST(GlobalPackagesTest, NpmAndPnpmJsonGiveTheirDependenciesLeavingOutTheManagersThemselves) {
    struct Case {
        std::string json;
        std::string manager;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {R"({"dependencies":{"npm":{"version":"10.1.0"},"corepack":{"version":"0.2"},"eslint":{"version":"8.57.0"}}})",
         "npm", {"npm:eslint@8.57.0"}},
        {R"([{"dependencies":{"typescript":{"version":"5.4.2"}}},{"dependencies":{"other":{}}}])", "pnpm",
         {"pnpm:typescript@5.4.2"}},
        {"[]", "pnpm", {}},
        {R"({"dependencies":{"nover":{},"numeric":{"version":3},"flat":"1.0"}})", "npm",
         {"npm:flat@", "npm:nover@", "npm:numeric@"}},
        {R"({"dependencies":[1,2]})", "npm", {}},
        {R"({"name":"lib"})", "npm", {}},
        {"npm ERR! code E404\n{", "npm", {}},
        {"", "npm", {}},
        {R"({"dependencies":{"pnpm":{"version":"9"}}})", "pnpm", {}},
    };
    for (const auto& [json, manager, found] : cases) {
        std::vector<GlobalPackage> packages;
        GlobalPackages::readJSON(json, manager, packages);
        EXPECT_EQ(names(packages), found) << json;
    }
    std::vector<GlobalPackage> packages;
    GlobalPackages::readJSON(R"({"dependencies":{"eslint":{"version":"8.57.0"}}})", "npm", packages);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].uninstall, "npm rm -g 'eslint'");
    EXPECT_EQ(packages[0].uninstallArguments, (std::vector<std::string>{"npm", "rm", "-g", "eslint"}));
    EXPECT_FALSE(packages[0].latest);
}

TEST(GlobalPackagesTest, YarnLinesSplitTheirQuotedTextAtTheLastAt) {
    std::vector<GlobalPackage> packages;
    GlobalPackages::readYarn("yarn global v1.22.19\n"
                             "info \"@vue/cli@5.0.8\" has binaries:\n"
                             "   - vue\n"
                             "info \"create-react-app@5.0.1\" has binaries:\n"
                             "info \"@scoped\" has binaries:\n"
                             "info \"noversion\" has binaries:\n"
                             "info \"unclosed@1.0 has binaries:\n"
                             "Done in 0.05s.\n",
                             packages);
    EXPECT_EQ(names(packages), (std::vector<std::string>{"yarn:@vue/cli@5.0.8", "yarn:create-react-app@5.0.1"}));
    EXPECT_EQ(packages[0].uninstall, "yarn global remove '@vue/cli'");
}

TEST(GlobalPackagesTest, BunTreeLinesDropTheirDrawingAndLinesWithoutAVersion) {
    std::vector<GlobalPackage> packages;
    GlobalPackages::readBun("/home/ada/.bun/install/global node_modules (2)\n"
                            "\u251C\u2500\u2500 eslint@9.0.0\n"
                            "  \u2514\u2500\u2500 prettier@3.2.5  \n"
                            "\u2514\u2500\u2500 @x\n",
                            packages);
    EXPECT_EQ(names(packages), (std::vector<std::string>{"bun:eslint@9.0.0", "bun:prettier@3.2.5"}));
    EXPECT_EQ(packages[1].uninstall, "bun rm -g 'prettier'");
}

TEST(GlobalPackagesTest, ANameThatIsNotAPlainPackageNameIsListedWithoutAnUninstall) {
    std::vector<GlobalPackage> packages;
    GlobalPackages::readYarn("info \"x;touch pwned@1.0\" has binaries:\n", packages);
    GlobalPackages::readBun("\u251C\u2500\u2500 has space@1.0\n", packages);
    ASSERT_EQ(packages.size(), 2u);
    for (const auto& package : packages) {
        EXPECT_TRUE(package.uninstall.empty()) << package.name;
        EXPECT_TRUE(package.uninstallArguments.empty()) << package.name;
    }
}

TEST(GlobalPackagesTest, TheListingAsksOnlyPresentManagersAndSortsByNameIgnoringCase) {
    FakeCommandRunner runner;
    runner.answer("/usr/bin/npm", {"ls", "-g", "--depth=0", "--json"},
                  printed(R"({"dependencies":{"Zod":{"version":"3"},"yargs":{"version":"17"},"shared":{"version":"1"}}})"));
    runner.answer("/usr/bin/bun", {"pm", "ls", "-g"}, printed("\u2514\u2500\u2500 shared@2\n\u251C\u2500\u2500 abc@1\n"));
    const auto packages = GlobalPackages::list(runner, present({{"npm", "/usr/bin/npm"}, {"bun", "/usr/bin/bun"}}));
    EXPECT_EQ(names(packages),
              (std::vector<std::string>{"bun:abc@1", "npm:shared@1", "bun:shared@2", "npm:yargs@17", "npm:Zod@3"}));
    ASSERT_EQ(runner.calls().size(), 2u);
    for (const auto& call : runner.calls()) EXPECT_EQ(call.timeoutSeconds, 120.0);

    FakeCommandRunner none;
    EXPECT_TRUE(GlobalPackages::list(none, present({})).empty());
    EXPECT_TRUE(none.calls().empty());
}

TEST(GlobalPackagesTest, NewestVersionsComeFromNpmThenPnpmWhichWins) {
    FakeCommandRunner runner;
    runner.answer("/n/npm", {"outdated", "-g", "--json"},
                  printed(R"({"eslint":{"current":"8.0.0","latest":"9.0.0"},"both":{"latest":"1.0"},)"
                          R"("nolatest":{"current":"1","latestManifest":{"version":"2"}},"empty":{},"num":{"latest":5}})"));
    runner.answer("/n/pnpm", {"outdated", "-g", "--format", "json"},
                  printed(R"({"both":{"latest":"2.0"},"manifest":{"latestManifest":{"version":"4.1"}},)"
                          R"("emptyManifest":{"latestManifest":{}},"plain":"x"})"));
    const auto latest = GlobalPackages::latestVersions(runner, present({{"npm", "/n/npm"}, {"pnpm", "/n/pnpm"}}));
    EXPECT_EQ(latest, (std::map<std::string, std::string>{{"eslint", "9.0.0"}, {"both", "2.0"}, {"manifest", "4.1"}}));

    FakeCommandRunner broken;
    broken.answer("/n/npm", {"outdated", "-g", "--json"}, printed("not json"));
    EXPECT_TRUE(GlobalPackages::latestVersions(broken, present({{"npm", "/n/npm"}})).empty());
    FakeCommandRunner none;
    EXPECT_TRUE(GlobalPackages::latestVersions(none, present({})).empty());
    EXPECT_TRUE(none.calls().empty());
}

TEST(GlobalPackagesTest, TheUpdateLineFollowsThePackagesManager) {
    GlobalPackage package;
    package.name = "it's";
    package.manager = "yarn";
    EXPECT_EQ(GlobalPackages::upgradeCommand(package).text, "yarn global upgrade 'it'\\''s'");
    package.manager = "npm";
    EXPECT_EQ(GlobalPackages::upgradeCommand(package).arguments,
              (std::vector<std::string>{"npm", "i", "-g", "it's@latest"}));
}

}  // namespace
}  // namespace globalPackagesTest
}  // namespace vantry
