/*
 * Decides from process names and command lines whether a build is in progress. Both sources, a
 * process snapshot or the output of ps, end in isBuildCommand, which reduces each word to a bare
 * tool name and looks it up in two fixed tables. No state is kept.
 */
#include "apps/BuildActivity.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

namespace vantry {

namespace {

constexpr std::array<std::string_view, 18> kBuildTools{
    "xcodebuild", "swift-build", "swift-frontend", "swiftc", "ld",     "clang",     "clang++", "webpack", "rollup",
    "esbuild",    "tsc",         "jest",           "vitest", "gradle", "buildkitd", "make",    "gmake",   "ninja"};
constexpr std::array<std::string_view, 5> kBuildWhenAsked{"vite", "next", "go", "cargo", "docker"};
constexpr std::array<std::string_view, 3> kScriptSuffixes{".js", ".mjs", ".cjs"};
constexpr std::string_view kKeyword = "build";

enum class ToolMatch { none, build, whenAsked };

ToolMatch matchTool(std::string_view text) {
    // Only the last path component is compared, and as a whole: "/x/bin/webpack.js" becomes
    // "webpack" and matches, while "cmake" does not match "make". A text that is just ".js" keeps
    // its ending.
    if (auto slash = text.rfind('/'); slash != std::string_view::npos) text.remove_prefix(slash + 1);
    for (std::string_view suffix : kScriptSuffixes) {
        if (text.size() > suffix.size() && text.ends_with(suffix)) {
            text.remove_suffix(suffix.size());
            break;
        }
    }
    if (std::find(kBuildTools.begin(), kBuildTools.end(), text) != kBuildTools.end()) return ToolMatch::build;
    if (std::find(kBuildWhenAsked.begin(), kBuildWhenAsked.end(), text) != kBuildWhenAsked.end()) {
        return ToolMatch::whenAsked;
    }
    return ToolMatch::none;
}

// Changes only the bytes A to Z, so the result does not depend on the locale and multi-byte
// characters stay intact.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

}  // namespace

bool isBuildCommand(std::string_view name, std::string_view commandLine) {
    ToolMatch byName = matchTool(asciiLower(name));
    if (byName == ToolMatch::build) return true;
    bool askedTool = byName == ToolMatch::whenAsked;
    bool keyword = false;
    const std::string line = asciiLower(commandLine);
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        std::string_view token = std::string_view(line).substr(start, end - start);
        start = end + 1;
        if (token.empty() || token.starts_with('-')) continue;
        // Tool and keyword may come in either order and in separate words. "node /x/vite.js build"
        // sets askedTool at the second word and keyword at the third, giving true; "cargo test"
        // never sets keyword.
        keyword = keyword || token == kKeyword;
        ToolMatch match = matchTool(token);
        if (match == ToolMatch::build) return true;
        askedTool = askedTool || match == ToolMatch::whenAsked;
    }
    return askedTool && keyword;
}

bool processListShowsBuild(CommandRunner& runner) {
    std::istringstream lines(runner("/bin/ps", {"-axo", "command="}, 10.0).out);
    for (std::string line; std::getline(lines, line);) {
        // The name is left empty because the command line already starts with the program.
        if (!line.empty() && isBuildCommand("", line)) return true;
    }
    return false;
}

bool isBuildRunning(const ProcessSnapshot* snapshot, CommandRunner& runner) {
    // Only a null snapshot leads to ps; a snapshot without processes simply answers false.
    if (!snapshot) return processListShowsBuild(runner);
    return std::any_of(snapshot->processes().begin(), snapshot->processes().end(), [](const TrackedProcess& process) {
        return isBuildCommand(process.executablePath.empty() ? process.comm : process.executablePath, process.args);
    });
}

}  // namespace vantry
