/*
 * Builds each developer-tool command twice from the same pieces, as an argument list to run and as
 * one shell line to read or copy; nothing here starts a process. Fixed words and one outside value
 * normally pass through withValue, which puts the value raw in the list and quoted in the text.
 * Container commands on one id also get a "--" from afterOptions, and nvm commands go through
 * bash. The fallback for an unknown name differs by family: global packages use npm, containers
 * use docker, and version commands give nullopt.
 */
#include "developer/ToolCommands.h"

#include "base/ShellQuote.h"

namespace vantry::ToolCommands {

namespace {

// Loads nvm's functions into the one bash that runs it; "$1" is the value.
constexpr const char* kNvmLine = "export NVM_DIR=\"$HOME/.nvm\"; . \"$NVM_DIR/nvm.sh\"; nvm ";

// Words, then the value as the last argument; the value quoted in the text.
ToolCommand withValue(std::vector<std::string> words, const std::string& value, const std::string& suffix = "") {
    // The text is built before the words are moved into the argument list; in the other order the
    // loop would read a moved-from vector.
    ToolCommand command;
    for (const auto& word : words) command.text += word + " ";
    // In the text the suffix stands outside the quotes, while in the list it is joined to the
    // value, so "eslint" with "@latest" becomes the single argument eslint@latest.
    command.text += shellQuote(value) + suffix;
    command.arguments = std::move(words);
    command.arguments.push_back(value + suffix);
    return command;
}

ToolCommand nvm(const std::string& verb, const std::string& value) {
    ToolCommand command;
    command.text = std::string(kNvmLine) + verb + " " + shellQuote(value);
    // With bash -c, the word after the script becomes $0 and the next one $1. The second "bash"
    // only fills $0, and the value reaches nvm as an argument instead of being parsed as part of
    // the script.
    command.arguments = {"bash", "-c", std::string(kNvmLine) + verb + " \"$1\"", "bash", value};
    return command;
}

// The ranges are spelled out so that the answer doesn't depend on the locale, as std::isalnum
// would; the bytes of an accented letter are turned down.
bool plainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '~' || c == '-';
}

bool plainWord(std::string_view word) {
    // The loop alone would accept an empty word, and "@/" would then count as a package name.
    if (word.empty()) return false;
    for (char c : word) {
        if (!plainChar(c)) return false;
    }
    return true;
}

std::vector<std::string> withCask(std::vector<std::string> words, bool cask) {
    // The flag has to join the words here, because withValue puts the name last.
    if (cask) words.push_back("--cask");
    return words;
}

}  // namespace

ToolCommand brewInstall(const std::string& name, bool cask) {
    return withValue(withCask({"brew", "install"}, cask), name);
}

ToolCommand brewUninstall(const std::string& name, bool cask) {
    return withValue(withCask({"brew", "uninstall"}, cask), name);
}

ToolCommand brewUpgrade(const std::string& name, bool cask) {
    return withValue(withCask({"brew", "upgrade"}, cask), name);
}

ToolCommand brewSearch(const std::string& query) { return withValue({"brew", "search"}, query); }

ToolCommand globalInstall(const std::string& manager, const std::string& name) {
    if (manager == "pnpm") return withValue({"pnpm", "add", "-g"}, name);
    if (manager == "yarn") return withValue({"yarn", "global", "add"}, name);
    if (manager == "bun") return withValue({"bun", "add", "-g"}, name);
    return withValue({"npm", "install", "-g"}, name);
}

std::optional<ToolCommand> globalUninstall(const std::string& manager, const std::string& name) {
    // The name is checked before the manager is looked at, so "a b" gives no command for any
    // manager, the npm fallback included.
    if (!isPlainPackageName(name)) return std::nullopt;
    if (manager == "pnpm") return withValue({"pnpm", "rm", "-g"}, name);
    if (manager == "yarn") return withValue({"yarn", "global", "remove"}, name);
    if (manager == "bun") return withValue({"bun", "rm", "-g"}, name);
    return withValue({"npm", "rm", "-g"}, name);
}

ToolCommand globalUpgrade(const std::string& manager, const std::string& name) {
    // For pnpm and npm an upgrade is an install of name@latest; yarn and bun have a verb for it
    // and take the bare name.
    if (manager == "pnpm") return withValue({"pnpm", "add", "-g"}, name, "@latest");
    if (manager == "yarn") return withValue({"yarn", "global", "upgrade"}, name);
    if (manager == "bun") return withValue({"bun", "update", "-g"}, name);
    return withValue({"npm", "i", "-g"}, name, "@latest");
}

std::optional<ToolCommand> versionInstall(const std::string& manager, const std::string& version) {
    if (manager == "nvm") return nvm("install", version);
    // With -s, pyenv and rbenv skip a version that is already installed.
    if (manager == "pyenv") return withValue({"pyenv", "install", "-s"}, version);
    if (manager == "rbenv") return withValue({"rbenv", "install", "-s"}, version);
    if (manager == "rustup") return withValue({"rustup", "toolchain", "install"}, version);
    return std::nullopt;
}

std::optional<ToolCommand> versionRemove(const std::string& toolchain, const std::string& name) {
    if (toolchain == "nvm") return nvm("uninstall", name);
    // Here -f, like conda's -y below, removes without asking for confirmation.
    if (toolchain == "pyenv") return withValue({"pyenv", "uninstall", "-f"}, name);
    if (toolchain == "rbenv") return withValue({"rbenv", "uninstall", "-f"}, name);
    if (toolchain == "rustup") return withValue({"rustup", "toolchain", "uninstall"}, name);
    if (toolchain == "conda") return withValue({"conda", "env", "remove", "-y", "-n"}, name);
    return std::nullopt;
}

namespace {

// The program of a runtime: podman for its own rows, docker for any other.
std::string cliOf(const std::string& runtime) { return runtime == "podman" ? "podman" : "docker"; }

// The words, then "--" in the arguments only, then the value.
ToolCommand afterOptions(std::vector<std::string> words, const std::string& value) {
    ToolCommand command = withValue(words, value);
    // The last element is the value withValue has just appended, so "--" lands right before it:
    // docker rm -f -- abc. The text was finished earlier and stays without the "--".
    command.arguments.insert(command.arguments.end() - 1, "--");
    return command;
}

}  // namespace

ToolCommand containerRemoveImage(const std::string& runtime, const std::string& id) {
    return afterOptions({cliOf(runtime), "rmi", "-f"}, id);
}

ToolCommand containerRemove(const std::string& runtime, const std::string& id) {
    return afterOptions({cliOf(runtime), "rm", "-f"}, id);
}

ToolCommand containerToggle(const std::string& runtime, const std::string& id, bool running) {
    return afterOptions({cliOf(runtime), running ? "stop" : "start"}, id);
}

ToolCommand containerPrune(const std::string& cli) {
    ToolCommand command;
    // The program name is used as given, without cliOf. -a takes all unused images, not just
    // dangling ones, and -f skips the question.
    command.arguments = {cli, "system", "prune", "-af"};
    command.text = cli + " system prune -af";
    return command;
}

bool isPlainPackageName(std::string_view name) {
    if (name.starts_with('@')) {
        // "@vue/cli" is split into "vue" and "cli", and each half must be plain. A second slash
        // stays in the right half and fails there, so "@a/b/c" is refused.
        const auto slash = name.find('/');
        if (slash == std::string_view::npos) return false;
        return plainWord(name.substr(1, slash - 1)) && plainWord(name.substr(slash + 1));
    }
    return plainWord(name);
}

}  // namespace vantry::ToolCommands
