#include "helper/PrivilegedRemovalReport.h"

#include <array>

namespace vantry {

namespace {

using HoldBack = PrivilegedRemovalReport::HoldBack;

struct Sentences {
    const char* one;
    const char* several;  // after the count
};

Sentences sentences(HoldBack reason) {
    switch (reason) {
        case HoldBack::helperOff:
            return {"One item is still on your computer. Turn on Vantry's helper in Settings to remove it.",
                    " items are still on your computer. Turn on Vantry's helper in Settings to remove them."};
        case HoldBack::outOfReach:
            return {"One item is still on your computer. The system keeps it somewhere Vantry has no way to remove from.",
                    " items are still on your computer. The system keeps them somewhere Vantry has no way to remove from."};
        case HoldBack::noAnswer:
            return {"One item is still on your computer. Vantry's helper didn't answer.",
                    " items are still on your computer. Vantry's helper didn't answer."};
        case HoldBack::refused:
            return {"One item is still on your computer. Vantry's helper wouldn't remove it.",
                    " items are still on your computer. Vantry's helper wouldn't remove them."};
        case HoldBack::stuck:
            return {"One item is still on your computer. It wouldn't move — something may have it open.",
                    " items are still on your computer. They wouldn't move — something may have them open."};
    }
    return {"", ""};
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
    auto text = sentences(static_cast<HoldBack>(*top));
    if (counts[*top] == 1) return std::string(text.one);
    return std::to_string(counts[*top]) + text.several;
}

}  // namespace vantry
