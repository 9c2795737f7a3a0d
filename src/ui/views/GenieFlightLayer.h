#pragma once

#include "ui/views/GenieFlight.h"

#include <QImage>
#include <QWidget>

namespace vantry {

class FileThumbnail;

// Draws one genie flight at a progress from 0 (the thumbnail over the stage,
// opaque) to 1 (arrived, invisible), at opacity 1 − progress³. Sized to the
// flight's bounds; the caller places it at their top-left corner and
// animates the progress (or sets 1 at once under Reduce Motion). The
// distortion is worked at a third of the size and drawn three times larger.
// Clicks pass through it; assistive technology does not see it. This
// platform has no "genie" shader: the fallback curve of `genieRow` bends the
// picture, row by row.
class GenieFlightLayer : public QWidget {
    Q_OBJECT
public:
    GenieFlightLayer(GenieFlight flight, QWidget* parent = nullptr);

    const GenieFlight& flight() const { return flight_; }
    double progress() const { return progress_; }
    void setProgress(double progress);

    static double opacity(double progress);

    static constexpr qreal kScale = 3;
    static constexpr qreal kThumbnailPoints = 512;
    static constexpr qreal kCornerRadius = 18;  // after scaling

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage thumbnailTile(qreal ratio);

    GenieFlight flight_;
    double progress_ = 0;
    FileThumbnail* thumbnail_;
};

}  // namespace vantry
