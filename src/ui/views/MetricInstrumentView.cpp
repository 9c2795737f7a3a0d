/*
 * Paints a metric reading as a small chart, choosing the drawing by the alternative held in the
 * instrument's variant. The widget itself only keeps the reading, its hue and its height; the
 * static paint function draws from its arguments alone, so it works with another painter and
 * canvas too. Series are brought to shares by the instrument's own normalizing before they are
 * drawn. Input too short or empty to draw ends in an early return with little or nothing painted.
 * A new instrument can be of another kind, so setting one works out the height again before the
 * repaint.
 */
#include "ui/views/MetricInstrumentView.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

using MI = MetricInstrument;

struct Inks {
    QColor track, reference, tick, off, ahead;
};

Inks inksOf(const ViewEnvironment& environment) {
    const bool plain = environment.reduceTransparency;
    auto ink = [&](ColorToken token) { return toQColor(environment.color(token)); };
    // The values fill the fields of Inks by position. All five are of one type, so a swapped pair
    // would still compile and show only as wrong shades.
    return {ink(MetricInstrumentView::trackColor(plain)), ink(tokens::inkLabel.at(0.26)),
            ink(tokens::inkLabel.at(0.2)), ink(tokens::inkLabel.at(0.2)),
            plain ? ink(tokens::inkSecondary.at(0.35)) : ink(tokens::inkLabel.at(0.08))};
}

QPen pen(const QColor& color, qreal width, Qt::PenCapStyle cap = Qt::FlatCap) {
    QPen made(color, width, Qt::SolidLine, cap, Qt::RoundJoin);
    return made;
}

// Scales the alpha the colour already has instead of replacing it: a hue at 0.5 faded by 0.26 ends
// at 0.13.
QColor faded(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

// Vertical bars from a base line, one path, round caps.
void bars(QPainter& painter, const std::vector<double>& values, qreal step, qreal base, qreal span, int direction,
          const QPen& stroke, bool skipZero) {
    // Values are shares of `span`. As y runs downwards, a direction of -1 grows the bars up from
    // the base and 1 grows them down.
    QPainterPath path;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Written as a negated comparison so that a NaN is skipped along with zero and negative
        // values.
        if (skipZero && !(values[i] > 0)) continue;
        // The first bar stands at 1, half the width of the 2-wide pens used here, so its left side
        // stays on the canvas.
        const qreal x = 1 + step * static_cast<qreal>(i);
        path.moveTo(x, base);
        // A line of no length would add nothing to the path. The least length of 0.01 lets a zero
        // value show as a dot made of the pen's round caps.
        path.lineTo(x, base + direction * std::max(span * values[i], 0.01));
    }
    painter.strokePath(path, stroke);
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
    // Looked up by the variant's index, so the entries must stay in the order of its alternatives,
    // and an added alternative needs an entry of its own.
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
    // The drawing gets the unrounded height: with a height of 7.5 the widget is 8 high and the
    // canvas 7.5.
    paint(painter, QSizeF(width(), canvasHeight()), instrument_, hue_, references_, environment);
}

void MetricInstrumentView::paint(QPainter& painter, const QSizeF& size, const MetricInstrument& instrument,
                                 const Color& hueColor, bool references, const ViewEnvironment& environment) {
    const QColor hue = qcolor(hueColor, environment);
    const qreal w = size.width();
    const qreal h = size.height();
    const Inks inks = inksOf(environment);
    if (const auto* level = std::get_if<MI::Level>(&instrument.kind)) {
        const std::vector<double> v = MI::normalized(level->points, level->ceiling);
        // A line needs two points, and the spacing below divides by n - 1.
        if (v.size() < 2) return;
        const qreal n = static_cast<qreal>(v.size());
        // Puts 1 at y = 1 and 0 at y = h - 1, which leaves the stroke a pixel of room at both
        // edges. At h = 26 a value of 0.5 lands on 13.
        auto y = [h](double value) { return 1 + (h - 2) * (1 - value); };
        QPainterPath line;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const QPointF point(w / (n - 1) * static_cast<qreal>(i), y(v[i]));
            i == 0 ? line.moveTo(point) : line.lineTo(point);
        }
        // The area is a copy, closed along the bottom edge; the line itself stays open so that its
        // stroke doesn't run round the sides.
        QPainterPath area = line;
        area.lineTo(w, h);
        area.lineTo(0, h);
        area.closeSubpath();
        QLinearGradient fill(0, 0, 0, h);
        fill.setColorAt(0, faded(hue, 0.26));
        fill.setColorAt(1, faded(hue, 0.02));
        painter.fillPath(area, fill);
        if (!references) {
            painter.strokePath(line, pen(hue, 1.4));
            return;
        }
        painter.setPen(pen(inks.reference, 1));
        painter.drawLine(QPointF(0, 1), QPointF(w, 1));
        // The ceiling is checked because the usual value is divided by it. At h = 26, a usual
        // value of 30 under a ceiling of 120 is 0.25 and lies at y = 19.
        if (level->usual && level->ceiling > 0) {
            QPen dashed = pen(inks.reference, 1);
            // Qt counts dash lengths in pen widths, so at width 1 this is 3 pixels on and 4 off.
            dashed.setDashPattern({3, 4});
            painter.setPen(dashed);
            const qreal usual = y(std::clamp(*level->usual / level->ceiling, 0.0, 1.0));
            painter.drawLine(QPointF(0, usual), QPointF(w, usual));
        }
        // Stroked after the reference lines so that the reading lies on top of them.
        painter.strokePath(line, pen(hue, 1.5));
        if (level->event) {
            const qreal at = std::clamp(*level->event, 0.0, 1.0);
            QPen dashed = pen(hue, 1);
            dashed.setDashPattern({3, 3});
            painter.setPen(dashed);
            painter.drawLine(QPointF(w * at, 0), QPointF(w * at, h));
            // The dot keeps the event's own x but takes its height from the nearest sample: with 5
            // points an event at 0.6 gives round(2.4), the sample at index 2. The clamp keeps the
            // index valid for an event outside 0 to 1.
            const auto k = static_cast<std::size_t>(
                std::clamp<double>(std::round(*level->event * (n - 1)), 0.0, n - 1));
            painter.setPen(Qt::NoPen);
            painter.setBrush(hue);
            painter.drawEllipse(QPointF(w * at, y(v[k])), 3.5, 3.5);
        }
    } else if (const auto* rate = std::get_if<MI::Rate>(&instrument.kind)) {
        const std::vector<double> v = MI::normalized(rate->samples, rate->ceiling);
        if (v.empty()) return;
        // Sets the last bar at w - 1. A single sample has no spacing to divide by and stands at
        // the left edge.
        const qreal step = v.size() > 1 ? (w - 2) / static_cast<qreal>(v.size() - 1) : 0;
        // Zeros are kept here, so an idle sample still shows as a dot on the base line; the duplex
        // below leaves them out.
        bars(painter, v, step, h - 1, h - 2, -1, pen(hue, 2, Qt::RoundCap), false);
    } else if (const auto* duplex = std::get_if<MI::Duplex>(&instrument.kind)) {
        const qreal m = h / 2;
        painter.setPen(pen(inks.track, 1));
        painter.drawLine(QPointF(0, m), QPointF(w, m));
        // The longer series sets the spacing for both halves, so samples of the same index stand
        // above each other.
        const std::size_t n = std::max(duplex->up.size(), duplex->down.size());
        if (n == 0) return;
        const qreal step = n > 1 ? (w - 2) / static_cast<qreal>(n - 1) : 0;
        bars(painter, MI::normalized(duplex->up, duplex->ceiling), step, m - 0.8, m - 1, -1, pen(hue, 2, Qt::RoundCap),
             true);
        QPen down = pen(faded(hue, 0.5), 2, Qt::RoundCap);
        // Divided by 2 because dashes are counted in pen widths and this pen is 2 wide: 1.4 pixels
        // on and 1.6 off, before the round caps lengthen each dash.
        down.setDashPattern({1.4 / 2, 1.6 / 2});
        bars(painter, MI::normalized(duplex->down, duplex->ceiling), step, m + 0.8, m - 1, 1, down, true);
    } else if (const auto* composition = std::get_if<MI::Composition>(&instrument.kind)) {
        // Columns are 2 wide with 0.75 between them, so N columns take 2.75 * N - 0.75. A width of
        // 120 gives 120.75 / 2.75 = 43.9, hence 43 columns.
        const int columns = std::max(1, static_cast<int>((w + 0.75) / 2.75));
        double total = 0;
        for (double share : composition->shares) total += share;
        if (composition->shares.empty() || total <= 0) return;
        // One opacity for each share in order; the fifth and later ones all take the last.
        static constexpr double kOpacities[] = {1.0, 0.753, 0.57, 0.36, 0.17};
        int start = 0;
        for (std::size_t i = 0; i < composition->shares.size(); ++i) {
            const bool last = i + 1 == composition->shares.size();
            // The last share takes whatever columns are left, so rounding leaves no gap at the
            // end: three equal shares of 43 columns get 14, 14 and 15.
            const int k = last ? columns - start
                               : static_cast<int>(std::round(composition->shares[i] * columns / total));
            if (k < 1) continue;
            // The share's columns, each under 2 points wide, fold into one
            // band across them: a share reads as one part, never a barcode.
            const int end = std::min(start + k, columns) - 1;
            // Shares rounded up can use up the columns early; a start beyond the last column then
            // draws nothing.
            if (end >= start) {
                const QRectF band(QPointF(2.75 * start, 0), QPointF(2 + 2.75 * end, h));
                painter.fillPath(ContinuousShape::roundedRect(band, 1),
                                 faded(hue, kOpacities[std::min<std::size_t>(i, 4)]));
            }
            start += k;
        }
    } else if (const auto* range = std::get_if<MI::Range>(&instrument.kind)) {
        if (range->steps < 1) return;
        const auto steps = static_cast<int>(range->steps);
        // Rounds up, so a fraction above zero lights at least one step: 0.41 of 5 steps is 2.05
        // and lights 3.
        const int lit = static_cast<int>(std::ceil(std::clamp(range->fraction, 0.0, 1.0) * steps));
        // What the 4-wide gaps leave, split evenly: 5 steps in 120 are (120 - 16) / 5 = 20.8 wide
        // each.
        const qreal b = (w - 4 * (steps - 1)) / steps;
        for (int i = 0; i < steps; ++i) {
            // A single step stands full height.
            const qreal height = steps > 1 ? 0.27 * h + (h - 0.27 * h) * i / (steps - 1) : h;
            painter.fillPath(ContinuousShape::roundedRect(QRectF((b + 4) * i, h - height, b, height), 1.8),
                             i < lit ? hue : inks.track);
        }
    } else if (const auto* gauge = std::get_if<MI::Gauge>(&instrument.kind)) {
        // The measures below are written for the default height of 22, where u is 1, and scale
        // with the canvas.
        const qreal u = h / 22;
        // The line is 4u thick with round caps, so it starts and ends 2u inside the canvas.
        const qreal span = w - 4 * u;
        const qreal f = std::clamp(gauge->fraction, 0.0, 1.0);
        painter.setPen(pen(inks.track, 4 * u, Qt::RoundCap));
        painter.drawLine(QPointF(2 * u, 7 * u), QPointF(2 * u + span, 7 * u));
        painter.setPen(pen(hue, 4 * u, Qt::RoundCap));
        painter.drawLine(QPointF(2 * u, 7 * u), QPointF(2 * u + f * span, 7 * u));
        if (gauge->ticks > 1) {
            painter.setPen(pen(inks.tick, 1.4, Qt::RoundCap));
            for (std::int64_t i = 0; i < gauge->ticks; ++i) {
                // Divided by the number of ticks, not by one less, so no tick stands at the far
                // end: 4 ticks fall at 0, 1/4, 1/2 and 3/4 of the span.
                const qreal x = 2 * u + span * static_cast<qreal>(i) / static_cast<qreal>(gauge->ticks);
                painter.drawLine(QPointF(x, 13 * u), QPointF(x, 18 * u));
            }
        }
        // Centres the 4-wide marker on the end of the fill and holds it inside the canvas, which
        // matters once u is no longer 1.
        const qreal x = std::min(w - 4, std::max(2 * u + f * span - 2, 0.0));
        painter.fillPath(ContinuousShape::roundedRect(QRectF(x, 0, 4, 13 * u), 2), hue);
    } else if (const auto* timeline = std::get_if<MI::Timeline>(&instrument.kind)) {
        if (timeline->entries.empty()) return;
        const qreal cell = w / static_cast<qreal>(timeline->entries.size());
        const qreal bw = 0.685 * cell;
        for (std::size_t i = 0; i < timeline->entries.size(); ++i) {
            const qreal x = (cell - bw) / 2 + cell * static_cast<qreal>(i);
            const MetricSlot slot = timeline->entries[i];
            // Only slots that are on stand full height; the others are 0.35 of it, centred, and
            // differ from each other by colour alone.
            const QRectF bar = slot == MetricSlot::on ? QRectF(x, 0, bw, h) : QRectF(x, (h - 0.35 * h) / 2, bw, 0.35 * h);
            painter.fillPath(ContinuousShape::roundedRect(bar, bw / 2.7),
                             slot == MetricSlot::on ? hue : slot == MetricSlot::off ? inks.off : inks.ahead);
        }
    } else if (const auto* progress = std::get_if<MI::Progress>(&instrument.kind)) {
        painter.fillPath(ContinuousShape::roundedRect(QRectF(0, 0, w, h), h / 2), inks.track);
        // Never narrower than the bar is high, so a fraction of 0 still shows a round dot with
        // both ends whole.
        const qreal fill = std::max(std::clamp(progress->fraction, 0.0, 1.0) * w, h);
        QLinearGradient gradient(0, 0, fill, 0);
        gradient.setColorAt(0, qcolor(hueColor.softened(0.34), environment));
        gradient.setColorAt(1, hue);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(0, 0, fill, h), h / 2), gradient);
    } else if (const auto* matrix = std::get_if<MI::Matrix>(&instrument.kind)) {
        if (matrix->total < 1) return;
        const qreal total = static_cast<qreal>(matrix->total);
        const qreal m = h / 2;
        // Aims at gaps of 1.9 between dots: 20 dots in 120 get a radius of (6 - 1.9) / 2 = 2.05.
        // Crowded dots stop shrinking at 1.5 and move closer together instead, and half the height
        // is the upper limit.
        const qreal r = std::min(std::max((w / total - 1.9) / 2, 1.5), m);
        const qreal step = matrix->total > 1 ? (w - 2 * r) / (total - 1) : 0;
        // The marked dots come last: with 3 marked of 20, the first 17 are grey. Marking more than
        // the total colours them all.
        const std::int64_t unmarked = std::max<std::int64_t>(matrix->total - matrix->marked, 0);
        painter.setPen(Qt::NoPen);
        for (std::int64_t i = 0; i < matrix->total; ++i) {
            painter.setBrush(i < unmarked ? inks.track : hue);
            painter.drawEllipse(QPointF(r + step * static_cast<qreal>(i), m), r, r);
        }
    } else if (const auto* standing = std::get_if<MI::Standing>(&instrument.kind)) {
        if (standing->of < 2 || standing->position < 1) return;
        // At most ten bars are drawn, and a position past the tenth lights the last one: 37th of
        // 50 shows as 10th of 10.
        const int n = static_cast<int>(std::min<std::int64_t>(standing->of, 10));
        const int k = static_cast<int>(std::min<std::int64_t>(n, standing->position)) - 1;
        const qreal b = std::max((w - 4 * (n - 1)) / n, 1.0);
        for (int i = 0; i < n; ++i) {
            const qreal height = i == k ? h : 0.3 * h;
            painter.fillPath(
                ContinuousShape::roundedRect(QRectF((b + 4) * i, (h - height) / 2, b, height), std::min(height, b) / 2),
                i == k ? hue : inks.track);
        }
    }
}

}  // namespace vantry
