#include "overview/views/WidgetTrace.h"

#include "overview/WidgetTraceCurve.h"
#include "overview/views/WidgetCard.h"

#include <QLinearGradient>


#include <QPainter>

namespace vantry {

namespace {

QPainterPath curvePath(const WidgetTraceCurve& curve) {
    QPainterPath path;
    if (curve.empty()) return path;
    path.moveTo(curve.start.x, curve.start.y);
    for (const auto& segment : curve.segments) {
        path.cubicTo(segment.control1.x, segment.control1.y, segment.control2.x, segment.control2.y, segment.end.x,
                     segment.end.y);
    }
    return path;
}

QPainterPath areaPath(QPainterPath curve, qreal width, qreal height) {
    if (curve.isEmpty()) return curve;
    curve.lineTo(width, height);
    curve.lineTo(0, height);
    curve.closeSubpath();
    return curve;
}

// One series, its area and then its line.
void series(QPainter& painter, const std::vector<double>& samples, const QColor& color, double areaOpacity,
            double lineWidth, QSizeF size) {
    const QPainterPath curve = curvePath(WidgetTraceCurve::of(samples, size.width(), size.height()));
    if (curve.isEmpty()) return;
    // The gradient belongs to the trace, not the curve: a low curve shows only its faint end.
    QLinearGradient gradient(0, 0, 0, size.height());
    QColor top = color;
    top.setAlphaF(static_cast<float>(color.alphaF() * areaOpacity));
    QColor bottom = color;
    bottom.setAlphaF(0);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillPath(areaPath(curve, size.width(), size.height()), gradient);
    painter.strokePath(curve, QPen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

}  // namespace

WidgetTrace::WidgetTrace(std::vector<double> samples, std::vector<double> second, QWidget* parent)
    : WidgetPart(true, parent), samples_(std::move(samples)), second_(std::move(second)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WidgetTrace::setSamples(std::vector<double> samples, std::vector<double> second) {
    if (samples == samples_ && second == second_) return;
    samples_ = std::move(samples);
    second_ = std::move(second);
    update();
}

QSizeF WidgetTrace::sizeFor(qreal width) const {
    return {width, WidgetTraceCurve::kHeight};
}

QImage WidgetTrace::render(const DrawnKey& key) const {
    QImage picture(key.size * key.ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(key.ratio);
    picture.fill(Qt::transparent);
    const QRectF area = box();
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(area.topLeft());
        if (key.mirrored) {
            painter.translate(area.width(), 0);
            painter.scale(-1, 1);
        }
        if (key.second.size() >= 2) series(painter, key.second, QColor::fromRgba(key.slate), 0.34, 2, area.size());
        series(painter, key.samples, QColor::fromRgba(key.accent), 0.36, 2.2, area.size());
    }
    WidgetCard::cutToCard(this, picture);
    return picture;
}

void WidgetTrace::paintEvent(QPaintEvent*) {
    const QWidget* card = WidgetCard::cardOf(this);
    DrawnKey key{samples_,
                 second_,
                 size(),
                 devicePixelRatioF(),
                 color(WidgetInk::accent()).rgba(),
                 color(WidgetInk::named("metric-slate")).rgba(),
                 layoutDirection() == Qt::RightToLeft,
                 card ? mapTo(card, QPoint(0, 0)) : QPoint()};
    if (!drawnKey_ || !(*drawnKey_ == key)) {
        drawn_ = render(key);
        drawnKey_ = std::move(key);
    }
    QPainter painter(this);
    begin(painter);
    painter.drawImage(0, 0, drawn_);
}

}  // namespace vantry
