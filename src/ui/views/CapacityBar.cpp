/*
 * Draws weighted segments as one rounded bar and answers tooltips and accessibility for it.
 * Painting and hit testing both take their rectangles from `segmentRects()`, so the tooltip names
 * the segment drawn under the pointer. Plate and segments are composed on an off-screen layer, cut
 * to the rounded clip and copied to the widget, and the rim is drawn last.
 */
#include "ui/views/CapacityBar.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace vantry {

namespace {

void paintSegment(QPainter& painter, const QRectF& rect, double radius, const CapacitySegment& segment,
                  const ViewEnvironment& environment) {
    // A segment without width still has its entry in the list; stopping here keeps its border and
    // strip from showing.
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QPainterPath body = ContinuousShape::roundedRect(rect, radius);
    const QColor full = qcolor(segment.fill, environment);
    switch (segment.style) {
        case CapacitySegment::Style::solid: painter.fillPath(body, full); return;
        case CapacitySegment::Style::settled:
            painter.fillPath(body, qcolor(segment.fill.opacity(0.32), environment));
            break;
        case CapacitySegment::Style::proposed:
            painter.fillPath(body, qcolor(segment.fill.opacity(0.18), environment));
            break;
    }
    // Solid segments have returned by now, so only settled and proposed ones get a border, in the
    // full colour over their faint fill.
    QPen border(full, CapacityBar::kBorder, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10);
    // Qt counts dashes in pen widths: 3 on and 2 off at 1.5 pixels.
    if (segment.style == CapacitySegment::Style::proposed)
        border.setDashPattern({3 / CapacityBar::kBorder, 2 / CapacityBar::kBorder});
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ContinuousShape::insetRoundedRect(rect, radius, CapacityBar::kBorder));
    painter.setPen(Qt::NoPen);
    if (segment.style == CapacitySegment::Style::proposed) {
        // The strip is a plain rectangle over the dashed border: in a segment from 10 to 60 it
        // covers 58.5 to 60.
        painter.fillRect(QRectF(rect.right() - CapacityBar::kBorder, rect.top(), CapacityBar::kBorder, rect.height()),
                         full);
    }
}

}  // namespace

CapacityBar::CapacityBar(std::vector<CapacitySegment> segments, const BarGeometry::CapacitySettings& settings,
                         const Track& track, std::optional<QString> accessibilityText, QWidget* parent)
    : QWidget(parent),
      segments_(std::move(segments)),
      settings_(settings),
      track_(track),
      accessibilityText_(std::move(accessibilityText)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A fractional height is rounded up for the widget, so 10.5 takes 11 pixels, while the drawing
    // keeps to 10.5.
    setFixedHeight(static_cast<int>(std::ceil(settings_.height)));
}

void CapacityBar::setSegments(std::vector<CapacitySegment> segments) {
    segments_ = std::move(segments);
    update();
    // Sent once the new segments are stored, because `accessibleValue()` reads them. With a fixed
    // accessibility text the reported value stays that text.
    QAccessibleValueChangeEvent event(this, accessibleValue());
    QAccessible::updateAccessibility(&event);
}

bool CapacityBar::drawsTrack() const {
    return BarGeometry::drawsTrack(track_.shows, settings_.gap);
}

// Rectangles run in segment order, and the gap follows a zero-width segment too: widths 50, 0 and
// 30 with inset 2 and gap 3 start at 2, 55 and 58. The row is centred in the height, so a row of
// 16 in 20 starts at 2. Indexes match `segments_`, which painting and tooltips rely on.
std::vector<QRectF> CapacityBar::segmentRects() const {
    const std::vector<double> widths = BarGeometry::capacityWidths(segments_, width(), settings_);
    const double row = BarGeometry::rowHeight(settings_);
    const double top = (settings_.height - row) / 2;
    std::vector<QRectF> rects;
    double x = settings_.inset;
    for (double segmentWidth : widths) {
        rects.emplace_back(x, top, segmentWidth, row);
        x += segmentWidth + settings_.gap;
    }
    return rects;
}

std::optional<std::size_t> CapacityBar::segmentAt(const QPointF& point) const {
    const auto rects = segmentRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Rectangles include their edges, so where two segments touch the earlier one wins.
        if (rects[i].width() > 0 && rects[i].contains(point) && rect().contains(point.toPoint())) return i;
    }
    return std::nullopt;
}

QSize CapacityBar::sizeHint() const {
    return {200, static_cast<int>(std::ceil(settings_.height))};
}

QString CapacityBar::accessibleValue() const {
    return accessibilityText_.value_or(QString::fromStdString(CapacitySegment::summary(segments_)));
}

bool CapacityBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto index = segmentAt(help->pos())) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(segments_[*index].tooltip()), this);
        } else {
            // Between segments an open tooltip is taken down, and ignoring the event lets Qt offer
            // it to the parent widget.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CapacityBar::paintEvent(QPaintEvent*) {
    if (width() <= 0 || settings_.height <= 0) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, width(), settings_.height);
    const QPainterPath clip = ContinuousShape::roundedRect(bar, kCornerRadius);
    // Plate and segments go on a layer that is then cut to the rounded clip,
    // so the cut is as smooth as the shapes.
    const qreal ratio = devicePixelRatioF();
    // The layer is sized in device pixels but painted in logical ones: at ratio 2, a 200 by 10 bar
    // gets a 400 by 20 image.
    QImage layer((bar.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is drawn onto the widget.
        QPainter onLayer(&layer);
        onLayer.setRenderHint(QPainter::Antialiasing);
        if (drawsTrack()) {
            onLayer.fillPath(clip, qcolor(track_.plate.value_or(Color(tokens::surfacePanel)), environment));
        }
        const double radius = BarGeometry::segmentRadius(settings_);
        const auto rects = segmentRects();
        for (std::size_t i = 0; i < rects.size(); ++i)
            paintSegment(onLayer, rects[i], radius, segments_[i], environment);
        // Erases what lies outside the clip: the area is the bar grown by 1 on each side minus the
        // rounded shape, and DestinationOut removes pixels by the source's alpha, so black serves
        // only as an opaque colour.
        QPainterPath outside;
        outside.addRect(bar.adjusted(-1, -1, 1, 1));
        onLayer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        onLayer.fillPath(outside.subtracted(clip), Qt::black);
    }
    painter.drawImage(bar.topLeft(), layer);
    // Drawn after the cut and straight onto the widget, so the erasing cannot thin the rim and it
    // lies over the segments.
    if (drawsTrack()) {
        // The rim lies just inside the edge: a widget draws nothing outside itself.
        QPen rim(qcolor(track_.rim.value_or(Color(tokens::hairline)), environment), 1, Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
        rim.setMiterLimit(10);
        painter.setPen(rim);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ContinuousShape::insetRoundedRect(bar, kCornerRadius, 1));
    }
}

}  // namespace vantry
