#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

#include <vector>

namespace vantry {

// Scale marks spread evenly from the leading to the trailing edge, as they
// stand, in small monospaced type in the quiet ink, with 8 of room under
// them. One mark stands at the leading edge. Decoration; faded while
// arranging.
class WidgetScale : public WidgetPart {
    Q_OBJECT
public:
    explicit WidgetScale(const std::vector<QString>& marks, QWidget* parent = nullptr);

    static constexpr double kSpacing = 8;  // between a mark and the spacer beside it
    static constexpr double kBottom = 8;

    // Where each mark lies at the current width.
    std::vector<QRectF> markRects() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WidgetTextLayout> marks_;
};

// A thin band of colours side by side, 9 high, each an equal share of the
// width, no gaps. Cut to the card's shape where it reaches the card's edges.
// Decoration; faded while arranging.
class WidgetEdgeStrip : public WidgetPart {
    Q_OBJECT
public:
    explicit WidgetEdgeStrip(std::vector<WidgetInk> colours, QWidget* parent = nullptr);

    static constexpr double kHeight = 9;

    const std::vector<WidgetInk>& colours() const { return colours_; }
    std::vector<QRectF> bandRects() const;

    QSizeF sizeFor(qreal width) const override { return {width, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WidgetInk> colours_;
};

}  // namespace vantry
