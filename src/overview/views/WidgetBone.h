#pragma once

#include "overview/views/WidgetPart.h"
#include "ui/views/Bone.h"

#include <optional>

namespace vantry {

// A plain rounded block (continuous corners) where text or a figure will
// stand once read: the card's ink at the veil opacity, at 0.16 under Reduce
// Transparency; `width` wide, or as wide as offered without one. No text, no
// motion; decoration, faded while the board is arranged.
class WidgetBone : public WidgetPart {
    Q_OBJECT
public:
    WidgetBone(std::optional<double> width, double height, double cornerRadius, QWidget* parent = nullptr);

    // The fill's opacity on the card's ground now.
    double fillOpacity() const;

    // Draws a bone into `rect` as a part inside `part` would.
    static void paint(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& fill);

    QSizeF sizeFor(qreal width) const override { return {measure_.widthIn(width), measure_.height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoneMeasure measure_;
};

}  // namespace vantry
