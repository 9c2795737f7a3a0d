#pragma once

#include "ui/BarGeometry.h"
#include "ui/CapacitySegment.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace vantry {

// One bar divided into coloured segments in proportion to their weights
// (`BarGeometry::capacityWidths`): solid, proposed (a faint fill in a dashed
// border with a strip of full colour at its trailing edge) or settled (a
// stronger fill in an unbroken border), side by side `gap` apart and `inset`
// in from the track, in a clip of continuous corners of 8. The track (a
// plate of `track`, default "surface-panel", with a 1-pixel rim of `rim`,
// default the separator) is drawn when `showsTrack` says so, or, unset, when
// `gap` is 0. As wide as offered, `height` tall. Each segment shows
// "<label> · <value>" as its tooltip. One accessibility element, "Capacity
// breakdown", whose value is `accessibilityText` or the segments' summary.
class CapacityBar : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Track {
        std::optional<bool> shows;
        std::optional<Color> plate;
        std::optional<Color> rim;
    };

    CapacityBar(std::vector<CapacitySegment> segments, const BarGeometry::CapacitySettings& settings,
                const Track& track, std::optional<QString> accessibilityText, QWidget* parent = nullptr);

    void setSegments(std::vector<CapacitySegment> segments);
    const std::vector<CapacitySegment>& segments() const { return segments_; }
    const BarGeometry::CapacitySettings& settings() const { return settings_; }
    bool drawsTrack() const;

    // Where each segment lies at the bar's width now (zero-width ones included).
    std::vector<QRectF> segmentRects() const;
    // The segment under a point, if any.
    std::optional<std::size_t> segmentAt(const QPointF& point) const;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    QString accessibleLabel() const override { return tr("Capacity breakdown"); }
    QString accessibleValue() const override;

    static constexpr double kCornerRadius = 8;
    static constexpr double kBorder = 1.5;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<CapacitySegment> segments_;
    BarGeometry::CapacitySettings settings_;
    Track track_;
    std::optional<QString> accessibilityText_;
};

}  // namespace vantry
