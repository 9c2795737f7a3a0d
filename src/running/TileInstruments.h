#pragma once

#include <array>
#include <vector>

namespace vantry {

// The arithmetic of the tiles' small charts, apart from their drawing.

// Nano since cells: one cell for four hours, twelve for two days, lit from
// the right; hours of 0 or less (or not a number) light none.
std::array<bool, 12> nanoSinceCells(double hoursAgo);
// Nano awake cells: cell i stands for hours 2i and 2i + 1 (the larger, a
// lone value counted from 0 up), lit from 0.05; values past the 24th unread.
std::array<bool, 12> nanoAwakeCells(const std::vector<double>& hours);

// The full since track: 48 hourly bars, the last round(min(hours, 48)) lit.
std::array<bool, 48> sinceTrackBars(double hoursAgo);
// The full awake strip: 24 hourly bars, lit from 0.05.
std::array<bool, 24> awakeStripBars(const std::vector<double>& hours);

struct ChartPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// The nano spark in a w x h box: fewer than two points draw nine zeros; the
// largest point (at least 0.0001) touches 2.5 below the top, 0 sits 1.5
// above the bottom.
std::vector<ChartPoint> nanoSparkPoints(const std::vector<double>& points, double width, double height);
// The tile sparkline in a w x h box: nothing for fewer than two points; the
// largest point (at least 0.0001) lies 3 below the top, 0 lies 2 above the
// bottom; values are not clamped.
std::vector<ChartPoint> tileSparklinePoints(const std::vector<double>& points, double width, double height);

}  // namespace vantry
