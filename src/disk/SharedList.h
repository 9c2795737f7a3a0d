#pragma once

#include <memory>
#include <vector>

namespace vantry {

// A large list built once off the main thread and then only read: the scan
// result hands it to the state by pointer, so applying a scan never copies
// a million entries on the main thread. Never null when made by `shareList`.
template <class T>
using SharedList = std::shared_ptr<const std::vector<T>>;

template <class T>
SharedList<T> shareList(std::vector<T> items) {
    return std::make_shared<const std::vector<T>>(std::move(items));
}

// The shared empty list of a type, so empty states need no allocation.
template <class T>
const SharedList<T>& emptyList() {
    static const SharedList<T> empty = std::make_shared<const std::vector<T>>();
    return empty;
}

}  // namespace vantry
