#pragma once

#include "model/WidgetGround.h"
#include "overview/WidgetTone.h"
#include "ui/Palette.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace vantry {

// The card kit's soft glow in a tone, painted inside a card's shape over
// its ground: on paper one radial wash of the tone from the lower leading
// part; on ink a white wash under a tone one. Left out by the caller under
// Reduce Transparency.
class WidgetEmberLayer {
public:
    static void paint(QPainter& painter, const QPainterPath& shape, const QRectF& rect, WidgetGround ground,
                      WidgetTone tone, ColorScheme scheme);
};

}  // namespace vantry
