#pragma once

#include "ui/DesignTokens.h"
#include "ui/ViewEnvironment.h"

#include <QLinearGradient>
#include <QRectF>

namespace vantry {

// A gradient token laid over a rectangle: its unit points mapped onto the
// rectangle and its stops resolved in the environment's scheme.
QLinearGradient qgradient(const GradientToken& gradient, const QRectF& rect, const ViewEnvironment& environment);

}  // namespace vantry
