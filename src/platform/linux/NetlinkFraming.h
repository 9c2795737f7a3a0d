#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// What every reader of netlink datagrams frames them with.
namespace vantry::netlink {

// Messages and attributes start on 4-byte boundaries.
constexpr std::size_t align4(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

// A kernel structure copied out of a datagram, whatever the bytes' alignment.
template <class T>
T readAt(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

}  // namespace vantry::netlink
