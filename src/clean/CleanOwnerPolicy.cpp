#include "clean/CleanOwnerPolicy.h"

#include "base/TextCase.h"
#include "removal/CleanProtectionData.h"

#include <algorithm>

namespace vantry {

namespace {

// On Linux an app's folders under ~/.cache, ~/.config and ~/.local/share are
// often named after the program in lower case, so a protected owner that is
// a plain app name ("Cursor", "LM Studio") protects its lower-cased form too.
// Bundle identifiers are matched as written: desktop ids keep their case.
const CleanProtectionData::NameSet& lowerCasedAppNames() {
    static const CleanProtectionData::NameSet names = [] {
        CleanProtectionData::NameSet result;
        for (const auto* set : {&CleanProtectionData::systemOwnerIDs(), &CleanProtectionData::protectedOwnerIDs()}) {
            for (const auto& name : *set) {
                if (!CleanOwnerPolicy::looksLikeBundleID(name)) result.insert(lowercased(name));
            }
        }
        return result;
    }();
    return names;
}

template <class Patterns>
bool matchesAny(const Patterns& patterns, std::string_view name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](std::string_view pattern) { return CleanOwnerPolicy::matches(pattern, name); });
}

}  // namespace

bool CleanOwnerPolicy::isProtected(std::string_view owner) {
    if (CleanProtectionData::systemOwnerIDs().contains(owner)) return true;
    if (CleanProtectionData::protectedOwnerIDs().contains(owner)) return true;
    if (matchesAny(CleanProtectionData::systemOwnerPatterns(), owner)) return true;
    if (matchesAny(CleanProtectionData::protectedOwnerPatterns(), owner)) return true;
    return lowerCasedAppNames().contains(owner);
}

bool CleanOwnerPolicy::matches(std::string_view pattern, std::string_view name) {
    std::vector<std::string_view> segments;
    for (std::size_t start = 0;;) {
        auto star = pattern.find('*', start);
        segments.push_back(
            pattern.substr(start, star == std::string_view::npos ? std::string_view::npos : star - start));
        if (star == std::string_view::npos) break;
        start = star + 1;
    }
    if (segments.size() == 1) return name == pattern;

    std::size_t cursor = 0;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        std::string_view segment = segments[index];
        if (segment.empty()) continue;
        if (index == 0) {
            if (!name.starts_with(segment)) return false;
            cursor = segment.size();
        } else if (index == segments.size() - 1) {
            // The suffix may not reuse what earlier segments matched.
            return name.size() >= cursor + segment.size() && name.ends_with(segment);
        } else {
            auto found = name.find(segment, cursor);
            if (found == std::string_view::npos) return false;
            cursor = found + segment.size();
        }
    }
    return true;
}

bool CleanOwnerPolicy::looksLikeBundleID(std::string_view name) {
    if (name.starts_with('.')) return false;
    if (name.find('.') == std::string_view::npos) return false;
    return name.find(' ') == std::string_view::npos;
}

std::vector<std::string> CleanOwnerPolicy::ownerCandidates(std::string_view containerName) {
    std::vector<std::string> candidates{std::string(containerName)};
    constexpr std::string_view groupPrefix = "group.";
    if (containerName.starts_with(groupPrefix)) candidates.emplace_back(containerName.substr(groupPrefix.size()));
    return candidates;
}

}  // namespace vantry
