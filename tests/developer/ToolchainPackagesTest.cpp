// What one toolchain holds, from fixture homes and Homebrew prefixes, with a
// recorded `brew outdated` and a stand-in sizer.
#include "developer/ToolchainPackages.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace toolchainPackagesTest {
namespace {

using test::FakeCommandRunner;
using test::TempFolder;

// Builds a sizer that looks paths up instead of reading the disk. A path missing from the table
// measures 0, so a test lists only the sizes it cares about.
MeasureGB sizes(std::map<std::string, double> table) {
    // The lambda holds its own copy of the table, so it stays usable after the parameter is gone.
    return [table](const std::string& path) {
        auto found = table.find(path);
        return found == table.end() ? 0.0 : found->second;
    };
}

// Finds brew at the given path and answers an empty string for every other tool name.
LocateTool brewAt(std::string path) {
    return [path](std::string_view name) { return name == "brew" ? path : std::string(); };
}

// Flattens each package to "name | detail" so that a whole list compares in one step. An empty
// detail still leaves the separator, which is why expected lines such as "v18.19.0 | " end in a
// space.
std::vector<std::string> summary(const std::vector<ToolPackage>& packages) {
    std::vector<std::string> lines;
    for (const auto& package : packages) lines.push_back(package.name + " | " + package.detail);
    return lines;
}

// Gives each test its own home and system root, so nothing installed on the machine can show up in
// a list. Folders must be made before list() is called, since each call looks at them afresh.
struct Fixture {
    TempFolder home;
    TempFolder root;
    FakeCommandRunner runner;
    ToolchainPackages::Roots roots() const { return {home.path(), root.path(), {root / "opt/homebrew"}}; }
    // Without a table every size is 0.
    std::vector<ToolPackage> list(const std::string& toolchain, std::map<std::string, double> table = {}) {
        return ToolchainPackages::list(toolchain, roots(), runner, brewAt("/b/brew"), sizes(std::move(table)));
    }
};

// The alias is trimmed and may lack the leading v, so "20.11.1" with a newline marks v20.11.1. It
// has to name the full version: "20" marks nothing. The larger folder, 0.3 against 0.2, comes
// first in each expected list.
TEST(ToolchainPackagesTest, NvmMarksTheDefaultAliasVersionInUse) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"20.11.1\n", {"v20.11.1 | in use", "v18.19.0 | "}},
        {"v20.11.1", {"v20.11.1 | in use", "v18.19.0 | "}},
        {"  18.19.0 \n", {"v20.11.1 | ", "v18.19.0 | in use"}},
        {"20\n", {"v20.11.1 | ", "v18.19.0 | "}},
    };
    for (const auto& [alias, expected] : cases) {
        // A new fixture for each case keeps the alias file of one case from reaching the next.
        Fixture fixture;
        fixture.home.mkdir(".nvm/versions/node/v20.11.1");
        fixture.home.mkdir(".nvm/versions/node/v18.19.0");
        fixture.home.write(".nvm/alias/default", alias);
        const auto packages = fixture.list("nvm", {{fixture.home / ".nvm/versions/node/v20.11.1", 0.3},
                                                   {fixture.home / ".nvm/versions/node/v18.19.0", 0.2}});
        EXPECT_EQ(summary(packages), expected) << alias;
    }
    // With no alias file the version is still listed, only without the mark.
    Fixture noAlias;
    noAlias.home.mkdir(".nvm/versions/node/v20.11.1");
    EXPECT_EQ(summary(noAlias.list("nvm")), (std::vector<std::string>{"v20.11.1 | "}));
}

// The folder name ends up in a remove command, so one with a quote and a semicolon checks both
// forms: quoted in the text, raw as a single argument. Three folders are made and two are
// expected, because the one starting with a dot is skipped.
TEST(ToolchainPackagesTest, VersionFoldersAreTrashableWithOneQuotedRemoveWordAndHiddenOnesLeftOut) {
    Fixture fixture;
    fixture.home.mkdir(".pyenv/versions/3.12.2");
    fixture.home.mkdir(".pyenv/versions/it's; rm x");
    fixture.home.mkdir(".pyenv/versions/.cache");
    const auto packages = fixture.list("pyenv", {{fixture.home / ".pyenv/versions/3.12.2", 1}});
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[0].name, "3.12.2");
    EXPECT_EQ(packages[0].id, fixture.home / ".pyenv/versions/3.12.2");
    // For a version folder the path doubles as the id.
    EXPECT_EQ(packages[0].path, packages[0].id);
    EXPECT_TRUE(packages[0].reversible);
    EXPECT_FALSE(packages[0].upgradeCommand);
    EXPECT_EQ(packages[1].removeCommand, "pyenv uninstall -f 'it'\\''s; rm x'");
    EXPECT_EQ(packages[1].removeArguments, (std::vector<std::string>{"pyenv", "uninstall", "-f", "it's; rm x"}));
}

// Both conda folders exist here, but only anaconda3 is read, so "other" never appears. Toolchain
// ids keep their case: "Homebrew" gives an empty list, as an unknown id does, rather than an
// error.
TEST(ToolchainPackagesTest, CondaListsTheFirstEnvironmentsFolderOnlyAndUnknownIdsNothing) {
    Fixture fixture;
    fixture.home.mkdir("anaconda3/envs/science");
    fixture.home.mkdir("miniforge3/envs/other");
    EXPECT_EQ(summary(fixture.list("conda")), (std::vector<std::string>{"science | "}));
    EXPECT_EQ(fixture.list("conda")[0].removeCommand, "conda env remove -y -n 'science'");
    EXPECT_TRUE(fixture.list("Homebrew").empty());
    EXPECT_TRUE(fixture.list("gradle").empty());
}

TEST(ToolchainPackagesTest, HomebrewListsFormulaeThenCasksWithVersionsOutdatedMarksAndBothCommands) {
    Fixture fixture;
    fixture.root.mkdir("opt/homebrew/Cellar/wget/1.24.5");
    fixture.root.mkdir("opt/homebrew/Cellar/jq/1.7.1");
    // This hidden folder sits beside the version folder and must not be taken for the version; the
    // detail below has to read "cask 125.0".
    fixture.root.mkdir("opt/homebrew/Caskroom/firefox/.metadata");
    fixture.root.mkdir("opt/homebrew/Caskroom/firefox/125.0");
    // A second prefix with a Cellar. Once opt/homebrew is chosen it adds nothing, so the total
    // stays at three.
    fixture.root.mkdir("usr/local/Cellar/ignored");
    // One command answers for formulae and casks together, one bare name per line.
    fixture.runner.answer("/b/brew", {"outdated", "--quiet"}, ShellResult{"wget\nfirefox\n", "", 0});
    const auto packages = fixture.list("homebrew", {{fixture.root / "opt/homebrew/Cellar/jq", 0.5}});
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(packages[0].id, "f:jq");
    const ToolPackage* cask = &packages[2];
    const ToolPackage* wget = &packages[1];
    // Only jq has a size, 0.5, so it is sure to come first. The other two both measure 0, and the
    // test accepts them in either order.
    if (cask->id != "cask:firefox") std::swap(cask, wget);
    EXPECT_EQ(cask->id, "cask:firefox");
    EXPECT_EQ(cask->detail, "cask 125.0");
    EXPECT_TRUE(cask->outdated);
    EXPECT_FALSE(cask->reversible);
    EXPECT_EQ(cask->removeCommand, "brew uninstall --cask 'firefox'");
    // Commands meant for the user start with plain "brew", while the lookup above ran the located
    // /b/brew.
    EXPECT_EQ(cask->upgradeArguments, (std::vector<std::string>{"brew", "upgrade", "--cask", "firefox"}));
    EXPECT_EQ(wget->detail, "1.24.5");
    EXPECT_TRUE(wget->outdated);
    EXPECT_FALSE(packages[0].outdated);
    EXPECT_EQ(packages[0].upgradeCommand, "brew upgrade 'jq'");
    // The outdated list is fetched once for the whole listing, not once per package, with a limit
    // of 120 seconds.
    ASSERT_EQ(fixture.runner.calls().size(), 1u);
    EXPECT_EQ(fixture.runner.calls()[0].timeoutSeconds, 120.0);
}

// Without a Cellar there is no prefix, and the listing ends before brew is run at all. usr/local
// is accepted while it is the only one, then loses to opt/homebrew as soon as that has a Cellar,
// so the order of the search decides and not which was made first.
TEST(ToolchainPackagesTest, TheHomebrewPrefixIsTheFirstWithACellar) {
    Fixture fixture;
    EXPECT_FALSE(ToolchainPackages::homebrewPrefix(fixture.roots()));
    EXPECT_TRUE(fixture.list("homebrew").empty());
    EXPECT_TRUE(fixture.runner.calls().empty());
    fixture.root.mkdir("usr/local/Cellar");
    EXPECT_EQ(ToolchainPackages::homebrewPrefix(fixture.roots()), fixture.root / "usr/local");
    fixture.root.mkdir("opt/homebrew/Cellar");
    EXPECT_EQ(ToolchainPackages::homebrewPrefix(fixture.roots()), fixture.root / "opt/homebrew");
}

}  // namespace
}  // namespace toolchainPackagesTest
}  // namespace vantry
