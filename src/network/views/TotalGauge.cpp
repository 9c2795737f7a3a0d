/*
 * Draws two byte counts as shares of a half ring, with their sum as text below. The counts are set
 * once in the constructor and have no setter, so new totals need a new gauge. splitDegrees turns
 * them into the meeting angle, which paintEvent uses for both coloured arcs. The painted total and
 * the spoken value share totalText, so they agree.
 */
#include "network/views/TotalGauge.h"

#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

QString gaugeBytes(double value) { return QString::fromStdString(formatBytesDecimal(value)); }

}  // namespace

TotalGauge::TotalGauge(double down, double up, QWidget* parent) : QWidget(parent), down_(down), up_(up) {
    setFixedSize(120, 64);
}

// Download takes its share of the 180 degree sweep: 3 down and 1 up give 180 + 180 * 3 / 4 = 315.
// The negated test also turns away a NaN total, so the division needs a positive one.
std::optional<double> TotalGauge::splitDegrees() const {
    const double total = down_ + up_;
    if (!(total > 0)) return std::nullopt;
    return 180 + 180 * down_ / total;
}

QString TotalGauge::totalText() const { return gaugeBytes(down_ + up_); }

QString TotalGauge::accessibleLabel() const { return tr("Traffic total"); }

QString TotalGauge::accessibleValue() const {
    // The three texts go into one arg call, so a percent sign inside one of them is not taken for
    // a placeholder.
    return tr("%1 total, %2 down, %3 up").arg(totalText(), gaugeBytes(down_), gaugeBytes(up_));
}

void TotalGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const double w = width();
    const double h = height();
    // At 120 by 64 the centre is (60, 60) and the radius min(64, 60) - 9 = 51, which leaves room
    // for the 9 pixel stroke above the ring.
    const QPointF centre(w * 0.5, h - 4);
    const double r = std::min(h, w * 0.5) - 9;
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // Screen angles from +x, growing downwards; Qt's grow upwards, hence the signs.
    auto arc = [&](double fromDegrees, double toDegrees, ColorToken color) {
        QPainterPath path;
        // For arc(180, 315) the path starts at Qt angle -180, the left end, and sweeps -135
        // degrees, which is clockwise over the top.
        path.arcMoveTo(box, -fromDegrees);
        path.arcTo(box, -fromDegrees, -(toDegrees - fromDegrees));
        QPen pen(toQColor(environment.color(color)), 9, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(path, pen);
    };
    // The track covers the full sweep and goes first. Upload is drawn after download, so its round
    // cap lies on top where they meet.
    arc(180, 360, tokens::surfaceFill);
    if (const auto split = splitDegrees()) {
        arc(180, *split, tokens::greenAccent);
        arc(*split, 360, tokens::red);
    }
    const QFont font = KitText::fontFor(styleFont(TextStyle::body, FontWeight::bold).monospacedDigits(), environment);
    painter.setFont(font);
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    painter.drawText(QRectF(0, 0, w, h - 2), Qt::AlignHCenter | Qt::AlignBottom, totalText());
}

}  // namespace vantry
