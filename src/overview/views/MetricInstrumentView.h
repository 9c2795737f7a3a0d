#pragma once

#include "overview/MetricInstrument.h"
#include "ui/Color.h"

#include <QWidget>

#include <optional>

namespace vantry {

// One metric instrument drawn in `hue` on a canvas as wide as offered and
// `height` tall (the kind's own height when absent): level 26, rate 26,
// duplex 26, composition 16, range 30, rings 28, gauge 22, timeline 20,
// progress 8, matrix 14, standing 12, unread 0. Hidden from assistive
// technology (the view around it carries the words).
//
// Drawn so far: progress (a rounded track and a fill from the hue softened
// by 0.34 to the hue, at least a circle), range (rising bars, the first
// ⌈fraction × steps⌉ lit), matrix (a row of dots, the marked ones at the
// right end in the hue) and standing (up to ten bars, the one of the place
// tall in the hue). The other kinds take their height and draw nothing yet.
class MetricInstrumentView : public QWidget {
    Q_OBJECT
public:
    MetricInstrumentView(MetricInstrument instrument, const Color& hue, bool references, std::optional<double> height,
                         QWidget* parent = nullptr);

    void setInstrument(MetricInstrument instrument);
    const MetricInstrument& instrument() const { return instrument_; }
    bool references() const { return references_; }
    double canvasHeight() const;

    static double defaultHeight(const MetricInstrument& instrument);
    // The colour of a reading's unlit parts.
    static ColorToken trackColor(bool reduceTransparency);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MetricInstrument instrument_;
    Color hue_;
    bool references_;
    std::optional<double> height_;
};

}  // namespace vantry
