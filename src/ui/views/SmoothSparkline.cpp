/*
 * Draws one or two series as curves whose points the timeline computes for a given moment.
 * setSeries() feeds the timeline, the frame timer asks for repaints, and paintEvent() reads the
 * clock and draws. evaluateFrames() starts and stops the frame timer, and the settle timer ends
 * the motion once readings stop coming.
 */
#include "ui/views/SmoothSparkline.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/OutlinePath.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace vantry {

namespace {

// A steady clock, so setting the system time can't make the curve jump.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QPen stroke(QColor color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Scales the alpha the colour already has: 0.5 times 0.28 gives 0.14.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

}  // namespace

SmoothSparkline::SmoothSparkline(std::vector<double> values, std::optional<std::vector<double>> secondary,
                                 Style style, SmoothSparklineTimeline::Parameters parameters, QWidget* parent)
    : QWidget(parent),
      values_(std::move(values)),
      secondary_(std::move(secondary)),
      style_(std::move(style)),
      timeline_(parameters),
      clock_(monotonicSeconds),
      frames_(new QTimer(this)),
      settle_(new QTimer(this)),
      visibility_(new WindowVisibilityWatcher(this)) {
    frames_->setTimerType(Qt::PreciseTimer);
    // Rounded up so the rate stays within the limit: an interval of 1/30 s becomes 34 ms, not 33.
    frames_->setInterval(static_cast<int>(std::ceil(timeline_.frameInterval() * 1000)));
    connect(frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    settle_->setSingleShot(true);
    connect(settle_, &QTimer::timeout, this, [this] {
        // Settling comes first, so that evaluateFrames() finds nothing moving and stops the timer;
        // the update then draws the resting picture.
        timeline_.settle();
        evaluateFrames();
        update();
    });
    connect(visibility_, &WindowVisibilityWatcher::visibilityChanged, this, [this] {
        evaluateFrames();
        update();
    });
}

void SmoothSparkline::showEvent(QShowEvent* event) {
    // Seeds on the first show only; hiding and showing again keeps the timeline's history.
    if (!seeded_) {
        seeded_ = true;
        timeline_.seed(values_, secondary_, clock_());
    }
    QWidget::showEvent(event);
}

void SmoothSparkline::setSeries(std::vector<double> values, std::optional<std::vector<double>> secondary) {
    values_ = std::move(values);
    secondary_ = std::move(secondary);
    if (!seeded_) return;  // shown later: seeded from the whole series then
    // When the timeline reports nothing taken in, the settle wait isn't extended and no frame is
    // asked for.
    if (!timeline_.ingest(values_, secondary_, clock_())) return;
    // Each reading restarts the wait before settling.
    settle_->start(static_cast<int>(std::lround(timeline_.settleAfter() * 1000)));
    evaluateFrames();
    update();
}

bool SmoothSparkline::animates() const {
    return visibility_->isVisible() && !KitEnvironment::of(this).reduceMotion;
}

bool SmoothSparkline::isAnimating() const { return frames_->isActive(); }

void SmoothSparkline::evaluateFrames() {
    const bool run = animates() && !timeline_.settled();
    // Starting a running QTimer restarts its interval, so without the check frequent calls could
    // keep putting off the next frame.
    if (run && !frames_->isActive()) frames_->start();
    if (!run) frames_->stop();
}

bool SmoothSparkline::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) evaluateFrames();
    return QWidget::event(event);
}

QPainterPath SmoothSparkline::curve(bool secondary, double now, bool frozen) const {
    return painterPath(monotonePath(timeline_.points(secondary, width(), height(), now, frozen, values_.size())));
}

void SmoothSparkline::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // One clock reading serves both curves, which keeps them aligned within a frame.
    const double now = clock_();
    const bool frozen = timeline_.settled() || !animates();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto draw = [&](bool secondary, const Color& color) {
        const QPainterPath line = curve(secondary, now, frozen);
        // The fill below reads element 0, so an empty path must stop here.
        if (line.isEmpty()) return;
        const QColor ink = qcolor(color, environment);
        if (style_.fill) {
            // Closes the curve into an area: down from its last point to the bottom edge, back to
            // below the first point, then up.
            QPainterPath area = line;
            area.lineTo(line.currentPosition().x(), height());
            area.lineTo(line.elementAt(0).x, height());
            area.closeSubpath();
            area.setFillRule(Qt::WindingFill);
            QLinearGradient shade(0, 0, 0, height());
            shade.setColorAt(0, withAlpha(ink, 0.28));
            shade.setColorAt(1, withAlpha(ink, 0));
            painter.fillPath(area, shade);
        }
        painter.setBrush(Qt::NoBrush);
        // The halo is two wide strokes beneath the line. With opaque ink they add up to about 0.3
        // alpha within 3 pixels of the curve, then 0.1 out to 5.5.
        if (style_.glow && !environment.reduceTransparency) {
            painter.strokePath(line, stroke(withAlpha(ink, 0.22), 6));
            painter.strokePath(line, stroke(withAlpha(ink, 0.1), 11));
        }
        painter.strokePath(line, stroke(ink, 2));
    };
    draw(false, style_.color);
    // Drawn second, so the secondary curve lies on top where the two cross.
    if (secondary_) draw(true, style_.secondaryColor);
}

}  // namespace vantry
