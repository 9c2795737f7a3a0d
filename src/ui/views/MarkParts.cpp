/*
 * Holds the outlines of the mark and picks four of them for an expression or a menu state. Both
 * pickers read one shared set of outlines and differ only in the eyes and mouth they choose; the
 * shell is the same in every list. The paths stay in design units, and markTransform gives the
 * mapping that places them in a frame.
 */
#include "ui/views/MarkParts.h"

#include "ui/SvgPathReader.h"
#include "ui/views/OutlinePath.h"
#include "ui/views/ContinuousShape.h"

#include <QPainterPathStroker>

#include <algorithm>

namespace vantry {

namespace {

constexpr double kGrid = 67;

// The shell: a squircle clockwise, its window anticlockwise so a non-zero fill
// leaves it open; the window narrows where the chin band begins.
constexpr const char* kShell =
    "M28.7 0H37.8625C60.5 0 66.5625 6.06 66.5625 28.7V37.8625C66.5625 60.5 60.5 66.5625 37.8625 66.5625H28.7"
    "C6.06 66.5625 0 60.5 0 37.8625V28.7C0 6.06 6.06 0 28.7 0Z"
    "M37.5625 5H29C13.5 5 5 13.5 5 29V34.5259H9.0017V49.9888H56.5628V34.5259H61.5625V29"
    "C61.5625 13.5 53.0625 5 37.5625 5Z";
// A crescent 5 units thick, lowest in the middle, its ends cut square.
constexpr const char* kSmile = "M19.403 30.5489H24.403Q33.2814 40.1855 42.1598 30.5489H47.1598Q33.2814 50.1855 19.403 30.5489Z";
// The sum of the smile's top (30.5489) and its lowest point (40.3672, halfway from the ends to the
// curve's control point at 50.1855). Mapping y to 70.9161 - y swaps the two, so the frown fills
// the same band as the smile.
constexpr double kFrownMirror = 70.9161;

QPainterPath svg(const char* text) { return painterPath(parseSVGPath(text)); }

QPainterPath rect(double x, double y, double width, double height) {
    QPainterPath path;
    path.addRect(QRectF(x, y, width, height));
    return path;
}

// Turns an open chevron into a closed outline that can be filled like the other parts. The stroke
// reaches 2.5 units past the points given, and simplified() merges its overlapping pieces.
QPainterPath happyEye(QPointF leftFoot, QPointF apex, QPointF rightFoot) {
    QPainterPath chevron(leftFoot);
    chevron.lineTo(apex);
    chevron.lineTo(rightFoot);
    QPainterPathStroker stroker;
    stroker.setWidth(5);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(10);
    return stroker.createStroke(chevron).simplified();
}

struct Outlines {
    QPainterPath tallRight = svg("M39.4265 17.0874h5v8.2304h-5Z");
    QPainterPath tallLeft = svg("M22.1361 17.0874h5v8.2304h-5Z");
    QPainterPath squintRight = svg("M37.43 18.7h9v5h-9Z");
    QPainterPath squintLeft = svg("M20.14 18.7h9v5h-9Z");
    QPainterPath happyRight = happyEye({37.89, 23.9}, {41.93, 18.9}, {45.97, 23.9});
    QPainterPath happyLeft = happyEye({20.6, 23.9}, {24.64, 18.9}, {28.68, 23.9});
    QPainterPath smile = svg(kSmile);
    // Members are initialised in the order they are declared, so smile must stay above this line.
    QPainterPath frown = QTransform(1, 0, 0, -1, 0, kFrownMirror).map(smile);
    // The mouths share the centre (33.2814, 35.45805), so a change of mouth doesn't shift the
    // face: here 22.8066 + 20.9496 / 2 and 32.95805 + 5 / 2.
    QPainterPath flat = rect(22.8066, 32.95805, 20.9496, 5);
    QPainterPath round = ContinuousShape::roundedRect(QRectF(26.7814, 30.95805, 13, 9), 2.5);
    QPainterPath pause = rect(25.7814, 30.5489, 5, 9.8183) + rect(35.7814, 30.5489, 5, 9.8183);
    QPainterPath shell = svg(kShell);
};

// Built on the first call and kept until the process ends, so references to it stay valid.
const Outlines& outlines() {
    static const Outlines shared;
    return shared;
}

std::array<MarkPart, 4> parts(const QPainterPath& right, const QPainterPath& left, const QPainterPath& mouth) {
    return {MarkPart{right}, MarkPart{left}, MarkPart{mouth}, MarkPart{outlines().shell}};
}

}  // namespace

std::array<MarkPart, 4> markParts(VantryExpression expression) {
    const Outlines& o = outlines();
    switch (expression) {
    case VantryExpression::calm: return parts(o.tallRight, o.tallLeft, o.smile);
    case VantryExpression::concerned: return parts(o.tallRight, o.tallLeft, o.frown);
    case VantryExpression::looking: return parts(o.tallRight, o.tallLeft, o.flat);
    case VantryExpression::working: return parts(o.squintRight, o.squintLeft, o.flat);
    case VantryExpression::pleased: return parts(o.happyRight, o.happyLeft, o.smile);
    }
    // Reached only by a value outside the enum, which gets the calm face.
    return parts(o.tallRight, o.tallLeft, o.smile);
}

std::array<MarkPart, 4> stateParts(MenuState state) {
    const Outlines& o = outlines();
    switch (state) {
    case MenuState::flowing: return parts(o.tallRight, o.tallLeft, o.smile);
    case MenuState::backingUp: return parts(o.tallRight, o.tallLeft, o.flat);
    case MenuState::clogged: return parts(o.tallRight, o.tallLeft, o.frown);
    case MenuState::plunging: return parts(o.tallRight, o.tallLeft, o.round);
    case MenuState::paused: return parts(o.tallRight, o.tallLeft, o.pause);
    }
    return parts(o.tallRight, o.tallLeft, o.smile);
}

QTransform markTransform(const QSizeF& size) {
    // A negative side gives scale 0, which collapses the mark to a point instead of flipping it. A
    // frame of 100 by 67 gives scale 1 and moves the mark 16.5 to the right.
    const double scale = std::max(0.0, std::min(size.width(), size.height())) / kGrid;
    return QTransform(scale, 0, 0, scale, (size.width() - kGrid * scale) / 2, (size.height() - kGrid * scale) / 2);
}

}  // namespace vantry
