#pragma once

#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <optional>
#include <string>

namespace vantry {

// A file's thumbnail leaving a large preview (the stage) for a small target:
// the thumbnail is bent toward the target point while it fades. Two flights
// are the same flight when their ids are.
struct GenieFlight {
    QUuid id;
    std::string path;
    QRectF stage;    // where the thumbnail starts
    QPointF target;  // where it flies into, same space
    qreal neck = 0;  // the flight reaches this far below the target

    // The rectangle the flight is drawn in: the stage's left, top and width;
    // down to the lower of the stage's bottom + 1 and target y + neck.
    QRectF bounds() const;
    // The target relative to the bounds.
    QPointF localTarget() const;

    friend bool operator==(const GenieFlight& a, const GenieFlight& b) { return a.id == b.id; }
};

// Where the genie distortion takes one row of the flight from. This platform
// has no "genie" shader; this is its fallback curve, worked in the layer's
// unscaled space (a third of the flight's size): the w × h thumbnail's sides
// bend toward the target in the first part of the flight, then the picture
// pours down through the bend into the target, bottom first.
struct GenieRow {
    qreal sourceY = 0;  // the thumbnail row drawn here, 0 ... h
    qreal left = 0;     // the span it is stretched over
    qreal right = 0;
};
std::optional<GenieRow> genieRow(qreal y, QSizeF thumbnail, QPointF localTarget, qreal neck, qreal progress);

}  // namespace vantry
