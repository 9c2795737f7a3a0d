#pragma once

#include "ui/Binding.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vantry {

// The items of a segment bar and the caller's selection behind them: which
// item the selection names and writing an item's value into it. Items are
// identified by their distinct `value`.
template <class Item, class Value>
class SegmentSelection {
public:
    SegmentSelection(std::vector<Item> items, Binding<Value> selection)
        : items_(std::move(items)), selection_(std::move(selection)) {}

    // The index of the item whose value is `value`, or -1.
    static int indexOf(const std::vector<Item>& items, const Value& value) {
        const auto found =
            std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.value == value; });
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }

    int selectedIndex() const { return indexOf(items_, selection_.value()); }
    void pick(int index) const { selection_.write(items_[static_cast<std::size_t>(index)].value); }
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
    Binding<Value> selection_;
};

}  // namespace vantry
