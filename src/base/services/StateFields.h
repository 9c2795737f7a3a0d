#pragma once

#include <utility>

namespace vantry {

// The setter rule of the observable states: store the new value and report
// whether it differs from the old one, so an unchanged write notifies nobody.
template <class T, class U>
bool assignIfChanged(T& field, U&& value) {
    if (field == value) return false;
    field = std::forward<U>(value);
    return true;
}

}  // namespace vantry
