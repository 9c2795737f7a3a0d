#include "overview/views/MetricInstrumentView.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

struct Canvas {
    QPainter& painter;
    double w;
    double h;
    QColor hue;
    QColor track;
    const Color& hueColor;
    const ViewEnvironment& environment;
};

double unit(double fraction) {
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

void drawProgress(const Canvas& canvas, const MetricInstrument::Progress& progress) {
    const double h = canvas.h;
    canvas.painter.fillPath(ContinuousShape::roundedRect(QRectF(0, 0, canvas.w, h), h / 2), canvas.track);
    const double fill = std::max(unit(progress.fraction) * canvas.w, h);
    QLinearGradient ramp(0, 0, fill, 0);
    ramp.setColorAt(0, qcolor(canvas.hueColor.softened(0.34), canvas.environment));
    ramp.setColorAt(1, canvas.hue);
    canvas.painter.fillPath(ContinuousShape::roundedRect(QRectF(0, 0, fill, h), h / 2), ramp);
}

void drawRange(const Canvas& canvas, const MetricInstrument::Range& range) {
    if (range.steps < 1) return;
    const auto steps = static_cast<double>(range.steps);
    const auto lit = static_cast<std::int64_t>(std::ceil(unit(range.fraction) * steps));
    const double bar = (canvas.w - 4 * (steps - 1)) / steps;
    for (std::int64_t i = 0; i < range.steps; ++i) {
        // One step stands at full height: the rise needs two bars or more.
        const double rise = range.steps > 1 ? static_cast<double>(i) / (steps - 1) : 1;
        const double height = 0.27 * canvas.h + (canvas.h - 0.27 * canvas.h) * rise;
        const QRectF shape((bar + 4) * static_cast<double>(i), canvas.h - height, bar, height);
        canvas.painter.fillPath(ContinuousShape::roundedRect(shape, 1.8), i < lit ? canvas.hue : canvas.track);
    }
}

void drawMatrix(const Canvas& canvas, const MetricInstrument::Matrix& matrix) {
    if (matrix.total < 1) return;
    const auto total = static_cast<double>(matrix.total);
    const double middle = canvas.h / 2;
    const double radius = std::min(std::max((canvas.w / total - 1.9) / 2, 1.5), middle);
    const double step = matrix.total > 1 ? (canvas.w - 2 * radius) / (total - 1) : 0;
    const std::int64_t quiet = std::max<std::int64_t>(matrix.total - matrix.marked, 0);
    canvas.painter.setPen(Qt::NoPen);
    for (std::int64_t i = 0; i < matrix.total; ++i) {
        canvas.painter.setBrush(i < quiet ? canvas.track : canvas.hue);
        canvas.painter.drawEllipse(QPointF(radius + step * static_cast<double>(i), middle), radius, radius);
    }
}

void drawStanding(const Canvas& canvas, const MetricInstrument::Standing& standing) {
    if (standing.of < 2 || standing.position < 1) return;
    const std::int64_t bars = std::min<std::int64_t>(standing.of, 10);
    const std::int64_t marked = std::min(bars, standing.position) - 1;
    const double bar = std::max((canvas.w - 4 * static_cast<double>(bars - 1)) / static_cast<double>(bars), 1.0);
    for (std::int64_t i = 0; i < bars; ++i) {
        const double height = i == marked ? canvas.h : 0.3 * canvas.h;
        const QRectF shape((bar + 4) * static_cast<double>(i), (canvas.h - height) / 2, bar, height);
        canvas.painter.fillPath(ContinuousShape::roundedRect(shape, std::min(height, bar) / 2),
                                i == marked ? canvas.hue : canvas.track);
    }
}

}  // namespace

MetricInstrumentView::MetricInstrumentView(MetricInstrument instrument, const Color& hue, bool references,
                                           std::optional<double> height, QWidget* parent)
    : QWidget(parent), instrument_(std::move(instrument)), hue_(hue), references_(references), height_(height) {
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::ceil(canvasHeight())));
}

void MetricInstrumentView::setInstrument(MetricInstrument instrument) {
    instrument_ = std::move(instrument);
    setFixedHeight(static_cast<int>(std::ceil(canvasHeight())));
    update();
}

double MetricInstrumentView::canvasHeight() const {
    return height_.value_or(defaultHeight(instrument_));
}

double MetricInstrumentView::defaultHeight(const MetricInstrument& instrument) {
    static constexpr double kHeights[] = {26, 26, 26, 16, 30, 28, 22, 20, 8, 14, 12, 0};
    return kHeights[instrument.kind.index()];
}

ColorToken MetricInstrumentView::trackColor(bool reduceTransparency) {
    return reduceTransparency ? tokens::inkSecondary.at(0.5) : tokens::inkLabel.at(0.12);
}

QSize MetricInstrumentView::sizeHint() const {
    return {120, static_cast<int>(std::ceil(canvasHeight()))};
}

void MetricInstrumentView::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Canvas canvas{painter,
                        double(width()),
                        canvasHeight(),
                        qcolor(hue_, environment),
                        toQColor(environment.color(trackColor(environment.reduceTransparency))),
                        hue_,
                        environment};
    if (const auto* progress = std::get_if<MetricInstrument::Progress>(&instrument_.kind))
        drawProgress(canvas, *progress);
    if (const auto* range = std::get_if<MetricInstrument::Range>(&instrument_.kind)) drawRange(canvas, *range);
    if (const auto* matrix = std::get_if<MetricInstrument::Matrix>(&instrument_.kind)) drawMatrix(canvas, *matrix);
    if (const auto* standing = std::get_if<MetricInstrument::Standing>(&instrument_.kind))
        drawStanding(canvas, *standing);
}

}  // namespace vantry
