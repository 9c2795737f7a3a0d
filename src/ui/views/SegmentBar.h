#pragma once

#include "ui/Binding.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SegmentSelection.h"

#include <utility>
#include <vector>

namespace vantry {

// The kit's text segmented control bound two-way to a caller's value: one
// segment per item showing its label verbatim, the segment whose value is
// the selection marked. Picking a segment writes its value; the mark follows
// the binding (`refresh` marks the selection after a change from outside). The label names the
// control for assistive technology and is not shown. Drawn by the kit's
// segmented picker (`ModeStrip`), so it shares its rules: fewer than two
// items leave nothing to pick and show nothing, and the marked segment
// writes nothing again.
template <class Value>
struct SegmentBarItem {
    QString label;
    Value value;
};

template <class Value>
class SegmentBar : public BoundSegmentStrip<ModeStrip, SegmentBarItem<Value>, Value> {
public:
    using Item = SegmentBarItem<Value>;

    SegmentBar(const QString& label, std::vector<Item> items, Binding<Value> selection, QWidget* parent = nullptr)
        : BoundSegmentStrip<ModeStrip, Item, Value>(label, &labelsOf, std::move(items), std::move(selection), false,
                                                    parent) {}

private:
    static QStringList labelsOf(const std::vector<Item>& items) {
        QStringList labels;
        for (const Item& item : items) labels << item.label;
        return labels;
    }
};

}  // namespace vantry
