#pragma once

#include "running/AppTile.h"

#include <QWidget>

#include <optional>

namespace vantry {

class KitText;

// A full tile face's chart with an optional caption (11, "ink-muted", one
// line) 3 below it: the since track (48 hourly bars, "Two days ago" to
// "Now"), the awake strip (24 bars of today, "Midnight" to "Now"), a 74 x 18
// sparkline with its area and end dot, an eleven-bar waveform or the
// working ring; nothing for `none` (the caption still shows). Lit bars are
// "amber-text-2", dim ones the label ink at 0.12, lines "metric-slate"; the
// axis labels (10, label ink at 0.38) are never cut. Nothing moves. Hidden
// from assistive technology, caption included.
class AppTileInstrument : public QWidget {
    Q_OBJECT
public:
    AppTileInstrument(AppInstrument instrument, std::optional<QString> caption, QWidget* parent = nullptr);
    const AppInstrument& instrument() const { return instrument_; }
    // The drawing (without axis labels and caption); absent for `none`.
    QWidget* chart() const { return chart_; }
    KitText* caption() const { return caption_; }
    QList<KitText*> axisLabels() const { return axis_; }

private:
    AppInstrument instrument_;
    QWidget* chart_ = nullptr;
    KitText* caption_ = nullptr;
    QList<KitText*> axis_;
};

}  // namespace vantry
