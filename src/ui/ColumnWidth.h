#pragma once

#include <functional>
#include <string>

namespace vantry {

// A resizable pane's width: the defaults key it is remembered under and the
// limits it may be dragged within. Values that are not positive (nothing
// stored, zero, negative, not a number) stand for the preferred width.
struct ColumnWidth {
    std::string key;
    double minimum = 0;
    double preferred = 0;
    double maximum = 0;

    // Within the limits; the maximum wins when they cross.
    double clamped(double width) const;

    // The preferred width for a value that is not positive, else the value clamped.
    double resolved(double value) const;

    // The width a pane starts at: the stored value resolved (nothing stored reads as 0).
    double storedWidth() const;

    // Stores the resolved width under the key in the app's defaults.
    void persist(double width) const;

    friend bool operator==(const ColumnWidth&, const ColumnWidth&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::ColumnWidth> {
    std::size_t operator()(const vantry::ColumnWidth& column) const noexcept;
};
