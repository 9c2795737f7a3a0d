#pragma once

#include "ui/Color.h"
#include "ui/DesignTokens.h"
#include "ui/MetricInstrument.h"
#include "ui/ViewEnvironment.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace vantry {

// One metric instrument drawn in `hue` on a canvas as wide as offered and
// `height` tall (the kind's own height when absent): level 26, rate 26,
// duplex 26, composition 16, range 30, rings 28, gauge 22, timeline 20,
// progress 8, matrix 14, standing 12, unread 0. The unlit parts are the
// track grey (stronger under Reduce Transparency); a level's reference marks
// (top line, usual line, event) show only with `references`. Hidden from
// assistive technology (the view around it carries the words).
//
// Every kind is drawn but the battery rings, which wait for the power
// sources' symbols: they take their height and draw nothing yet.
class MetricInstrumentView : public QWidget {
    Q_OBJECT
public:
    MetricInstrumentView(MetricInstrument instrument, const Color& hue, bool references,
                         std::optional<double> height, QWidget* parent = nullptr);

    void setInstrument(MetricInstrument instrument);
    const MetricInstrument& instrument() const { return instrument_; }
    const Color& hue() const { return hue_; }
    bool references() const { return references_; }
    double canvasHeight() const;

    static double defaultHeight(const MetricInstrument& instrument);
    // The colour of a reading's unlit parts.
    static ColorToken trackColor(bool reduceTransparency);

    // Draws the instrument into `size` at the painter's origin.
    static void paint(QPainter& painter, const QSizeF& size, const MetricInstrument& instrument, const Color& hue,
                      bool references, const ViewEnvironment& environment);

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
