#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// A random (version 4) universally unique identifier.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    // A fresh identifier from the system's random source.
    static UUID random();
    // Upper-case text in the 8-4-4-4-12 form.
    std::string text() const;
    // The identifier written in the 8-4-4-4-12 form, in either case; nothing
    // for any other text.
    static std::optional<UUID> fromText(std::string_view text);

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::UUID> {
    std::size_t operator()(const vantry::UUID& uuid) const noexcept {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(uuid.bytes.data()), uuid.bytes.size()));
    }
};
