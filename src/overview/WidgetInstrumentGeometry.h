#pragma once

#include <cstddef>
#include <vector>

namespace vantry {

// 0 at or below 0 (and for a value that is not a number), 1 above 1, else
// the value: how much of an instrument is filled.
double clampedFraction(double fraction);

// The measures of the card instruments that show one fraction. Angles are
// as on screen: 0° at three o'clock, growing clockwise.
namespace WidgetInstrumentGeometry {

// The dial: an open 0.78-turn arc from 130°, 132 square, a 13-wide line on
// a circle inset 10.
inline constexpr double kDialEdge = 132;
inline constexpr double kDialLine = 13;
inline constexpr double kDialInset = 10;
inline constexpr double kDialStartDegrees = 130;
inline constexpr double kDialSweep = 0.78;
// The share of a full turn the dial's fill covers.
double dialFill(double fraction);

// A ring's circle: the diameter its line is drawn on inside an `edge`
// square, the line kept 1 inside the square.
double arcDiameter(double edge, double lineWidth);

// The device ring: a 6-wide line on a circle inset 4.
inline constexpr double kDeviceRingLine = 6;
inline constexpr double kDeviceRingInset = 4;

// The gauge: 58 high, its fill inset 5 and never narrower than 30.
inline constexpr double kGaugeHeight = 58;
double gaugeFillWidth(double width, double fraction);

// The rail: 3 high, the 10-wide knob centred on the fill's end (never before
// the leading edge).
inline constexpr double kRailHeight = 3;
inline constexpr double kRailKnob = 10;
double railFillWidth(double width, double fraction);
double railKnobLeft(double width, double fraction);

// The level: 56 high, a 26-high bar to the fraction and a 2-wide marker
// line standing there with an 8 dot on top.
inline constexpr double kLevelHeight = 56;
inline constexpr double kLevelBarHeight = 26;
double levelPosition(double width, double fraction);

}  // namespace WidgetInstrumentGeometry

}  // namespace vantry
