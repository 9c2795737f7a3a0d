/*
 * Tells what kind of program a process is, and what to call it, from its command name, executable
 * path and arguments. classifySpawner prepares these inputs once in a Probe, then tries this
 * program itself, agents inside an editor's extension host, editors, agents, container runtimes,
 * shells and system locations. The first hit ends the search, so the order of the steps and of the
 * rows within a table is part of the result. The tables are built on first use and stay unchanged
 * afterwards. A process that matches nothing still gets a Spawner, of kind user.
 */
#include "processes/ProcessCatalogs.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "privileged/DaemonIdentity.h"
#include "processes/ASCIINeedle.h"

#include <unistd.h>

#include <optional>
#include <string_view>
#include <vector>

namespace vantry {

namespace {

using Needles = std::vector<ASCIINeedle>;

Needles needles(std::initializer_list<std::string_view> words) {
    Needles list;
    list.reserve(words.size());
    for (auto word : words) list.emplace_back(word);
    return list;
}

// One matching needle is enough for the row to apply; `friendly` is then the name reported in
// place of the process's own.
struct CatalogEntry {
    Needles needles;
    std::string friendly;
};

// `needles` are tried on the command name and path, `argvNeedles` on the arguments. The second
// list finds tools run by an interpreter: a "node" process with "@anthropic-ai/claude-code" in its
// arguments becomes Claude Code.
struct AgentCatalogEntry {
    Needles needles;
    std::string friendly;
    AgentRole role;
    Needles argvNeedles;
};

// Despite its name, `pathFragment` is looked for in the process's arguments, not in its executable
// path.
struct ExtensionAgentEntry {
    ASCIINeedle pathFragment;
    std::string friendly;
};

const std::vector<CatalogEntry>& editorCatalog() {
    // Neovim must stay ahead of Vim: "/usr/bin/nvim" also contains "vim", so the Vim row would
    // take it if it came first.
    static const std::vector<CatalogEntry> catalog{
        {needles({"Cursor", "/Cursor.app/"}), "Cursor"},
        {needles({"Code Helper", "Visual Studio Code", "/Visual Studio Code.app/", "Code - Insiders",
                  "/Visual Studio Code - Insiders.app/"}),
         "VS Code"},
        {needles({"VSCodium", "/VSCodium.app/"}), "VS Codium"},
        {needles({"Windsurf", "/Windsurf.app/"}), "Windsurf"},
        {needles({"Zed", "/Zed.app/", "zed-editor"}), "Zed"},
        {needles({"Xcode", "/Xcode.app/"}), "Xcode"},
        {needles({"Sublime Text", "/Sublime Text.app/", "subl"}), "Sublime Text"},
        {needles({"Nova", "/Nova.app/"}), "Nova"},
        {needles({"idea", "/IntelliJ IDEA.app/", "/IntelliJ IDEA CE.app/"}), "IntelliJ"},
        {needles({"pycharm", "/PyCharm.app/", "/PyCharm CE.app/"}), "PyCharm"},
        {needles({"webstorm", "/WebStorm.app/"}), "WebStorm"},
        {needles({"clion", "/CLion.app/"}), "CLion"},
        {needles({"goland", "/GoLand.app/"}), "GoLand"},
        {needles({"rubymine", "/RubyMine.app/"}), "RubyMine"},
        {needles({"nvim"}), "Neovim"},
        {needles({"vim"}), "Vim"},
        {needles({"emacs", "/Emacs.app/"}), "Emacs"},
        {needles({"helix", "hx"}), "Helix"},
    };
    return catalog;
}

const std::vector<AgentCatalogEntry>& agentCatalog() {
    static const std::vector<AgentCatalogEntry> catalog{
        {needles({"claude"}), "Claude Code", AgentRole::cli, needles({"@anthropic-ai/claude-code"})},
        {needles({"aider"}), "Aider", AgentRole::cli, needles({"/aider/__main__.py"})},
        {needles({"codex"}), "Codex CLI", AgentRole::cli, needles({"@openai/codex"})},
        {needles({"gpt-engineer", "gpte"}), "gpt-engineer", AgentRole::cli,
         needles({"/gpt_engineer/applications/cli/main.py"})},
        {needles({"cursor-agent"}), "Cursor Composer", AgentRole::cli, needles({"cursor-agent"})},
        {needles({"language_server_macos_arm"}), "Windsurf", AgentRole::cli, needles({"/.codeium/windsurf/"})},
        {needles({"/.grok/"}), "Grok CLI", AgentRole::cli, needles({"/.grok/", "grok-cli"})},
        {needles({"/.kiro/"}), "Kiro CLI", AgentRole::cli, needles({"/.kiro/", "kiro-cli", "kiro_agent"})},
        {needles({"mcp-server"}), "MCP server", AgentRole::mcpServer,
         needles({"@modelcontextprotocol/", "modelcontextprotocol", "mcp-server-", "/mcp/server", "fastmcp",
                  "mcp.server"})},
        {needles({"ollama"}), "Ollama", AgentRole::modelRuntime, needles({"ollama runner", "ollama serve"})},
        {needles({"chrome-headless-shell", "headless_shell"}), "Headless Chrome", AgentRole::headlessBrowser,
         needles({"chrome-headless-shell", "headless_shell", "--headless="})},
    };
    return catalog;
}

const std::vector<ExtensionAgentEntry>& extensionAgentCatalog() {
    // The longer "github.copilot-chat" has to precede "github.copilot", which is a prefix of it;
    // the other way round, Copilot Chat would be reported as Copilot.
    static const std::vector<ExtensionAgentEntry> catalog{
        {ASCIINeedle("anysphere.cursor"), "Cursor Composer"},
        {ASCIINeedle("saoudrizwan.claude-dev"), "Cline"},
        {ASCIINeedle("continue.continue"), "Continue"},
        {ASCIINeedle("sourcegraph.cody-ai"), "Cody"},
        {ASCIINeedle("github.copilot-chat"), "Copilot Chat"},
        {ASCIINeedle("github.copilot"), "Copilot"},
        {ASCIINeedle("/codeium/windsurf/"), "Windsurf"},
    };
    return catalog;
}

const std::vector<CatalogEntry>& containerRuntimeCatalog() {
    static const std::vector<CatalogEntry> catalog{
        {needles({"Docker", "com.docker.", "docker-compose", "docker-credential"}), "Docker"},
        {needles({"OrbStack", "/OrbStack.app/"}), "OrbStack"},
        {needles({"colima"}), "Colima"},
        {needles({"limactl"}), "Lima"},
        {needles({"podman"}), "Podman"},
    };
    return catalog;
}

// Compared as whole names, never as fragments, because something as short as "sh" occurs inside
// many unrelated names and paths.
constexpr std::string_view kShellNames[] = {"zsh", "bash", "fish", "ksh", "dash", "sh", "tcsh", "tmux", "screen", "zellij"};

// The inputs of one classification, prepared once.
struct Probe {
    // A view into the caller's string, so a Probe must not outlive the call that filled it.
    std::string_view comm;
    std::string lowerComm;
    std::string base;
    std::string lowerBase;
    std::string lowerPath;
    std::string lowerArgs;
    // Each byte set is built from the text it is passed along with in a search; changing one of
    // those texts means rebuilding its set.
    ByteSet commBytes;
    ByteSet lowerPathBytes;
    ByteSet lowerArgsBytes;
};

// Tries each needle as the whole command name or file name, then inside the lowercased path, then
// inside the command name with its case kept. Arguments are not looked at here, and an empty list
// matches nothing.
bool needlesMatch(const Needles& list, const Probe& probe) {
    for (const auto& needle : list) {
        if (probe.lowerComm == needle.lowered || probe.lowerBase == needle.lowered ||
            needle.occursInLowered(probe.lowerPath, probe.lowerPathBytes) ||
            needle.occursAsWritten(probe.comm, probe.commBytes)) {
            return true;
        }
    }
    return false;
}

// Expects arguments that are already lowercased, and returns the first row found in table order,
// or nothing when no listed extension is named.
std::optional<std::string> extensionHostAgent(std::string_view lowerArgs) {
    for (const auto& entry : extensionAgentCatalog()) {
        if (entry.pathFragment.occursInLowered(lowerArgs)) return entry.friendly;
    }
    return std::nullopt;
}

// This program's own executable (the installed path on Linux), read once.
const std::string& ownExecutablePath() {
    static const std::string path = [] {
        char buffer[4096];
        // readlink adds no terminating null, so the string is built from the returned length. A
        // failed read gives -1 and leaves the path empty.
        ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
        return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
    }();
    return path;
}

bool isThisApp(const Probe& probe, const std::string& executablePath) {
    if (probe.base == "Vantry" || probe.lowerPath.find("/vantry.app/") != std::string::npos) return true;
    // The installed app and daemon executables count as well.
    if (probe.base == DaemonIdentity::kServiceName) return true;
    if (executablePath == DaemonIdentity::kInstalledAppExecutable ||
        executablePath == DaemonIdentity::kInstalledDaemonExecutable) {
        return true;
    }
    // The emptiness test keeps a process with an unknown path from being taken for this program
    // when its own path could not be read either.
    return !executablePath.empty() && executablePath == ownExecutablePath();
}

}  // namespace

Spawner classifySpawner(const std::string& comm, const std::string& executablePath, const std::string& args) {
    Probe probe;
    probe.comm = comm;
    probe.lowerComm = lowercased(comm);
    probe.base = lastPathComponent(executablePath);
    probe.lowerBase = lowercased(probe.base);
    probe.lowerPath = lowercased(executablePath);
    probe.lowerArgs = lowercased(args);
    probe.commBytes = ByteSet(comm);
    probe.lowerPathBytes = ByteSet(probe.lowerPath);
    probe.lowerArgsBytes = ByteSet(probe.lowerArgs);

    // Comes before the tables, so that no needle occurring in this program's path or arguments can
    // give it another name.
    if (isThisApp(probe, executablePath)) return Spawner{SpawnerKind::tool, "Vantry", std::nullopt};

    // Must run before the editor table, which would claim the host process by its name. "Code
    // Helper (Plugin)" with "github.copilot-chat" in its arguments becomes the agent Copilot Chat;
    // with no known extension there, it falls through and becomes the editor VS Code.
    if (comm.find("Helper (Plugin)") != std::string::npos ||
        probe.lowerArgs.find("--type=extensionhost") != std::string::npos) {
        if (auto friendly = extensionHostAgent(probe.lowerArgs)) {
            return Spawner{SpawnerKind::agent, *friendly, AgentRole::editorHelper};
        }
    }

    for (const auto& entry : editorCatalog()) {
        if (needlesMatch(entry.needles, probe)) return Spawner{SpawnerKind::editor, entry.friendly, std::nullopt};
    }

    for (const auto& entry : agentCatalog()) {
        bool hit = needlesMatch(entry.needles, probe);
        // Arguments are searched only if the name and path missed, and before moving to the next
        // row, so an argument hit in an earlier row beats a name hit in a later one.
        for (std::size_t i = 0; !hit && i < entry.argvNeedles.size(); ++i) {
            hit = entry.argvNeedles[i].occursInLowered(probe.lowerArgs, probe.lowerArgsBytes);
        }
        if (hit) return Spawner{SpawnerKind::agent, entry.friendly, entry.role};
    }

    for (const auto& entry : containerRuntimeCatalog()) {
        if (needlesMatch(entry.needles, probe)) return Spawner{SpawnerKind::container, entry.friendly, std::nullopt};
    }

    for (auto shell : kShellNames) {
        // Testing the file name as well catches a login shell, whose command name may be "-zsh"
        // while its path ends in "/zsh".
        if (probe.lowerComm == shell || probe.lowerBase == shell) {
            return Spawner{SpawnerKind::shell, std::string(shell), std::nullopt};
        }
    }

    // Keeps the original case for display, and falls back to the command name when the path yields
    // no file name.
    const std::string& name = probe.base.empty() ? comm : probe.base;
    // The path is lowercased by now, so these prefixes must be written in lower case;
    // "/System/Library/" matches the first of them.
    if (probe.lowerComm == "launchd" || probe.lowerPath.starts_with("/system/library/") ||
        probe.lowerPath.starts_with("/usr/libexec/") || probe.lowerPath.find("com.apple.") != std::string::npos) {
        return Spawner{SpawnerKind::daemon, name, std::nullopt};
    }
    return Spawner{SpawnerKind::user, name, std::nullopt};
}

}  // namespace vantry
