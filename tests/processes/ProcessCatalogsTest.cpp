#include "processes/ProcessCatalogs.h"

#include <gtest/gtest.h>

namespace vantry {
namespace processCatalogsTest {
namespace {

struct Case {
    std::string comm;
    std::string path;
    std::string args;
    SpawnerKind kind;
    std::string name;
    std::optional<AgentRole> role = std::nullopt;
};

TEST(ProcessCatalogsTest, DecisionList) {
    const std::string cursorHelper = "/Applications/Cursor.app/Contents/Frameworks/Cursor Helper (Plugin).app/"
                                     "Contents/MacOS/Cursor Helper (Plugin)";
    std::vector<Case> cases = {
        // This app wins over everything later.
        {"Vantry", "/Applications/Vantry.app/Contents/MacOS/Vantry", "--type=extensionhost claude", SpawnerKind::tool,
         "Vantry"},
        {"helper", "/Applications/VANTRY.APP/Contents/Helpers/nvim", "", SpawnerKind::tool, "Vantry"},
        {"Vantry", "/opt/x/Vantry", "", SpawnerKind::tool, "Vantry"},
        {"com.vantry.bel", "/usr/libexec/vantry/com.vantry.bellows", "", SpawnerKind::tool, "Vantry"},
        // The installed app by its path, whichever copy asks.
        {"vantry", "/usr/bin/vantry", "vantry --type=extensionhost claude", SpawnerKind::tool, "Vantry"},
        {"vantry", "/opt/other/vantry", "", SpawnerKind::user, "vantry"},
        // Extension hosts.
        {"Code Helper (Plugin)", "/x/Code Helper (Plugin)",
         "/x --type=extensionHost /Users/me/.vscode/extensions/SaoudRizwan.Claude-Dev-3.1/dist", SpawnerKind::agent,
         "Cline", AgentRole::editorHelper},
        {"Code Helper", "/x/Code Helper", "--type=extensionhost github.copilot-chat-0.20 github.copilot-1.2",
         SpawnerKind::agent, "Copilot Chat", AgentRole::editorHelper},
        {"Cursor Helper (Plugin)", cursorHelper, "--type=extensionHost --other", SpawnerKind::editor, "Cursor"},
        // Editors.
        {"Electron", "/Applications/Visual Studio Code.app/Contents/MacOS/Electron", "", SpawnerKind::editor,
         "VS Code"},
        {"nvim", "/usr/bin/nvim", "nvim main.c", SpawnerKind::editor, "Neovim"},
        {"vim", "/usr/bin/vim.basic", "", SpawnerKind::editor, "Vim"},
        // Agents, through names and through argument needles.
        {"node", "/usr/local/bin/node", "node /usr/local/lib/node_modules/@anthropic-ai/claude-code/cli.js",
         SpawnerKind::agent, "Claude Code", AgentRole::cli},
        {"ollama", "/usr/local/bin/ollama", "ollama serve", SpawnerKind::agent, "Ollama", AgentRole::modelRuntime},
        {"chrome", "/opt/chrome/chrome", "chrome --headless=new", SpawnerKind::agent, "Headless Chrome",
         AgentRole::headlessBrowser},
        {"python3", "/usr/bin/python3", "python3 -m mcp.server.stdio", SpawnerKind::agent, "MCP server",
         AgentRole::mcpServer},
        // Containers and shells.
        {"com.docker.backend", "/Applications/Docker.app/Contents/MacOS/com.docker.backend", "",
         SpawnerKind::container, "Docker"},
        {"podman", "/usr/bin/podman", "", SpawnerKind::container, "Podman"},
        {"-zsh", "/bin/zsh", "-zsh", SpawnerKind::shell, "zsh"},
        {"BASH", "", "", SpawnerKind::shell, "bash"},
        // Daemons and the rest.
        {"launchd", "/sbin/launchd", "", SpawnerKind::daemon, "launchd"},
        {"thermald", "/usr/libexec/thermald", "", SpawnerKind::daemon, "thermald"},
        {"x", "/Library/Apple/com.apple.Thing/x", "", SpawnerKind::daemon, "x"},
        {"kworker/0:1", "", "", SpawnerKind::user, "kworker/0:1"},
        {"sleep", "/usr/bin/sleep", "", SpawnerKind::user, "sleep"},
        {"odd", "/opt/tools/odd/", "", SpawnerKind::user, "odd"},
    };
    for (const auto& c : cases) {
        Spawner spawner = classifySpawner(c.comm, c.path, c.args);
        EXPECT_EQ(spawner, (Spawner{c.kind, c.name, c.role})) << c.comm << " | " << c.path << " | " << c.args;
    }
}

TEST(ProcessCatalogsTest, RawNeedlesAreCaseSensitiveInTheNameOnly) {
    // "Zed" as written occurs in a kernel name; lower-case "zed" elsewhere does not count as raw.
    EXPECT_EQ(classifySpawner("MyZedTool", "", "").name, "Zed");
    EXPECT_EQ(classifySpawner("myzedtool", "", "").kind, SpawnerKind::user);
    // Lower-cased needles occur anywhere in the path.
    EXPECT_EQ(classifySpawner("x", "/opt/zed-editor/bin/x", "").name, "Zed");
    // Argument needles never match empty arguments, and the plain word does not match args.
    EXPECT_EQ(classifySpawner("x", "/opt/x", "").kind, SpawnerKind::user);
    EXPECT_EQ(classifySpawner("x", "/opt/x", "claude").kind, SpawnerKind::user);
}

}  // namespace
}  // namespace processCatalogsTest
}  // namespace vantry
