/*
 * Keeps timestamped samples of a live chart with up to two series and turns them into canvas
 * points for a given moment. `seed` lays out a starting series at rest, each accepted `ingest`
 * appends one sample and starts the easing, and `settle` ends it. `points` then combines the head
 * time, the span and the scale, and `monotonePath` makes a curve of the result. The `now` values
 * must come from one clock, because arrivals, head and easing are subtracted from each other.
 */
#include "ui/SmoothSparklineTimeline.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

bool positiveFinite(const std::optional<double>& value) { return value && std::isfinite(*value) && *value > 0; }

SmoothSparklineTimeline::Parameters guarded(SmoothSparklineTimeline::Parameters parameters) {
    if (!positiveFinite(parameters.maxValue)) parameters.maxValue.reset();
    if (!positiveFinite(parameters.window)) parameters.window.reset();
    // 0 is what `easing()` reads as off, so the divisions by `tau` are not reached with it.
    if (!(parameters.tau > 0) || !std::isfinite(parameters.tau)) parameters.tau = 0;
    if (!(parameters.maxFPS >= 1)) parameters.maxFPS = 1;  // NaN too
    if (!(parameters.settleAfter >= 0) || !std::isfinite(parameters.settleAfter)) parameters.settleAfter = 0;
    return parameters;
}

// The last reading of a secondary series, 0 without one.
double lastOf(const std::optional<std::vector<double>>& series) {
    return series && !series->empty() ? series->back() : 0;
}

}  // namespace

SmoothSparklineTimeline::SmoothSparklineTimeline(Parameters parameters) : parameters_(guarded(parameters)) {}

double SmoothSparklineTimeline::frameInterval() const { return 1.0 / parameters_.maxFPS; }

double SmoothSparklineTimeline::settleAfter() const { return parameters_.settleAfter; }

// The learned `interval_` is kept, so a later seed spaces its readings by the rate seen so far.
void SmoothSparklineTimeline::seed(const std::vector<double>& values,
                                   const std::optional<std::vector<double>>& secondary, double now) {
    lastT_ = now;
    headFrom_ = now;
    settled_ = true;
    samples_.clear();
    const std::size_t n = values.size();
    // A secondary series of another length cannot be matched by index, so it counts as 0
    // throughout.
    const bool paired = secondary && secondary->size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = values[i];
        const double b = paired ? (*secondary)[i] : 0;
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        // Four values ending at 10 with an interval of 1 land on 7, 8, 9 and 10. The time depends
        // on the index, so a skipped reading leaves a gap and does not shift the others.
        const double t = now - interval_ * static_cast<double>(n - 1 - i);
        samples_.push_back({t, a, a, b, b});
    }
}

bool SmoothSparklineTimeline::ingest(const std::vector<double>& values,
                                     const std::optional<std::vector<double>>& secondary, double now) {
    if (values.empty()) return false;
    const double v = values.back();
    const double w = lastOf(secondary);
    if (!std::isfinite(v) || !std::isfinite(w)) return false;

    // Must run before `lastT_` changes: the head sets out from where it is drawn now, so the right
    // edge does not jump. A `lastT_` of 0 means no arrival yet.
    headFrom_ = lastT_ == 0 ? now : headTime(now, settled_);
    const double gap = now - lastT_;
    // A running average of the spacing: a gap of 2 after an interval of 1 gives 1.2. Bursts and
    // long pauses are left out so they do not distort the span.
    if (gap > 0.1 && gap < 5.0) interval_ = 0.8 * interval_ + 0.2 * gap;
    lastT_ = now;
    settled_ = false;
    ++dataStamp_;

    // The new sample eases from the previous target; the very first has nothing to ease from and
    // starts at its own value.
    const Sample* previous = samples_.empty() ? nullptr : &samples_.back();
    samples_.push_back({now, v, previous ? previous->a : v, w, previous ? previous->b : w});
    trimAndThin(now, values.size());
    return true;
}

void SmoothSparklineTimeline::trimAndThin(double now, std::size_t seriesLength) {
    // The drawn head can lag behind `now`, which puts the left edge earlier than `now` minus the
    // span, so two more intervals are kept.
    const double cutoff = now - span(seriesLength) - 2 * interval_;
    const auto firstKept = std::find_if(samples_.begin(), samples_.end(), [cutoff](const Sample& s) { return s.t >= cutoff; });
    samples_.erase(samples_.begin(), firstKept);

    if (samples_.size() <= kThinAbove) return;
    // Rounded up: 1201 samples give a stride of 3, which keeps 401 of them.
    const std::size_t k = (samples_.size() + kThinTarget - 1) / kThinTarget;
    if (k < 2) return;
    std::vector<Sample> thinned;
    thinned.reserve(samples_.size() / k + 2);
    for (std::size_t i = 0; i < samples_.size(); i += k) thinned.push_back(samples_[i]);
    // The newest sample must survive, because the next `ingest` eases from its values.
    if (thinned.back().t != samples_.back().t) thinned.push_back(samples_.back());
    samples_ = std::move(thinned);
}

// Closes on `lastT_` exponentially: with `lastT_` 10, `headFrom_` 9 and `tau` 0.3, the head stands
// at about 9.63 when `now` is 10.3.
double SmoothSparklineTimeline::headTime(double now, bool frozen) const {
    if (frozen || !easing()) return lastT_;
    return lastT_ - (lastT_ - headFrom_) * std::exp(-(now - lastT_) / parameters_.tau);
}

double SmoothSparklineTimeline::eased(double target, double from, double t, double now, bool frozen) const {
    if (frozen || !easing()) return target;
    return target - (target - from) * std::exp(-(now - t) / parameters_.tau);
}

double SmoothSparklineTimeline::span(std::size_t seriesLength) const {
    if (parameters_.window) return *parameters_.window;
    // Six readings span five intervals; fewer than three count as one interval, so the span does
    // not collapse to 0.
    const double intervals = seriesLength < 3 ? 1.0 : static_cast<double>(seriesLength - 1);
    return interval_ * intervals;
}

double SmoothSparklineTimeline::scaleTop(double now, bool frozen) const {
    if (parameters_.maxValue) return *parameters_.maxValue;
    if (samples_.empty()) return 1;
    // The floor keeps `points` from dividing by 0 when no reading is above 0. Both series share
    // this top, and using eased values lets the scale glide with them.
    double top = 0.0001;
    for (const Sample& s : samples_) {
        top = std::max({top, eased(s.a, s.aFrom, s.t, now, frozen), eased(s.b, s.bFrom, s.t, now, frozen)});
    }
    return top;
}

std::vector<SmoothSparklineTimeline::Point> SmoothSparklineTimeline::points(bool secondary, double w, double h,
                                                                            double now, bool frozen,
                                                                            std::size_t seriesLength) const {
    if (samples_.size() < 2) return {};
    const double shown = std::max(span(seriesLength), 0.001);
    const double left = headTime(now, frozen) - shown;
    const double top = scaleTop(now, frozen);
    std::vector<Point> points;
    points.reserve(samples_.size());
    for (const Sample& s : samples_) {
        const double value = secondary ? eased(s.b, s.bFrom, s.t, now, frozen) : eased(s.a, s.aFrom, s.t, now, frozen);
        const double f = value > 0 ? std::min(value / top, 1.0) : 0.0;
        // The curve keeps one unit clear of the top and bottom: at height 20, a value of half the
        // top gives 19 − 18 × 0.5 = 10. While the head lags, the newest point lies beyond the
        // right edge.
        points.push_back({w * (s.t - left) / shown, (h - 1) - (h - 2) * f});
    }
    return points;
}

Outline monotonePath(const std::vector<SmoothSparklineTimeline::Point>& p) {
    Outline outline;
    const std::size_t n = p.size();
    if (n < 2) return outline;
    std::vector<double> dx(n - 1);
    std::vector<double> slope(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        dx[i] = p[i + 1].x - p[i].x;
        // Points at the same x get slope 0 in place of a division by 0.
        slope[i] = dx[i] != 0 ? (p[i + 1].y - p[i].y) / dx[i] : 0;
    }
    std::vector<double> m(n);
    m[0] = slope[0];
    m[n - 1] = slope[n - 2];
    // A tangent of 0 at a peak, a dip or the end of a flat run keeps the curve from overshooting
    // there.
    for (std::size_t i = 1; i + 1 < n; ++i) m[i] = slope[i - 1] * slope[i] <= 0 ? 0 : (slope[i - 1] + slope[i]) / 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A flat segment already has tangents of 0 at both ends, and dividing by its slope would
        // fail.
        if (slope[i] == 0) continue;
        const double alpha = m[i] / slope[i];
        const double beta = m[i + 1] / slope[i];
        const double sum = alpha * alpha + beta * beta;
        // Steep tangents are scaled back onto a circle of radius 3, which keeps the segment
        // monotone. Slopes 1 then 9 give tangents 1 and 5 on the first segment, a sum of 26, so
        // they shrink to about 0.59 and 2.94.
        if (sum > 9) {
            const double r = 3 / std::sqrt(sum);
            m[i] = r * alpha * slope[i];
            m[i + 1] = r * beta * slope[i];
        }
    }
    outline.moveTo({p[0].x, p[0].y});
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Bézier controls a third of the way in reproduce the tangents at both ends.
        const double third = dx[i] / 3;
        outline.cubicTo({p[i].x + third, p[i].y + m[i] * third}, {p[i + 1].x - third, p[i + 1].y - m[i + 1] * third},
                        {p[i + 1].x, p[i + 1].y});
    }
    return outline;
}

}  // namespace vantry
