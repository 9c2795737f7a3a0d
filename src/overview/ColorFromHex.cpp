/*
 * Parses hexadecimal digits and masks them to 24 bits: "#1FF8000" gives FF8000, and text that
 * fails to parse gives 0.
 */
#include "overview/ColorFromHex.h"
#include "base/Text.h"

#include <cstdint>

namespace vantry {

Rgba colorFromHex(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    const std::uint64_t number = wholeNumber<std::uint64_t>(text, 16, PlusSign::allowed).value_or(0);
    return Rgba::hex(static_cast<std::uint32_t>(number & 0xFFFFFF));
}

}  // namespace vantry
