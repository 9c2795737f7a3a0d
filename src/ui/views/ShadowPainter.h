#pragma once

#include "ui/DesignTokens.h"
#include "ui/ViewEnvironment.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

class QPainter;

namespace vantry {

// One drop shadow: colour, blur radius and offset, in pixels.
struct Shadow {
    QColor color;
    qreal radius = 0;
    QPointF offset;

    static Shadow of(const ShadowToken& token, const ViewEnvironment& environment);
};

// Paints the soft shadows a continuous rounded rectangle casts, beneath the
// shape (the caller paints the shape afterwards). Several layers draw in
// order, the way a floating panel casts a wide faint shadow and a tight one.
// Blurred masks are cached per size, corner, blur and device pixel ratio
// (64 of them, least recently used forgotten), so a repaint costs a tint and
// a blit.
class ShadowPainter {
public:
    static void paint(QPainter& painter, const QRectF& shape, qreal cornerRadius, const Shadow& shadow);
    static void paint(QPainter& painter, const QRectF& shape, qreal cornerRadius, std::initializer_list<Shadow> layers);

    // How far a shadow reaches beyond its shape on each side.
    static qreal reach(const Shadow& shadow);
};

}  // namespace vantry
