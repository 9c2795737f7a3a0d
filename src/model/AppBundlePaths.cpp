#include "model/AppBundlePaths.h"

#include "base/PathText.h"

#include <array>
#include <string_view>

namespace vantry {

namespace {

bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// A ".app.bundle" wrapper stands for the known bundle with the same name
// (first in ascending order).
std::optional<std::string> knownBundleForWrapper(const std::string& candidate, const std::set<std::string>& known) {
    if (!endsWith(candidate, ".app.bundle")) return std::nullopt;
    std::string name = lastPathComponent(candidate.substr(0, candidate.size() - 7));
    for (const auto& path : known) {  // std::set iterates in ascending order
        if (lastPathComponent(path) == name) return path;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> appBundlePrefixes(const std::string& path) {
    std::vector<std::string> prefixes;
    if (path.find(".app") == std::string::npos) return prefixes;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) break;  // the last piece never counts
        std::string_view piece(path.data() + start, slash - start);
        if (endsWith(piece, ".app") || endsWith(piece, ".app.bundle")) prefixes.push_back(path.substr(0, slash));
        start = slash + 1;
    }
    return prefixes;
}

std::optional<std::string> owningAppBundlePath(const std::string& executablePath,
                                               const std::set<std::string>& knownBundlePaths) {
    auto candidates = appBundlePrefixes(executablePath);
    if (candidates.empty()) return std::nullopt;
    if (!knownBundlePaths.empty()) {
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            if (knownBundlePaths.contains(*it)) return *it;
        }
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            if (auto known = knownBundleForWrapper(*it, knownBundlePaths)) return known;
        }
    }
    for (const auto& candidate : candidates) {
        if (!endsWith(candidate, ".app.bundle")) return candidate;
    }
    return std::nullopt;
}

bool isSystemOrBundledPath(const std::string& path) {
    if (path.empty()) return true;
    static constexpr std::array<std::string_view, 6> systemPrefixes{
        "/System/", "/Library/", "/sbin/", "/usr/libexec/", "/usr/sbin/", "/usr/lib/"};
    for (auto prefix : systemPrefixes) {
        if (path.starts_with(prefix)) return true;
    }
    static constexpr std::array<std::string_view, 5> bundleMarks{".app/", ".app.bundle/", ".appex/", ".xpc/",
                                                                 "com.apple."};
    for (auto mark : bundleMarks) {
        if (path.find(mark) != std::string::npos) return true;
    }
    return false;
}

std::optional<std::string> firstAppBundle(std::string_view path) {
    if (const auto at = path.find(".app/"); at != std::string_view::npos) return std::string(path.substr(0, at + 4));
    if (path.ends_with(".app")) return std::string(path);
    return std::nullopt;
}

}  // namespace vantry
