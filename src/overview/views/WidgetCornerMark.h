#pragma once

#include "overview/views/WidgetPart.h"

namespace vantry {

// A faint 40 disc in the corner of a card with an arrow pointing up and
// out, in the quiet ink: the card opens to more. Decoration; faded while
// the board is arranged.
class WidgetCornerMark : public WidgetPart {
    Q_OBJECT
public:
    explicit WidgetCornerMark(QWidget* parent = nullptr);

    static constexpr double kEdge = 40;
    static constexpr double kSymbol = 15;
    static constexpr const char* kArrow = "arrow.up.right";

    QSizeF sizeFor(qreal) const override { return {kEdge, kEdge}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantry
