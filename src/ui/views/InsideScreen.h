#pragma once

#include <QRect>

class QWidget;

namespace vantry {

// Where a window opens: inside the part of its screen that windows may
// use (the available geometry, without panels and docks), never partly off
// it. One function for every sheet and panel that places itself.

// `wanted` moved the least distance that brings it inside `available`;
// one larger than `available` is first made as small as `available`.
QRect insideScreen(const QRect& wanted, const QRect& available);

// Moves and, where it must, shrinks the top-level `window` so that it lies
// inside the available geometry of its screen (its parent's screen before
// it has one); its frame counts once it has one. Nothing for a widget that
// is not a window.
void keepInsideScreen(QWidget* window);

}  // namespace vantry
