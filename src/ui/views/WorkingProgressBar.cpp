/*
 * Feeds a capacity bar with three segments that are rebuilt from the shares whenever one of their
 * sources moves. The done share passes through a spring, the in-flight share is used as given, and
 * its opacity comes from a repeating animation. Window visibility and the Reduce Motion setting
 * decide whether that animation runs.
 */
#include "ui/views/WorkingProgressBar.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QEvent>

#include <cmath>

namespace vantry {

namespace {

// Turns NaN, infinities and negative values into 0. There is no upper limit: 1.5 stays 1.5.
double share(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

CapacitySegment part(std::string id, double weight, const Color& fill) {
    return CapacitySegment{std::move(id), "",           weight, "", fill, CapacitySegment::Style::solid,
                           false,         std::nullopt, false};
}

}  // namespace

// What is to come is the rest of 1, never below 0: shares of 0.5 and 0.2 leave 0.3, while 0.9 and
// 0.3 leave 0.
std::vector<CapacitySegment> WorkingProgressBar::segmentsFor(double done, double working, double workingOpacity) {
    const double finished = share(done);
    const double flight = share(working);
    return {part("done", finished, tokens::brand2),
            part("working", flight, Color(tokens::brand2).opacity(workingOpacity)),
            part("toCome", std::max(1 - finished - flight, 0.0), tokens::clear)};
}

WorkingProgressBar::WorkingProgressBar(double done, double working, QWidget* parent)
    : CapacityBar({}, BarGeometry::CapacitySettings{.height = 6, .gap = 0, .minimumSegment = 3, .inset = 0},
                  Track{true, Color(tokens::surfacePanel2), std::nullopt}, std::nullopt, parent),
      done_(share(done)),
      working_(share(working)),
      shownDone_(new MotionScope(tokens::snapSpring, share(done), this)),
      breath_(new KitAnimation(this)),
      watcher_(new WindowVisibilityWatcher(this)) {
    breath_->setTiming(AnimationSpec::easeInOut(kBreathSeconds).repeatingForever(true));
    connect(shownDone_, &MotionScope::valueChanged, this, [this] { refreshSegments(); });
    connect(breath_, &KitAnimation::valueChanged, this, [this] { refreshSegments(); });
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, [this] { refreshBreath(); });
    refreshSegments();
}

void WorkingProgressBar::setShares(double done, double working) {
    done_ = share(done);
    working_ = share(working);
    shownDone_->change(done_, KitEnvironment::of(this).reduceMotion);
    // Needed even with the spring: a change of the in-flight share alone does not move the done
    // value, so no signal would redraw it.
    refreshSegments();
}

double WorkingProgressBar::shownDone() const {
    return shownDone_->value();
}

bool WorkingProgressBar::breathMoves() const {
    return breath_->state() == QAbstractAnimation::Running;
}

// At rest until first shown, then at the peak when motion is not allowed, else between the two: a
// breath value of 0.5 gives 0.3 + 0.5 * 0.5 = 0.55.
double WorkingProgressBar::workingOpacity() const {
    if (!breathing_) return kRest;
    if (!breathAnimates_ || KitEnvironment::of(this).reduceMotion) return kPeak;
    return kRest + (kPeak - kRest) * breath_->value();
}

void WorkingProgressBar::refreshSegments() {
    setSegments(segmentsFor(shownDone(), working_, workingOpacity()));
}

void WorkingProgressBar::refreshBreath() {
    const bool reduceMotion = KitEnvironment::of(this).reduceMotion;
    if (!breathing_ && watcher_->isVisible()) {
        // Once, on first showing: the breath moves only when motion is allowed then.
        breathing_ = true;
        breathAnimates_ = !reduceMotion && !KitEnvironment::systemReduceMotion();
    }
    // breathing_ stays set once the bar has been seen; only the animation stops and starts with
    // visibility and Reduce Motion.
    breath_->setRunning(breathAnimates_ && !reduceMotion && watcher_->isVisible());
    // The opacity can jump from rest to peak without the animation moving, so the segments are
    // rebuilt here as well.
    refreshSegments();
}

bool WorkingProgressBar::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) refreshBreath();
    return CapacityBar::event(event);
}

}  // namespace vantry
