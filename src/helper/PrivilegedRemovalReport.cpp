#include "helper/PrivilegedRemovalReport.h"

#include "base/CountWording.h"
#include <array>

namespace vantry {

namespace {

using HoldBack = PrivilegedRemovalReport::HoldBack;

const char* sentences(HoldBack reason) {
    switch (reason) {
        case HoldBack::helperOff:
            return "{count, plural, =1 {One item is still on your computer. Turn on Vantry's helper in Settings to "
                   "remove it.} other {# items are still on your computer. Turn on Vantry's helper in Settings to "
                   "remove them.}}";
        case HoldBack::outOfReach:
            return "{count, plural, =1 {One item is still on your computer. The system keeps it somewhere Vantry has "
                   "no way to remove from.} other {# items are still on your computer. The system keeps them "
                   "somewhere Vantry has no way to remove from.}}";
        case HoldBack::noAnswer:
            return "{count, plural, =1 {One item is still on your computer. Vantry's helper didn't answer.} other {# "
                   "items are still on your computer. Vantry's helper didn't answer.}}";
        case HoldBack::refused:
            return "{count, plural, =1 {One item is still on your computer. Vantry's helper wouldn't remove it.} other "
                   "{# items are still on your computer. Vantry's helper wouldn't remove them.}}";
        case HoldBack::stuck:
            return "{count, plural, =1 {One item is still on your computer. It wouldn't move — something may have it "
                   "open.} other {# items are still on your computer. They wouldn't move — something may have them "
                   "open.}}";
    }
    return "";
}

std::int64_t sizeOf(const std::map<std::string, std::int64_t>& sizes, const std::string& path) {
    auto found = sizes.find(path);
    return found == sizes.end() ? 0 : found->second;
}

}  // namespace

PrivilegedRemovalReport::PrivilegedRemovalReport(const std::vector<std::string>& paths,
                                                 const std::vector<std::string>& outOfReach, bool answered,
                                                 const std::set<std::string>& removedPaths,
                                                 const std::map<std::string, std::int64_t>& sizes) {
    const std::set<std::string> unreachable(outOfReach.begin(), outOfReach.end());
    for (const auto& path : std::set<std::string>(paths.begin(), paths.end())) {
        if (unreachable.contains(path)) {
            heldBack[path] = HoldBack::outOfReach;
        } else if (!answered) {
            heldBack[path] = HoldBack::noAnswer;
        } else if (removedPaths.contains(path)) {
            removed.insert(path);
        } else {
            heldBack[path] = HoldBack::refused;
        }
    }
    for (const auto& path : removed) freedBytes += sizeOf(sizes, path);
}

PrivilegedRemovalReport PrivilegedRemovalReport::fromResults(
    const std::vector<std::string>& paths, const std::vector<std::string>& outOfReach, bool helperEnabled,
    const std::optional<std::vector<PrivilegedRemovalResult>>& results,
    const std::map<std::string, std::int64_t>& sizes) {
    std::set<std::string> removedPaths;
    std::map<std::string, const PrivilegedRemovalResult*> byPath;
    if (results) {
        for (const auto& result : *results) {
            byPath.emplace(result.path, &result);  // the first answer for a path counts
            if (result.removed) removedPaths.insert(result.path);
        }
    }
    PrivilegedRemovalReport report(paths, outOfReach, results.has_value(), removedPaths, sizes);
    for (auto& [path, reason] : report.heldBack) {
        if (reason == HoldBack::outOfReach) continue;
        if (!helperEnabled) {
            reason = HoldBack::helperOff;
            continue;
        }
        auto found = byPath.find(path);
        if (found == byPath.end()) continue;
        const auto& result = *found->second;
        if (result.problem) report.problems[path] = *result.problem;
        if (result.deniedBySystem == true) reason = HoldBack::outOfReach;
    }
    return report;
}

std::optional<std::string> PrivilegedRemovalReport::summary() const {
    std::array<std::int64_t, 5> counts{};
    for (const auto& [path, reason] : heldBack) ++counts[static_cast<std::size_t>(reason)];
    std::optional<std::size_t> top;
    for (std::size_t index = 0; index < counts.size(); ++index) {
        if (counts[index] >= 1 && (!top || counts[index] > counts[*top])) top = index;
    }
    if (!top) return std::nullopt;
    return formatCountMessage(sentences(static_cast<HoldBack>(*top)), counts[*top]);
}

}  // namespace vantry
