#pragma once

#include "model/RuntimeInfo.h"
#include "platform/CommandRunner.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry::AppsScanner {

// One language runtime the inventory looks for.
struct RuntimeProbe {
    std::string_view id;
    std::string_view name;
    std::string_view command;
    std::string_view symbol;
    std::string_view versionArgument;
};

inline constexpr std::array<RuntimeProbe, 12> runtimeTable{{
    {"node", "Node", "node", "hexagon", "--version"},
    {"python", "Python", "python3", "chevron.left.forwardslash.chevron.right", "--version"},
    {"ruby", "Ruby", "ruby", "diamond", "--version"},
    {"go", "Go", "go", "goforward", "version"},
    {"rust", "Rust", "rustc", "gearshape.2", "--version"},
    {"java", "Java", "java", "cup.and.saucer", "-version"},
    {"php", "PHP", "php", "curlybraces", "--version"},
    {"deno", "Deno", "deno", "bolt", "--version"},
    {"bun", "Bun", "bun", "takeoutbag", "--version"},
    {"elixir", "Elixir", "elixir", "drop", "--version"},
    {"perl", "Perl", "perl", "text.alignleft", "--version"},
    {"zig", "Zig", "zig", "bolt.horizontal", "version"},
}};

// The runtimes found on the search path, sorted by lower-cased name: each
// with its version (the first line the version command prints on either
// stream), the path the search path gives and where that path lies.
std::vector<RuntimeInfo> detectRuntimes(CommandRunner& runner);

// Where an executable lives (tested on the path with one level of links
// resolved): a version manager's folder, Homebrew's, the system's or "PATH";
// with the version manager's tool id for nvm, pyenv, rbenv and rustup.
std::pair<std::string, std::optional<std::string>> runtimeSource(std::string_view resolvedPath);

// The first "1.2" or "1.2.3" in the text, or "—".
std::string versionNumber(std::string_view output);

// One level of symbolic link: the destination (a relative one joined to the
// link's folder), else the path itself.
std::string resolveOneLink(const std::string& path);

}  // namespace vantry::AppsScanner
