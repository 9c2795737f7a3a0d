#include "clean/CleanFindingArtwork.h"


#include <algorithm>
#include <array>

namespace vantry::CleanFindingArtwork {

namespace {

std::string asciiLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// The first non-empty piece of the name split at ":" (at most two pieces),
// trimmed; the whole name trimmed when it has no such piece.
std::string_view firstPiece(std::string_view name) {
    const auto colon = name.find(':');
    std::string_view first = colon == std::string_view::npos ? name : name.substr(0, colon);
    if (first.empty() && colon != std::string_view::npos) first = name.substr(colon + 1);
    if (first.empty()) first = name;
    return trimmed(first);
}

std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool answers(const std::function<bool(const std::string&)>& test, const std::string& path) {
    return test && test(path);
}

std::string onSystem(const Probe& probe, const std::string& path) {
    return probe.systemPath ? probe.systemPath(path) : path;
}

const std::string kTerminal = "/System/Applications/Utilities/Terminal.app";

}  // namespace

const std::vector<PathCue>& pathCues() {
    static const std::vector<PathCue> cues{
        {"/library/caches/homebrew", false, "homebrew"},
        {"/homebrew/downloads", true, "homebrew"},
        {"/library/developer/xcode", false, "xcode"},
        {"/deriveddata", false, "xcode"},
        {"/library/developer/coresimulator", false, "simulator"},
        {"/.npm/", false, "npm"},
        {"/.npm", true, "npm"},
        {"/library/pnpm", false, "pnpm"},
        {"/pnpm/", false, "pnpm"},
        {"/.yarn/", false, "yarn"},
        {"/caches/yarn", false, "yarn"},
        {"/caches/pip", false, "pip"},
        {"/pip", true, "pip"},
        {"/.cache/uv", false, "uv"},
        {"/caches/jetbrains", false, "jetbrains"},
        {"/jetbrains/", false, "jetbrains"},
        {"/.ollama", false, "ollama"},
        {"/.lmstudio", false, "lm studio"},
        {"/.cache/huggingface", false, "hugging face"},
    };
    return cues;
}

std::string toolKey(std::string_view path, std::string_view displayName) {
    const std::string lowered = asciiLower(path);
    for (const PathCue& cue : pathCues()) {
        if (cue.needle.size() > lowered.size()) continue;
        const bool matches = cue.anchoredAtEnd ? std::string_view(lowered).ends_with(cue.needle)
                                               : lowered.find(cue.needle) != std::string::npos;
        if (matches) return std::string(cue.key);
    }
    return asciiLower(firstPiece(displayName));
}

std::vector<std::string> toolPaths(const std::string& key, const Probe& probe) {
    if (key == "npm" || key == "pnpm" || key == "yarn") {
        return {"/opt/homebrew/bin/node", "/usr/local/bin/node", "/opt/homebrew/bin/npm", "/usr/local/bin/npm",
                "/Applications/Visual Studio Code.app", "/Applications/Cursor.app", kTerminal};
    }
    if (key == "uv" || key == "pip") {
        return {"/opt/homebrew/bin/python3", "/usr/local/bin/python3", "/opt/homebrew/bin/uv",
                "/usr/local/bin/uv",         "/opt/homebrew/bin/pip3", "/usr/local/bin/pip3",
                kTerminal};
    }
    if (key == "homebrew") return {"/opt/homebrew/bin/brew", "/usr/local/bin/brew", kTerminal};
    if (key == "xcode") return {"/Applications/Xcode.app"};
    if (key == "simulator" || key == "iphone simulator") {
        return {"/Applications/Xcode.app/Contents/Developer/Applications/Simulator.app", "/Applications/Xcode.app"};
    }
    if (key == "jetbrains") {
        auto paths = jetBrainsApps(probe);
        paths.push_back(kTerminal);
        return paths;
    }
    if (key == "ollama") return {"/Applications/Ollama.app"};
    if (key == "lm studio") return {"/Applications/LM Studio.app"};
    if (key == "hugging face") return {"/Applications/Safari.app", "/System/Applications/Safari.app"};
    return {};
}

std::vector<std::string> candidateNames(const CleanFinding& finding) {
    std::vector<std::string> names;
    auto add = [&names](std::string_view name) {
        if (name.empty()) return;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    };
    const std::string_view display = trimmed(finding.displayName);
    add(display);
    add(firstPiece(display));
    const auto parts = components(finding.path);
    if (!parts.empty()) add(parts.back());
    for (std::string_view marker : {"Caches", "Containers", "Logs"}) {
        const auto found = std::find(parts.begin(), parts.end(), marker);
        if (found != parts.end() && found + 1 != parts.end()) add(*(found + 1));
    }
    return names;
}

bool isBundleIdentifier(std::string_view name) {
    return !name.starts_with('.') && name.find('.') != std::string_view::npos &&
           name.find(' ') == std::string_view::npos;
}

std::optional<std::string> appPath(std::string_view name, const Probe& probe) {
    if (isBundleIdentifier(name)) return std::nullopt;
    std::string_view bare = trimmed(name);
    if (bare.ends_with(".app")) bare.remove_suffix(4);
    if (bare.size() < 2) return std::nullopt;
    const std::string base(bare);
    for (const std::string& folder : {std::string("/Applications/"), std::string("/System/Applications/"),
                                      std::string("/System/Applications/Utilities/"),
                                      std::string("/Applications/Utilities/")}) {
        const std::string candidate = onSystem(probe, folder + base + ".app");
        if (answers(probe.exists, candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> jetBrainsApps(const Probe& probe) {
    static constexpr std::array kWords{"intellij", "webstorm", "pycharm", "goland",  "clion",    "rider",
                                       "rubymine", "phpstorm", "datagrip", "appcode", "jetbrains"};
    std::vector<std::string> found;
    if (!probe.applicationNames) return found;
    for (const std::string& name : probe.applicationNames()) {
        const std::string lowered = asciiLower(name);
        if (lowered.size() <= 4 || !std::string_view(lowered).ends_with(".app")) continue;
        const bool ide = std::any_of(kWords.begin(), kWords.end(),
                                     [&](const char* word) { return lowered.find(word) != std::string::npos; });
        if (!ide) continue;
        found.push_back("/Applications/" + name);
        if (found.size() == 4) break;
    }
    return found;
}

std::optional<Choice> choose(const CleanFinding& finding, const Probe& probe) {
    const std::string key = toolKey(finding.path, finding.displayName);
    if (!key.empty()) {
        for (const std::string& path : toolPaths(key, probe)) {
            const std::string there = onSystem(probe, path);
            if (answers(probe.exists, there)) return Choice{Choice::Kind::fileIcon, there};
        }
    }
    for (const std::string& name : candidateNames(finding)) {
        if (isBundleIdentifier(name)) {
            if (probe.iconForDesktopID) {
                if (auto icon = probe.iconForDesktopID(name)) return Choice{Choice::Kind::desktopIcon, *icon};
            }
            continue;
        }
        if (auto path = appPath(name, probe)) return Choice{Choice::Kind::fileIcon, *path};
        if (probe.iconForAppName) {
            if (auto icon = probe.iconForAppName(asciiLower(trimmed(name)))) {
                return Choice{Choice::Kind::desktopIcon, *icon};
            }
        }
    }
    if (answers(probe.exists, finding.path) && !answers(probe.isDirectory, finding.path)) {
        return Choice{Choice::Kind::ownIcon, finding.path};
    }
    return std::nullopt;
}

}  // namespace vantry::CleanFindingArtwork
