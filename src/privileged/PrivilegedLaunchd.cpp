#include "privileged/PrivilegedLaunchd.h"

#include <algorithm>

namespace vantry::PrivilegedLaunchd {

bool isValidLabel(std::string_view label) {
    if (label.empty() || label.size() > kLongestLabel) return false;
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return kLabelAlphabet.find(c) != std::string_view::npos; });
}

}  // namespace vantry::PrivilegedLaunchd
