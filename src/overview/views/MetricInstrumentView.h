#pragma once

#include "overview/MetricInstrument.h"
#include "ui/Color.h"
#include "ui/ViewEnvironment.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace vantry {

// Draws one metric instrument in its hue across the width it is given, at
// `height` (the instrument's own default when absent), with the track, tick
// and slot greys of the kit (stronger under Reduce Transparency). Reference
// marks of a level (top line, usual line, event) only with `references`.
// Hidden from assistive technology: the view around it carries the words.
// Battery rings are not drawn yet (the instrument has no such case here).
class MetricInstrumentView : public QWidget {
    Q_OBJECT
public:
    MetricInstrumentView(const MetricInstrument& instrument, const Color& hue, bool references,
                         std::optional<double> height, QWidget* parent = nullptr);

    const MetricInstrument& instrument() const { return instrument_; }
    const Color& hue() const { return hue_; }
    bool references() const { return references_; }
    double drawnHeight() const;

    // Paints the instrument into `size` at the painter's origin.
    static void paint(QPainter& painter, const QSizeF& size, const MetricInstrument& instrument, const QColor& hue,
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
