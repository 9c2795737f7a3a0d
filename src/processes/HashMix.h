/*
 * Overloads that fold plain values, optionals and vectors into one running seed; the order of the
 * calls affects the result.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vantry::detail {

// Folds one more value into a running hash (boost-style mix).
template <class T>
void hashMix(std::size_t& seed, const T& value) {
    std::size_t h = std::hash<T>()(value);
    seed ^= h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

template <class T>
void hashMix(std::size_t& seed, const std::optional<T>& value) {
    hashMix(seed, value.has_value());
    if (value) hashMix(seed, *value);
}

template <class T>
void hashMix(std::size_t& seed, const std::vector<T>& values) {
    // The length goes in first, so {1},{2,3} and {1,2},{3} feed different sequences into the seed.
    hashMix(seed, values.size());
    for (const auto& value : values) hashMix(seed, value);
}

}  // namespace vantry::detail
