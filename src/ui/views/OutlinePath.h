#pragma once

#include "ui/Outline.h"

#include <QPainterPath>

namespace vantry {

// An outline as a painter path (non-zero fill).
QPainterPath painterPath(const Outline& outline);

}  // namespace vantry
