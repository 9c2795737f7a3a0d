#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace vantry {

// Folds the hash of a value into a running seed.
template <class T>
void hashCombine(std::size_t& seed, const T& value) {
    std::size_t hashed = std::hash<T>()(value);
    seed ^= hashed + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

template <class T>
void hashCombine(std::size_t& seed, const std::optional<T>& value) {
    hashCombine(seed, value.has_value());
    if (value) hashCombine(seed, *value);
}

template <class... T>
std::size_t hashAll(const T&... values) {
    std::size_t seed = 0;
    (hashCombine(seed, values), ...);
    return seed;
}

}  // namespace vantry
