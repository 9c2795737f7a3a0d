#pragma once

#include "base/RawEnum.h"

#include <string_view>
#include <vector>

namespace vantry {

// The quick tools of the popover and the toolbox, in their default order.
enum class QuickToolID { dns, ip, ports, strip, mic, files, present, awake, eject };

template <>
struct RawNames<QuickToolID> {
    static constexpr std::array names{"dns", "ip", "ports", "strip", "mic", "files", "present", "awake", "eject"};
};

// Every tool, in the default order.
inline std::vector<QuickToolID> defaultToolOrder() {
    const auto cases = allCases<QuickToolID>();
    return {cases.begin(), cases.end()};
}

// The short label used where tools are rearranged (English source text).
constexpr std::string_view shortLabel(QuickToolID tool) {
    constexpr std::array<std::string_view, 9> labels{"DNS", "IP", "Ports", "Strip", "Mic", "Files", "Present", "Awake", "Eject"};
    return labels[static_cast<std::size_t>(tool)];
}

}  // namespace vantry
