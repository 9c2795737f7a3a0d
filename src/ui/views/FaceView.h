#pragma once

#include "platform/MemoryCondition.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace vantry {

struct ViewEnvironment;

// The mascot's face for a menu state, on the figure's 24-unit grid (one unit
// the rectangle's shorter side over 24, from its top-left corner): eyes,
// mouth and, when clogged, a sweat drop in "cyan-1". Features are drawn in
// `face`, except the paused mouth, drawn in the label colour.
struct FaceView {
    MenuState state = MenuState::flowing;
    QColor face = Qt::white;

    void paint(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const;
};

}  // namespace vantry
