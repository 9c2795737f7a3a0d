#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One developer-tool command: the argument list that runs (program first,
// found on the runner's search path; outside values only ever as whole
// arguments) and the shell line a person reads or copies for it, with every
// outside value shell-quoted.
struct ToolCommand {
    std::vector<std::string> arguments;
    std::string text;
    friend bool operator==(const ToolCommand&, const ToolCommand&) = default;
};

namespace ToolCommands {

// brew install / uninstall / upgrade [--cask] <name>
ToolCommand brewInstall(const std::string& name, bool cask);
ToolCommand brewUninstall(const std::string& name, bool cask);
ToolCommand brewUpgrade(const std::string& name, bool cask);
ToolCommand brewSearch(const std::string& query);

// pnpm add -g, yarn global add, bun add -g; npm install -g for any other manager.
ToolCommand globalInstall(const std::string& manager, const std::string& name);
// The manager's remove words and the name; none for a name that is not a
// plain package name (see isPlainPackageName).
std::optional<ToolCommand> globalUninstall(const std::string& manager, const std::string& name);
// pnpm add -g <name>@latest, yarn global upgrade, bun update -g, else npm i -g <name>@latest.
ToolCommand globalUpgrade(const std::string& manager, const std::string& name);

// A version through nvm, pyenv, rbenv or rustup; none for another manager.
// nvm is a shell function: it runs as bash with a fixed script and the
// version as its one positional argument.
std::optional<ToolCommand> versionInstall(const std::string& manager, const std::string& version);
// Removing one version folder of a version manager (nvm, pyenv, rbenv,
// rustup) or one conda environment; none for another toolchain.
std::optional<ToolCommand> versionRemove(const std::string& toolchain, const std::string& name);

// Containers: `runtime` "podman" runs podman, any other docker; the id comes
// after "--".
ToolCommand containerRemoveImage(const std::string& runtime, const std::string& id);
ToolCommand containerRemove(const std::string& runtime, const std::string& id);
ToolCommand containerToggle(const std::string& runtime, const std::string& id, bool running);
// `<cli> system prune -af`.
ToolCommand containerPrune(const std::string& cli);

// "name" or "@scope/name" made of letters, digits and ". _ ~ -" only.
bool isPlainPackageName(std::string_view name);

}  // namespace ToolCommands

}  // namespace vantry
