// The developer tools inventory over fixture homes and Homebrew prefixes,
// with a stand-in sizer so sizes are the fixture's own.
#include "DeveloperFixtures.h"

#include "developer/DevToolsInventory.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace devToolsInventoryTest {
namespace {

using test::TempFolder;

using test::sizes;

std::vector<std::string> summary(const std::vector<DevToolEntry>& entries) {
    std::vector<std::string> lines;
    for (const auto& entry : entries) lines.push_back(entry.id + " | " + entry.detail);
    return lines;
}

TEST(DevToolsInventoryTest, AnEmptyHomeHasNoTools) {
    TempFolder home;
    TempFolder root;
    EXPECT_TRUE(scanDevTools(home.path(), root.path(), {root / "opt/homebrew"}, sizes({})).empty());
}

TEST(DevToolsInventoryTest, VersionManagersNeedTheirMarkerAndCountItsVisibleEntries) {
    TempFolder home;
    TempFolder root;
    home.mkdir(".nvm/versions/node/v20.11.1");
    home.mkdir(".nvm/versions/node/v22.3.0");
    home.write(".nvm/versions/node/.DS_Store");
    home.write(".nvm/versions/node/notes.txt");
    home.mkdir(".pyenv");  // no versions folder: no entry however large
    home.mkdir(".rustup/toolchains/stable-x86_64-unknown-linux-gnu");
    const auto entries = scanDevTools(home.path(), root.path(), {},
                                      sizes({{home / ".nvm", 1.5}, {home / ".pyenv", 9}, {home / ".rustup", 2}}));
    EXPECT_EQ(summary(entries), (std::vector<std::string>{"rustup | 1 toolchains", "nvm | 3 versions installed"}));
    const DevToolEntry& nvm = entries[1];
    EXPECT_EQ(nvm.name, "Node (nvm)");
    EXPECT_EQ(nvm.symbol, "shippingbox");
    EXPECT_EQ(nvm.revealPath, home / ".nvm");
    EXPECT_EQ(nvm.command, "nvm ls");
    EXPECT_DOUBLE_EQ(nvm.sizeGB, 1.5);
    EXPECT_TRUE(nvm.lastUsed.has_value());
}

TEST(DevToolsInventoryTest, TheThresholdIsTwoHundredthsInclusiveAndEqualSizesKeepTableOrder) {
    TempFolder home;
    TempFolder root;
    home.mkdir(".rbenv/versions/3.3.0");
    home.mkdir(".gradle");
    home.mkdir(".cocoapods");
    home.mkdir(".pyenv/versions");
    const auto entries =
        scanDevTools(home.path(), root.path(), {},
                     sizes({{home / ".rbenv", 0.5}, {home / ".gradle", 0.5}, {home / ".cocoapods", 0.02},
                            {home / ".pyenv", 0.019}}));
    EXPECT_EQ(summary(entries), (std::vector<std::string>{"rbenv | 1 versions installed",
                                                          "gradle | caches & wrapper dists", "cocoapods | spec repos"}));
    EXPECT_FALSE(entries[1].command);
    EXPECT_EQ(entries[2].command, "pod cache list");
}

TEST(DevToolsInventoryTest, OnlyTheFirstCondaRootPresentIsLookedAt) {
    TempFolder home;
    TempFolder root;
    home.mkdir("miniconda3");
    home.mkdir("anaconda3/envs/a");
    EXPECT_TRUE(scanDevTools(home.path(), root.path(), {},
                             sizes({{home / "miniconda3", 0.01}, {home / "anaconda3", 30}}))
                    .empty());
    TempFolder second;
    second.mkdir("anaconda3");
    EXPECT_EQ(summary(scanDevTools(second.path(), root.path(), {}, sizes({{second / "anaconda3", 3}}))),
              (std::vector<std::string>{"conda | 0 envs"}));
}

TEST(DevToolsInventoryTest, HomebrewIsTheFirstPrefixPresentWithItsCellarAndCaskroomCounts) {
    TempFolder home;
    TempFolder root;
    root.mkdir("home/linuxbrew/.linuxbrew/Cellar/wget");
    root.mkdir("home/linuxbrew/.linuxbrew/Cellar/jq");
    root.mkdir("usr/local/Homebrew/Cellar/zz");
    const std::vector<std::string> prefixes{root / "opt/homebrew", root / "home/linuxbrew/.linuxbrew"};
    auto entries = scanDevTools(home.path(), root.path(), prefixes,
                                sizes({{root / "home/linuxbrew/.linuxbrew", 4}, {root / "usr/local/Homebrew", 8}}));
    EXPECT_EQ(summary(entries), (std::vector<std::string>{"homebrew | 2 formulae, 0 casks"}));
    EXPECT_EQ(entries[0].revealPath, root / "home/linuxbrew/.linuxbrew");
    EXPECT_EQ(entries[0].command, "brew list");

    // Only /usr/local/Homebrew: its own Cellar and Caskroom are counted.
    TempFolder intel;
    intel.mkdir("usr/local/Homebrew");
    entries = scanDevTools(home.path(), intel.path(), {intel / "opt/homebrew"},
                           sizes({{intel / "usr/local/Homebrew", 1}}));
    EXPECT_EQ(summary(entries), (std::vector<std::string>{"homebrew | 0 formulae, 0 casks"}));
}

}  // namespace
}  // namespace devToolsInventoryTest
}  // namespace vantry
