#pragma once

#include "disk/DiskHomeBarSegments.h"
#include "ui/views/AccessibleControl.h"

#include <QPainterPath>
#include <QWidget>

#include <vector>

namespace vantry {

class CardSurface;

// 45° lines rising to the right, `spacing` apart, each as tall as `rect`,
// the first ending at its top-left corner; empty for a spacing or height of
// 0 or less. The lines stick out of the rectangle: callers clip.
QPainterPath diagonalHatch(const QRectF& rect, double spacing);

// The capacity bar's segment widths across `width`: each its share of
// `total` (1 when below 1), at least 3 for a segment above 0 bytes. What the
// minimums add comes off the widest segment, so the row never runs past the
// track while that segment can give it up.
std::vector<double> capacityBarWidths(const std::vector<std::int64_t>& bytes, std::int64_t total, double width);

// The coverage bar's segment widths: shares of the width left after 3-pixel
// gaps (at least 1), at least 4 for a segment above 0 bytes.
std::vector<double> coverageBarWidths(const std::vector<std::int64_t>& bytes, std::int64_t total, double width);

// "<figure> <label>" per segment, joined by ", ".
QString spokenSegments(const std::vector<std::pair<std::int64_t, std::string>>& segments);

// "1 place behind a permission, not measured" / "N places …".
QString lockedPlacesLine(int count);

// How a disk's capacity divides: a capsule bar `height` tall (segments side
// by side on "surface-fill", hatched where asked, outlined) over a legend of
// swatch, figure and label per segment, on a card of radius 30, padded 16.
// The bar reads as one element: each segment's figure and label.
class CapacitySegmentBar : public QWidget {
    Q_OBJECT
public:
    CapacitySegmentBar(std::vector<DiskCapacitySegment> segments, std::int64_t total, double height,
                       QWidget* parent = nullptr);

    QWidget* bar() const { return bar_; }
    const std::vector<DiskCapacitySegment>& segments() const { return segments_; }
    std::vector<QRectF> segmentRects() const;
    QString spokenSummary() const;

private:
    std::vector<DiskCapacitySegment> segments_;
    std::int64_t total_;
    QWidget* bar_;
};

// How much of the used space the scan measured, place by place: rounded
// segments 3 apart (hatched where asked, each with its tooltip) over a
// legend that ends with the number of places behind a permission. No card
// of its own. The bar reads as one element named by `summary`, its value
// each segment's figure and label and the locked-places line.
class CoverageSegmentBar : public QWidget {
    Q_OBJECT
public:
    CoverageSegmentBar(std::vector<CoverageSegment> segments, int lockedPlaces, std::int64_t total, QString summary,
                       double height, QWidget* parent = nullptr);

    QWidget* bar() const { return bar_; }
    std::vector<QRectF> segmentRects() const;
    QString spokenValue() const;
    const QString& summary() const { return summary_; }

private:
    std::vector<CoverageSegment> segments_;
    int lockedPlaces_;
    std::int64_t total_;
    QString summary_;
    QWidget* bar_;
};

}  // namespace vantry
