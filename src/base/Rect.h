#pragma once

namespace vantry {

// A rectangle in plain numbers: its top-left corner and its size, y down.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vantry
