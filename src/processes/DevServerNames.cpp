/*
 * Derives readable names for development processes from their argument strings. devServerLabel
 * joins a tool name, found by devToolName and made presentable by devToolFriendlyName, with a
 * project name, which comes from the process record or else from projectNameFromArgs. restartHint
 * then works on such a finished label by searching for words in it, so a change to the friendly
 * names can change which hint is chosen. The functions keep no state apart from constant tables.
 */
#include "processes/DevServerNames.h"

#include "base/PathText.h"
#include "base/TextCase.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantry {

namespace {

// The order matters, since devToolName returns the first match: "next-server" stands before "next"
// because "/next-server" also contains "/next".
constexpr std::array<std::string_view, 30> kKnownDevTools{
    "vite",   "next-server", "next",     "webpack",  "esbuild", "rollup",  "parcel", "rspack",
    "jest",   "vitest",      "playwright", "nodemon", "ts-node", "tsserver", "tsc",  "remix",
    "astro",  "nuxt",        "gatsby",   "storybook", "turbo",  "eslint",  "prettier", "rails",
    "puma",   "gunicorn",    "uvicorn",  "flask",    "django",  "celery"};

constexpr std::array<std::string_view, 6> kScriptSuffixes{".js", ".ts", ".mjs", ".cjs", ".py", ".rb"};
constexpr std::array<std::string_view, 5> kGenericFolderNames{"bin", ".bin", "/", "usr", "local"};

// Splits at spaces only, with no notion of quotes. Runs of spaces give no empty pieces, so
// pieces[0] is the first real word.
std::vector<std::string> piecesAtSpaces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t space = text.find(' ', start);
        if (space == std::string::npos) space = text.size();
        if (space > start) pieces.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return pieces;
}

bool containsAny(const std::string& text, std::initializer_list<std::string_view> words) {
    for (auto word : words) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> devToolName(const std::string& args) {
    // "node /srv/shop/node_modules/.bin/vite" matches through "/vite". A word without a slash must
    // stand alone after a space, so that it is not found inside a longer argument.
    const std::string lower = lowercased(args);
    for (auto tool : kKnownDevTools) {
        std::string word(tool);
        if (lower.find("/" + word) != std::string::npos || lower.find(" " + word + " ") != std::string::npos ||
            lower.ends_with(" " + word)) {
            return word;
        }
    }
    auto pieces = piecesAtSpaces(args);
    if (pieces.size() < 2) return std::nullopt;
    // Starts at 1 to leave out the executable. The pieces come from the original arguments, so the
    // file name keeps its case: "python3 /srv/api/Manage.py" gives "Manage.py".
    for (std::size_t index = 1; index < pieces.size(); ++index) {
        std::string name = lastPathComponent(pieces[index]);
        for (auto suffix : kScriptSuffixes) {
            if (name.ends_with(suffix)) return name;
        }
    }
    return std::nullopt;
}

std::string devToolFriendlyName(const std::string& tool) {
    static const std::unordered_map<std::string_view, std::string_view> names{
        {"vite", "Vite dev server"}, {"next", "Next.js"},        {"next-server", "Next.js"},
        {"webpack", "Webpack"},      {"esbuild", "esbuild"},     {"rollup", "Rollup"},
        {"parcel", "Parcel"},        {"rspack", "Rspack"},       {"jest", "Jest tests"},
        {"vitest", "Vitest"},        {"playwright", "Playwright"}, {"nodemon", "nodemon"},
        {"ts-node", "ts-node"},      {"tsserver", "TypeScript server"}, {"tsc", "TypeScript compiler"},
        {"remix", "Remix"},          {"astro", "Astro"},         {"nuxt", "Nuxt"},
        {"gatsby", "Gatsby"},        {"storybook", "Storybook"}, {"turbo", "Turborepo"},
        {"eslint", "ESLint"},        {"prettier", "Prettier"},   {"rails", "Rails"},
        {"puma", "Puma"},            {"gunicorn", "Gunicorn"},   {"uvicorn", "Uvicorn"},
        {"flask", "Flask"},          {"django", "Django"},       {"celery", "Celery"}};
    // A script file name from devToolName is not in the table and passes through as it is.
    if (auto found = names.find(tool); found != names.end()) return std::string(found->second);
    return tool;
}

std::optional<std::string> projectNameFromArgs(const std::string& args) {
    auto pieces = piecesAtSpaces(args);
    // All pieces are checked for node_modules before any plain path is considered, because that
    // folder's parent is the stronger sign. "/srv/shop/node_modules/.bin/vite" is cut to
    // "/srv/shop" and gives "shop".
    for (const auto& piece : pieces) {
        auto at = piece.find("/node_modules");
        if (at == std::string::npos) continue;
        std::string name = lastPathComponent(piece.substr(0, at));
        if (!name.empty()) return name;
    }
    for (const auto& piece : pieces) {
        if (!piece.starts_with('/')) continue;
        std::string name = lastPathComponent(deletingLastPathComponent(piece));
        if (name.empty()) continue;
        bool generic = false;
        // In "/usr/bin/python3 /srv/api/manage.py" the first path yields "bin", which is generic,
        // so the second decides and gives "api".
        for (auto folder : kGenericFolderNames) generic = generic || name == folder;
        if (!generic) return name;
    }
    return std::nullopt;
}

std::optional<std::string> devServerLabel(const TrackedProcess& process) {
    std::vector<std::string> parts;
    if (auto tool = devToolName(process.args)) parts.push_back(devToolFriendlyName(*tool));
    // A project already recorded on the process wins over one guessed from the arguments.
    std::optional<std::string> project = process.project ? process.project : projectNameFromArgs(process.args);
    if (project) parts.push_back(*project);
    if (parts.empty()) return std::nullopt;
    std::string label = parts[0];
    for (std::size_t index = 1; index < parts.size(); ++index) label += " · " + parts[index];
    return label;
}

std::string restartHint(const std::string& label, bool isApp) {
    if (isApp) return "reopen from the dock or panel";
    const std::string lower = lowercased(label);
    // The first group that matches decides, so the order of the tests is part of the result.
    // "Vitest" contains "vite" and is excluded here so that it reaches the test runner hint
    // further down.
    if (containsAny(lower, {"next", "webpack", "parcel", "turbo", "rollup", "esbuild", "nodemon"}) ||
        (lower.find("vite") != std::string::npos && lower.find("vitest") == std::string::npos)) {
        return "auto-restarts on next dev run";
    }
    // Comes before the language servers, so "typescript-language-server" gets the project hint
    // although it also contains "language-server".
    if (containsAny(lower, {"tsserver", "typescript"})) return "restarts when you reopen the project";
    if (containsAny(lower, {"rust-analyzer", "gopls", "pylsp", "pyright", "clangd", "sourcekit-lsp", "language-server"})) {
        return "restarts when you reopen the file";
    }
    if (containsAny(lower, {"jest", "vitest"})) return "restarts on next test run";
    if (lower.find("watchman") != std::string::npos) return "auto-restarts on demand";
    return "relaunches when you need it";
}

std::optional<std::string> systemProcessAlias(const std::string& displayName) {
    static const std::unordered_map<std::string_view, std::string_view> aliases{
        {"WindowServer", "System display engine"},
        {"kernel_task", "System core"},
        {"com.apple.Virtualization.VirtualMachine", "Virtual machine"}};
    if (auto found = aliases.find(displayName); found != aliases.end()) return std::string(found->second);
    return std::nullopt;
}

}  // namespace vantry
