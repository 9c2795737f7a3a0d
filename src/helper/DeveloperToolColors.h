#pragma once

#include <string_view>

namespace vantry {

// A tool's brand colour: an sRGB colour, or one of the two named fallbacks
// the views resolve (the system gray, the design colour "brand-2").
struct ToolColour {
    enum class Kind { rgb, systemGray, brand2 } kind = Kind::rgb;
    double red = 0;
    double green = 0;
    double blue = 0;
    friend bool operator==(const ToolColour&, const ToolColour&) = default;
};

// By exact, case-sensitive name.
ToolColour packageManagerColor(std::string_view name);
ToolColour runtimeColor(std::string_view name);

}  // namespace vantry
