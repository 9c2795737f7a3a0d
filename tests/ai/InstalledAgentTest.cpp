#include "ai/InstalledAgent.h"

#include "platform/DesktopApplications.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantry {
namespace installedAgentTest {
namespace {

using Kind = InstalledAgent::Kind;

class InstalledAgentTest : public ::testing::Test {
protected:
    test::TempFolder home;
    test::TempFolder root;
    test::ScopedSystemRoot systemRoot{root.path()};

    std::vector<InstalledAgent> find(const std::vector<DesktopEntry>& desktop = {}) {
        return findInstalledAgents(home.path(), desktop);
    }
    static std::vector<std::string> names(const std::vector<InstalledAgent>& agents) {
        std::vector<std::string> out;
        for (const auto& agent : agents) out.push_back(agent.name);
        return out;
    }
};

TEST_F(InstalledAgentTest, AnEmptyHomeHasNoAgentsAndAPlainFileIsNoFolder) {
    EXPECT_TRUE(find().empty());
    home.write(".claude", "not a folder");
    EXPECT_TRUE(find().empty());
}

TEST_F(InstalledAgentTest, TheFolderFindsTheToolAndAnAppOfTheSameNameTakesItsPlace) {
    home.mkdir(".claude/projects");
    home.mkdir(".cursor");
    root.mkdir("Applications/Cursor.app/Contents");
    const auto agents = find();
    ASSERT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents[0], (InstalledAgent{"home:.claude", "Claude Code", "~/.claude", Kind::cli, home / ".claude"}));
    EXPECT_EQ(agents[1], (InstalledAgent{"home:.cursor", "Cursor", "/Applications/Cursor.app", Kind::ide,
                                         root / "Applications/Cursor.app"}));
}

TEST_F(InstalledAgentTest, AmazonQIsListedOnceFromTheFirstFolderTheListProbes) {
    home.mkdir(".aws/amazonq");
    EXPECT_EQ(find().at(0).id, "home:.aws/amazonq");
    home.mkdir(".amazonq");
    const auto agents = find();
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0].id, "home:.amazonq");
    EXPECT_EQ(agents[0].detail, "~/.amazonq");
}

TEST_F(InstalledAgentTest, AppsAreLookedUpByTheirLowerCasedNameInTheSystemFolderFirst) {
    home.mkdir(".ollama");
    EXPECT_EQ(find().at(0).detail, "~/.ollama");
    home.mkdir("Applications/Ollama.app");
    EXPECT_EQ(find().at(0).detail, "~/Applications/Ollama.app");
    root.mkdir("Applications/Utilities/Ollama.app");
    EXPECT_EQ(find().at(0).detail, "/Applications/Utilities/Ollama.app");
    root.mkdir("Applications/ollama.app");
    const auto agent = find().at(0);
    EXPECT_EQ(agent.detail, "/Applications/ollama.app");
    EXPECT_EQ(agent.kind, Kind::modelRuntime);
    // A bundle named Claude is not Claude Code.
    home.mkdir(".claude");
    root.mkdir("Applications/Claude.app");
    EXPECT_EQ(find().at(0).detail, "~/.claude");
}

TEST_F(InstalledAgentTest, ADesktopApplicationOfTheProductNameStandsForTheAppUnlessABundleIsThere) {
    home.mkdir(".cursor");
    DesktopEntry entry;
    entry.id = "cursor.desktop";
    entry.path = home / ".local/share/applications/cursor.desktop";
    entry.name = "Cursor";
    EXPECT_EQ(find({entry}).at(0).detail, "~/.local/share/applications/cursor.desktop");
    root.mkdir("Applications/Cursor.app");
    EXPECT_EQ(find({entry}).at(0).detail, "/Applications/Cursor.app");
}

TEST_F(InstalledAgentTest, TheListIsOrderedByNameWhateverTheProbeOrder) {
    for (const char* folder : {".windsurf", ".lmstudio", ".kiro", ".aider", ".amazonq", ".config/opencode", ".grok"})
        home.mkdir(folder);
    EXPECT_EQ(names(find()), (std::vector<std::string>{"Aider", "Amazon Q", "Grok CLI", "Kiro", "LM Studio", "OpenCode",
                                                       "Windsurf"}));
}

TEST_F(InstalledAgentTest, AnUnreadableApplicationsFolderOnlyMeansNoAppMatch) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    home.mkdir(".cursor");
    const std::string apps = root.mkdir("Applications");
    root.mkdir("Applications/Cursor.app");
    ::chmod(apps.c_str(), 0);
    const auto agents = find();
    ::chmod(apps.c_str(), 0755);
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0].detail, "~/.cursor");
}

TEST(KnownAgentFolder, AFolderTheTableDoesNotHoldGetsItsCapitalisedName) {
    EXPECT_EQ(knownAgentFolder(".lmstudio").name, "LM Studio");
    EXPECT_EQ(knownAgentFolder(".config/my tool").name, "My Tool");
    EXPECT_EQ(knownAgentFolder(".config/my tool").kind, Kind::cli);
}

}  // namespace
}  // namespace installedAgentTest
}  // namespace vantry
