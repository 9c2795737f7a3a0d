#pragma once

#include <concepts>
#include <functional>
#include <string_view>

namespace vantry {

// A hashable machine mode with a short label (fan and energy modes).
template <class M>
concept DomainMode = requires(M mode) {
    { shortLabel(mode) } -> std::convertible_to<std::string_view>;
    std::hash<M>{}(mode);
};

}  // namespace vantry
