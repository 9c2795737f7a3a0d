#pragma once

#include "ui/Binding.h"
#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/SegmentSelection.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

class MotionScope;
class IconSegmentStrip;

// One segment of an icon segment bar: its symbol, white on the thumb and
// "ink-body" elsewhere; a 34 × 24 capsule that takes clicks. Its title is
// the tooltip and what assistive technology reads, with the selected state
// on the selected segment.
class IconSegment : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    IconSegment(IconSegmentStrip* strip, int index, std::string symbol, const QString& title);

    int index() const { return index_; }
    const std::string& symbol() const { return symbol_; }
    bool isSelectedSegment() const;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }
    QAccessible::State accessibleState(QAccessible::State state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    IconSegmentStrip* strip_;
    int index_;
    std::string symbol_;
};

// The drawing and input of `IconSegmentBar`, by segment index: segments of
// 34 × 24, 2 apart, padded 3 on every side, on the glass bar surface; the
// tinted glass thumb behind the selected segment slides to a newly selected
// one on the 0.25 s spring without overshoot, and the symbols change colour
// in the same motion (all at once under Reduce Motion). No selected index
// (-1) shows no thumb. A click reports the segment's index.
class IconSegmentStrip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Segment {
        std::string symbol;
        QString title;
    };

    IconSegmentStrip(const QString& label, std::vector<Segment> segments, int selected, const Color& tint,
                     std::function<void(int)> pick, QWidget* parent = nullptr);

    void setSelected(int index);
    int selected() const { return selected_; }
    void setTint(const Color& tint);
    const Color& tint() const { return tint_; }
    const std::vector<IconSegment*>& segments() const { return buttons_; }

    // A segment's frame, and where the thumb is drawn now (empty without one).
    static QRectF segmentRect(int index);
    QRectF thumbRect() const;
    // How far the segment's symbol has turned white (1 under the thumb).
    double whiteness(int index) const;
    MotionScope& thumbMotion() { return *thumb_; }

    static constexpr int kSegmentWidth = 34;
    static constexpr int kSegmentHeight = 24;
    static constexpr int kSpacing = 2;
    static constexpr int kPadding = 3;
    static constexpr double kSymbolSize = 12;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    QString accessibleValue() const override;
    bool exposesChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class IconSegment;
    void click(int index);

    std::vector<Segment> segmentsInfo_;
    int selected_;
    Color tint_;
    std::function<void(int)> pick_;
    std::vector<IconSegment*> buttons_;
    MotionScope* thumb_;  // the thumb's position, in segments from the first
};

// The kit's icon segment bar, bound two-way to a caller's value: one
// segment per item (symbol, title, value), the one whose value is the
// selection under the sliding thumb. A click writes the segment's value
// (again, when it is already selected; nothing moves); any change of the
// selection, by a click or from outside (`refresh`), slides the thumb. A
// selection no item has shows no thumb. Read as one container labelled with
// `label` whose value is the selected item's title.
template <class Value>
struct IconSegmentBarItem {
    std::string symbol;
    QString title;
    Value value;
};

// `refresh` slides the thumb to the selection as the binding reads now.
template <class Value>
class IconSegmentBar : public BoundSegmentStrip<IconSegmentStrip, IconSegmentBarItem<Value>, Value> {
public:
    using Item = IconSegmentBarItem<Value>;

    IconSegmentBar(const QString& label, std::vector<Item> items, Binding<Value> selection, const Color& tint,
                   QWidget* parent = nullptr)
        : BoundSegmentStrip<IconSegmentStrip, Item, Value>(label, &segmentsOf, std::move(items), std::move(selection),
                                                           tint, parent) {}

private:
    static std::vector<IconSegmentStrip::Segment> segmentsOf(const std::vector<Item>& items) {
        std::vector<IconSegmentStrip::Segment> segments;
        for (const Item& item : items) segments.push_back({item.symbol, item.title});
        return segments;
    }
};

}  // namespace vantry
