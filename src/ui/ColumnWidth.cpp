/*
 * Keeps a pane's width usable on its way to and from the app's defaults; reading and writing both
 * pass through resolved.
 */
#include "ui/ColumnWidth.h"

#include "model/AppDefaults.h"
#include "model/Hashing.h"

#include <algorithm>

namespace vantry {

double ColumnWidth::clamped(double width) const {
    return std::min(std::max(minimum, width), maximum);
}

double ColumnWidth::resolved(double value) const {
    // NaN fails this comparison too, so it also gives the preferred width, which is returned
    // unclamped.
    return value > 0 ? clamped(value) : preferred;
}

double ColumnWidth::storedWidth() const {
    const auto stored = AppDefaults::store().object(key);
    return resolved(stored ? stored->doubleReading().value_or(0) : 0);
}

void ColumnWidth::persist(double width) const {
    AppDefaults::store().set(key, PropertyValue(resolved(width)));
}

}  // namespace vantry

std::size_t std::hash<vantry::ColumnWidth>::operator()(const vantry::ColumnWidth& column) const noexcept {
    // Covers the fields equality compares, so equal columns hash alike.
    return vantry::hashAll(column.key, column.minimum, column.preferred, column.maximum);
}
