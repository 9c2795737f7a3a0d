#pragma once

#include "ui/Binding.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class QString;
class QWidget;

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

// A strip of segments (`Strip`: label, faces, selected index, its look, pick,
// parent) bound two-way to the caller's value: a pick writes the segment's
// value, and the strip shows the selection as the binding reads it.
template <class Strip, class Item, class Value>
class BoundSegmentStrip : public Strip {
public:
    // Shows the selection as the binding reads now.
    void refresh() { this->setSelected(selection_.selectedIndex()); }

    const std::vector<Item>& items() const { return selection_.items(); }

protected:
    template <class Faces, class Look>
    BoundSegmentStrip(const QString& label, Faces (*facesOf)(const std::vector<Item>&), std::vector<Item> items,
                      Binding<Value> selection, const Look& look, QWidget* parent)
        : Strip(
              label, facesOf(items), Selection::indexOf(items, selection.value()), look,
              [this](int index) {
                  selection_.pick(index);
                  refresh();
              },
              parent),
          selection_(std::move(items), std::move(selection)) {}

private:
    using Selection = SegmentSelection<Item, Value>;
    Selection selection_;
};

}  // namespace vantry
