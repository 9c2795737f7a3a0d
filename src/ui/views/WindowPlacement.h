#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace vantry {

// Where a window goes on its screen. The one rule every window, sheet,
// panel, popover, menu and modal of the app is placed by: its frame lies
// inside the screen's available area (the desktop's panels left clear), at
// the size it asks for where that fits, and never under its least size
// where the screen has room for that. Main thread only.
namespace WindowPlacement {

// What a window asks for: its client size, where its frame's corner should
// go (none: centred on the screen), the frame the window manager draws
// around it, and the least client size it may be given.
struct Wish {
    QSize size;
    std::optional<QPoint> at;
    QMargins frame;
    QSize least;
};

// The client rectangle (global coordinates) that grants `wish` inside
// `available`: the size asked for, shrunk to what the area holds but not
// under the least size unless the area is smaller still; the frame moved
// just enough to lie inside the area (centred when no corner was asked for).
QRect inside(const Wish& wish, const QRect& available);

// The available area of the screen that holds most of `frame`, else of the
// screen nearest its centre, else of the primary screen; empty without one.
QRect availableAround(const QRect& frame);

// A window's frame as the window manager draws it, or an estimate before it
// has been drawn (the margins of the last framed window; none for a frameless one).
QMargins frameOf(const QWidget* window);

// Sizes and places a top-level widget by `wish` (its frame's margins filled
// in, the ones given standing in while none is known) on the screen it will show on, and lowers its minimum size (and its
// central content's) to what that screen holds when the least size does not
// fit. Answers the client rectangle given.
QRect place(QWidget* window, Wish wish);

// Moves (and if need be shrinks) a shown top-level widget so its frame lies
// inside its screen; false when it was inside already, and for a window
// whose size the window manager makes (maximised or full screen), which the
// app leaves as made.
bool keepInside(QWidget* window);

// Whether the window is maximised or full screen, as the widget or its
// native window has it: a size that is the window manager's, not the app's.
bool madeByTheWindowManager(const QWidget* window);

// Keeps every top-level widget of the app inside its screen when it shows,
// again once the window manager has framed it (a geometry handed in on the
// command line lands after the show), when the app resizes it and when it
// goes to another screen; never against a size the window manager made.
// Installed once; idempotent.
void keepEveryWindowInside();
// Takes that watch away again (a test that installed it leaves the process
// as it found it).
void stopKeepingEveryWindowInside();

}  // namespace WindowPlacement

}  // namespace vantry
