#include "overview/ColorFromHex.h"

#include <charconv>
#include <cstdint>

namespace vantry {

Rgba colorFromHex(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) number = 0;
    return Rgba::hex(static_cast<std::uint32_t>(number & 0xFFFFFF));
}

}  // namespace vantry
