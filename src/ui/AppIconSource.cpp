#include "ui/AppIconSource.h"

#include "base/TextCase.h"
#include "model/AppBundlePaths.h"
#include "model/CodePoints.h"

#include <unicode/uchar.h>

namespace vantry::AppIconSource {

namespace {

bool isLetterOrNumber(UChar32 codePoint) {
    return codePoint >= 0 && (u_isalpha(codePoint) || (U_GET_GC_MASK(codePoint) & U_GC_N_MASK) != 0);
}

bool isDecimalInteger(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string nameKey(std::string_view name) {
    const std::string lower = lowercased(name);
    std::string key;
    forEachCodePoint(lower, [&](UChar32 codePoint, std::size_t start, std::size_t end) {
        if (isLetterOrNumber(codePoint)) key.append(lower, start, end - start);
    });
    return key;
}

std::string lookupIdentifier(std::string_view identifier) {
    const auto dot = identifier.find('.');
    if (dot != std::string_view::npos && isDecimalInteger(identifier.substr(0, dot))) {
        return std::string(identifier.substr(dot + 1));
    }
    return std::string(identifier);
}

std::string forName(std::string_view name, const std::optional<std::string>& path, const std::vector<InstalledApp>& apps) {
    if (path) {
        if (auto bundle = firstAppBundle(*path)) return *bundle;
    }
    const std::string key = nameKey(name);
    if (!key.empty()) {
        for (const InstalledApp& app : apps) {
            const std::string candidate = nameKey(app.name);
            const bool matches =
                candidate == key || (characterCount(candidate) > 2 && key.find(candidate) != std::string::npos) ||
                (characterCount(key) >= 3 && candidate.find(key) != std::string::npos);
            if (matches) return app.bundlePath;
        }
    }
    return std::string(kGenericBundle);
}

std::string forBundle(std::string_view name, const std::optional<std::string>& identifier,
                      const std::optional<std::string>& path, const std::vector<InstalledApp>& apps,
                      const ApplicationLookup& applicationFor) {
    if (identifier && !path && applicationFor) {
        if (auto location = applicationFor(lookupIdentifier(*identifier))) return *location;
    }
    return forName(name, path, apps);
}

}  // namespace vantry::AppIconSource
