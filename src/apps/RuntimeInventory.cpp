#include "apps/RuntimeInventory.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/SystemRoot.h"
#include "processes/CommandPresence.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace vantry::AppsScanner {

namespace {

// The first line that says something: perl begins its version with a blank one.
std::string firstLine(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!trimmedView(line).empty()) return std::string(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

// rustup's proxies (rustc, cargo … linked to rustup) write rustup's settings
// into the home the first time they run, and with no toolchain chosen they
// only fail: until rustup is set up, one is never run for its version.
bool isUnsetRustupProxy(const std::string& path, const std::string& resolved) {
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string target = fs::path(resolved).filename().string();
    const bool proxy = target == "rustup" || target == "rustup-init" ||
                       fs::equivalent(path, fs::path(path).parent_path() / "rustup", error);
    if (!proxy) return false;
    const char* own = std::getenv("RUSTUP_HOME");
    const std::string home = own && *own ? std::string(own) : homeFolder() + "/.rustup";
    return !fs::exists(home + "/settings.toml", error);
}

}  // namespace

std::string resolveOneLink(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) || error) return path;
    std::string destination = std::filesystem::read_symlink(path, error).string();
    if (error || destination.empty()) return path;
    if (destination.starts_with('/')) return destination;
    return deletingLastPathComponent(path) + "/" + destination;
}

std::pair<std::string, std::optional<std::string>> runtimeSource(std::string_view path) {
    struct Rule {
        std::string_view text;
        bool prefix;
        std::string_view source;
        std::string_view manager;
    };
    static constexpr Rule rules[] = {
        {"/.nvm/", false, "nvm", "nvm"},          {"/.pyenv/", false, "pyenv", "pyenv"},
        {"/.rbenv/", false, "rbenv", "rbenv"},    {"/.rustup/", false, "rustup", "rustup"},
        {"/.cargo/", false, "rustup", "rustup"},  {"/.asdf/", false, "asdf", ""},
        {"/opt/homebrew/", true, "Homebrew", ""}, {"/Cellar/", false, "Homebrew", ""},
        {"/usr/local/", true, "Homebrew", ""},    {"/usr/bin", true, "system", ""},
        {"/System/", true, "system", ""},         {"/Library/", true, "system", ""},
    };
    for (const auto& rule : rules) {
        bool holds = rule.prefix ? path.starts_with(rule.text) : path.find(rule.text) != std::string_view::npos;
        if (!holds) continue;
        return {std::string(rule.source),
                rule.manager.empty() ? std::nullopt : std::optional<std::string>(rule.manager)};
    }
    return {"PATH", std::nullopt};
}

std::string versionNumber(std::string_view output) {
    static const std::regex pattern(R"(\d+\.\d+(\.\d+)?)");
    std::match_results<std::string_view::const_iterator> match;
    if (std::regex_search(output.begin(), output.end(), match, pattern)) return match.str();
    return "—";
}

std::vector<RuntimeInfo> detectRuntimes(CommandRunner& runner) {
    std::vector<RuntimeInfo> runtimes;
    const std::string home = homeFolder();
    for (const auto& probe : runtimeTable) {
        const std::string path = locateCommand(runner, probe.command);
        if (path.empty()) continue;
        // A system folder's program is read through the system root; one of
        // the home's as it is.
        const bool inHome = home != "/" && path.starts_with(home + "/");
        const std::string onDisk = inHome ? path : SystemRoot::resolve(path);
        const std::string resolved = inHome ? resolveOneLink(path) : SystemRoot::systemPath(resolveOneLink(onDisk));
        // The found path is data: it is run as a program, never read by a shell.
        std::string versionLine;
        if (path.starts_with('/') && !isUnsetRustupProxy(onDisk, inHome ? resolved : SystemRoot::resolve(resolved))) {
            ShellResult result = runner.runToRead(path, {std::string(probe.versionArgument)}, 120.0);
            versionLine = firstLine(trimmedView(result.out).empty() ? result.err : result.out);
        }
        auto [source, manager] = runtimeSource(resolved);
        runtimes.push_back({std::string(probe.id), std::string(probe.name), std::string(probe.symbol),
                            versionNumber(versionLine), path, std::move(source), std::move(manager)});
    }
    std::stable_sort(runtimes.begin(), runtimes.end(), [](const RuntimeInfo& a, const RuntimeInfo& b) {
        return lowercased(a.name) < lowercased(b.name);
    });
    return runtimes;
}

}  // namespace vantry::AppsScanner
