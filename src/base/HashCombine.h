#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace vantry {

// Feeds one value into a running hash (boost's mixing constant).
template <class T>
void hashInto(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class Clock, class Duration>
void hashInto(std::size_t& seed, const std::chrono::time_point<Clock, Duration>& date) {
    hashInto(seed, date.time_since_epoch().count());
}

}  // namespace vantry
