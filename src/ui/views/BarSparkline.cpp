/*
 * Reduces a series of values to bars and paints them, with an optional reference line on top.
 * Nothing is kept between paints: barRects and ruleY work from the current values and size each
 * time, so the setters only need to ask for a repaint. Both take their scale from the same values
 * and maximum, which keeps the line comparable with the bars.
 */
#include "ui/views/BarSparkline.h"

#include "ui/BarSparklineGeometry.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QLinearGradient>
#include <QPainter>

namespace vantry {

BarSparkline::BarSparkline(std::vector<double> values, const Color& color, std::optional<double> maxValue, int bars,
                           std::optional<double> reference, QWidget* parent)
    : QWidget(parent),
      values_(std::move(values)),
      color_(color),
      maxValue_(maxValue),
      bars_(bars),
      reference_(reference) {
    hideFromAccessibility(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarSparkline::setValues(std::vector<double> values) {
    values_ = std::move(values);
    update();
}

void BarSparkline::setColor(const Color& color) {
    color_ = color;
    update();
}

std::vector<QRectF> BarSparkline::barRects() const {
    const std::vector<double> reduced = BarSparklineGeometry::bucketMeans(values_, bars_);
    // The scale comes from the full values, not from the means. Without a fixed maximum, a bucket
    // of 0 and 10 draws its mean of 5 against 10, so a short peak does not fill the height.
    const double scale = BarSparklineGeometry::scale(values_, maxValue_);
    std::vector<QRectF> rects;
    if (reduced.empty()) return rects;
    const auto count = static_cast<double>(reduced.size());
    const double spacing = BarSparklineGeometry::kBarSpacing;
    // Ten bars 2 apart in a width of 70 are (70 - 18) / 10 = 5.2 wide and start every 7.2, so the
    // last ends at 70. When the gaps alone exceed the width, the bars get width 0 instead of a
    // negative one.
    const double barWidth = std::max(0.0, (width() - spacing * (count - 1)) / count);
    for (std::size_t i = 0; i < reduced.size(); ++i) {
        const double barHeight = BarSparklineGeometry::barHeight(reduced[i], scale, height());
        rects.emplace_back(static_cast<double>(i) * (barWidth + spacing), height() - barHeight, barWidth, barHeight);
    }
    return rects;
}

std::optional<qreal> BarSparkline::ruleY() const {
    const double scale = BarSparklineGeometry::scale(values_, maxValue_);
    const auto above = BarSparklineGeometry::referenceHeight(reference_, scale, height());
    if (!above) return std::nullopt;
    // The pen is 1 wide and centred on this y. In a height of 20, a reference 10 up gives 9.5, so
    // the line fills the pixel row from 9 to 10.
    return height() - 0.5 - *above;
}

void BarSparkline::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor top = qcolor(color_, environment);
    const QColor bottom = qcolor(color_.opacity(0.5), environment);
    for (const QRectF& bar : barRects()) {
        // The gradient spans this bar's own height, so a short bar runs through the whole fade
        // too.
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
        painter.fillPath(ContinuousShape::roundedRect(bar, 3), fill);
    }
    if (const auto y = ruleY()) {
        QPen rule(toQColor(environment.color(tokens::inkMuted.at(0.6))), 1, Qt::CustomDashLine, Qt::FlatCap,
                  Qt::MiterJoin);
        // Dash lengths count in pen widths, which at width 1 are pixels. The flat cap keeps the
        // gaps at 2; a square one would lengthen each dash.
        rule.setDashPattern({3, 2});
        painter.setPen(rule);
        painter.drawLine(QPointF(0, *y), QPointF(width(), *y));
    }
}

}  // namespace vantry
