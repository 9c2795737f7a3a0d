#pragma once

#include "ui/Binding.h"
#include "ui/views/ModeStrip.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vantry {

// The kit's text segmented control bound two-way to a caller's value: one
// segment per item showing its label verbatim, the segment whose value is
// the selection marked. Picking a segment writes its value; the mark follows
// the binding (`refresh` after a change from outside). The label names the
// control for assistive technology and is not shown. Drawn by the kit's
// segmented picker (`ModeStrip`), so it shares its rules: fewer than two
// items leave nothing to pick and show nothing, and the marked segment
// writes nothing again.
template <class Value>
class SegmentBar : public ModeStrip {
public:
    struct Item {
        QString label;
        Value value;
    };

    SegmentBar(const QString& label, std::vector<Item> items, Binding<Value> selection, QWidget* parent = nullptr)
        : ModeStrip(label, labelsOf(items), indexOf(items, selection.value()), false,
                    [this](int index) { pick(index); }, parent),
          items_(std::move(items)),
          selection_(std::move(selection)) {}

    // Marks the segment of the selection as the binding reads now.
    void refresh() { setSelected(indexOf(items_, selection_.value())); }

    const std::vector<Item>& items() const { return items_; }

private:
    static QStringList labelsOf(const std::vector<Item>& items) {
        QStringList labels;
        for (const Item& item : items) labels << item.label;
        return labels;
    }

    static int indexOf(const std::vector<Item>& items, const Value& value) {
        const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.value == value; });
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }

    void pick(int index) {
        selection_.write(items_[static_cast<std::size_t>(index)].value);
        refresh();
    }

    std::vector<Item> items_;
    Binding<Value> selection_;
};

}  // namespace vantry
