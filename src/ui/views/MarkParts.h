#pragma once

#include "platform/MemoryCondition.h"
#include "ui/VantryExpression.h"

#include <QPainterPath>
#include <QSizeF>
#include <QTransform>

#include <array>

namespace vantry {

// One outline of the brand mark in design units (a 67-unit square, y down)
// and whether it is filled with the even-odd rule.
struct MarkPart {
    QPainterPath path;
    bool eoFill = false;
};

// The mark's four parts in drawing order: right eye, left eye, mouth, shell.
// Outlines are built once per process and shared by every list.
std::array<MarkPart, 4> markParts(VantryExpression expression);

// The same with the mouth of a menu state (tall eyes always): smile, flat,
// frown, round or pause mouth.
std::array<MarkPart, 4> stateParts(MenuState state);

// Design units into a frame of `size` at origin (0, 0): scaled uniformly by
// its shorter side over 67 and centred.
QTransform markTransform(const QSizeF& size);

}  // namespace vantry
