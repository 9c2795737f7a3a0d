/*
 * Draws a tile's instrument as a fixed-size miniature. The constructor keeps the instrument and
 * fixes the size; paintEvent picks a drawing by kind, with shared helpers turning hours or values
 * into cells and points. The drawings are laid out in a box of kWidth by kHeight, which has to
 * match the numbers in sizeHint.
 */
#include "running/views/AppTileNano.h"

#include "running/TileInstruments.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QPainterPath>

namespace vantry {

namespace {

// paintEvent counts these as nine bars when it works out the total width, so the two change
// together. The tallest, 11, fits the height of 12.
constexpr double kNanoWaveform[] = {3, 6, 9, 5, 11, 7, 4, 8, 6};

void paintCells(QPainter& painter, const std::array<bool, 12>& lit, const QColor& tint, const QColor& unlit,
                const QRectF& box) {
    constexpr double width = 1.7, gap = 1.2;
    // Twelve cells and eleven gaps come to 20.4 + 13.2 = 33.6, so the row starts 0.2 into the
    // 34-wide box.
    const double total = 12 * width + 11 * gap;
    double x = box.center().x() - total / 2;
    for (bool on : lit) {
        const double height = on ? 10 : 4;
        const QRectF cell(x, box.center().y() - height / 2, width, height);
        painter.fillPath(ContinuousShape::roundedRect(cell, 0.8), on ? tint : unlit);
        x += width + gap;
    }
}

}  // namespace

AppTileNano::AppTileNano(AppInstrument instrument, QWidget* parent) : QWidget(parent), instrument_(std::move(instrument)) {
    setFixedSize(sizeHint());
    hideFromAccessibility(this);
}

void AppTileNano::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, kWidth, kHeight);
    const QColor amber = toQColor(environment.color(tokens::amberText2));
    const QColor unlit = toQColor(environment.color(tokens::inkLabel.at(0.14)));
    const QColor slate = toQColor(environment.color(tokens::metricSlate));
    using Kind = AppInstrument::Kind;
    switch (instrument_.kind) {
        case Kind::since: paintCells(painter, nanoSinceCells(instrument_.hoursAgo), amber, unlit, box); return;
        case Kind::awake: paintCells(painter, nanoAwakeCells(instrument_.values), amber, unlit, box); return;
        case Kind::waveform: {
            constexpr double width = 1.7, gap = 2.2;
            // This is 15.3 + 17.6 = 32.9, which leaves 0.55 free on each side.
            const double total = 9 * width + 8 * gap;
            double x = box.center().x() - total / 2;
            for (double height : kNanoWaveform) {
                QColor bar = slate;
                // Height 3 gives about 0.59 of the slate's alpha, height 11 gives 0.95.
                bar.setAlphaF(std::min(1.0, slate.alphaF() * (height / 22 + 0.45)));
                const QRectF rect(x, box.center().y() - height / 2, width, height);
                painter.fillPath(ContinuousShape::roundedRect(rect, 0.85), bar);
                x += width + gap;
            }
            return;
        }
        case Kind::trail:
        case Kind::ring:
        case Kind::none: {
            // The ring and none pass an empty list, so any values their instrument holds are
            // ignored.
            const auto points =
                nanoSparkPoints(instrument_.kind == Kind::trail ? instrument_.values : std::vector<double>{}, kWidth, kHeight);
            QPainterPath line;
            for (std::size_t i = 0; i < points.size(); ++i) {
                // The path has to open at the first point, since Qt would otherwise start the line
                // at the origin.
                if (i == 0) line.moveTo(points[i].x, points[i].y);
                else line.lineTo(points[i].x, points[i].y);
            }
            QColor stroke = slate;
            stroke.setAlphaF(slate.alphaF() * 0.85);
            painter.setPen(QPen(stroke, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(line);
            return;
        }
    }
}

}  // namespace vantry
