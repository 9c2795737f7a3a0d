#include "ui/views/LoopEffect.h"

#include "ui/DesignTokens.h"
#include "ui/views/GroundImage.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantry {

LoopEffect::LoopEffect(QWidget* content, const LoopEffectLook& effect, Target target)
    : QObject(content),
      content_(content),
      effect_(effect),
      target_(target),
      loop_(new KitAnimation(this)),
      settle_(new KitAnimation(this)),
      watcher_(new WindowVisibilityWatcher(content)) {
    // The watcher lives as long as the effect, so an owner that swaps its
    // effects leaves no watcher behind on the content.
    watcher_->setParent(this);
    content_->installEventFilter(this);
    connect(loop_, &KitAnimation::valueChanged, this, &LoopEffect::refresh);
    connect(settle_, &KitAnimation::valueChanged, this, &LoopEffect::refresh);
    connect(settle_, &QAbstractAnimation::finished, this, &LoopEffect::refresh);
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, &LoopEffect::visibilityChanged);
    // Each frame is timed to the step it shows; a coarse timer could wake
    // before it and draw the same look twice.
    frames_.setSingleShot(true);
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, &LoopEffect::frame);
    readEnvironment();
    refresh();
    visibilityChanged(watcher_->isVisible());
}

bool LoopEffect::isLooping() const {
    return loop_->state() != QAbstractAnimation::Stopped;
}

bool LoopEffect::isSettling() const {
    return settle_->state() != QAbstractAnimation::Stopped;
}

bool LoopEffect::reduceMotion() const {
    return reduceMotion_;
}

// Read from the environment once per change, not at every frame and paint:
// finding a widget's environment walks all its ancestors. An environment
// changes by its event; a new ancestor comes with a parent change, or with
// the hide and show a moved ancestor goes through.
void LoopEffect::readEnvironment() {
    reduceMotion_ = KitEnvironment::of(content_).reduceMotion;
}

EffectLook LoopEffect::look() const {
    if (reduceMotion()) return effect_.stillLook();
    if (isLooping()) return EffectLook::mix(effect_.look(false), effect_.look(true), loop_->value());
    if (isSettling()) return EffectLook::mix(settleFrom_, effect_.look(false), settle_->value());
    return effect_.look(state_);
}

void LoopEffect::visibilityChanged(bool visible) {
    readEnvironment();
    if (visible && !reduceMotion()) {
        run();
    } else {
        stop();
    }
}

void LoopEffect::run() {
    if (state_) return;  // a running loop is never restarted
    state_ = true;
    settle_->stop();
    loop_->run(AnimationSpec::easeInOut(effect_.halfCycle()).repeatingForever(true));
    loop_->pause();
    startFrames();
    refresh();
}

void LoopEffect::stop() {
    if (!state_) {
        // Under Reduce Motion a settle under way ends in the still look at once.
        if (reduceMotion() && isSettling()) {
            settle_->stop();
            frames_.stop();
            refresh();
        }
        return;
    }
    settleFrom_ = look();
    state_ = false;
    loop_->stop();
    if (reduceMotion()) {
        refresh();
        return;
    }
    settle_->run(tokens::quickEase);
    settle_->pause();
    startFrames();
}

namespace {

constexpr int kFrameMs = 1000 / LoopEffect::kFramesPerSecond;

// The swing's value `loopMs` into the loop: up one half-cycle, back the next.
double swingValue(const LoopEffectLook& effect, double loopMs) {
    const double half = effect.halfCycle() * 1000;
    if (half <= 0) return 0;
    double within = std::fmod(std::max(loopMs, 0.0), 2 * half);
    if (within > half) within = 2 * half - within;
    return AnimationSpec::easeInOut(effect.halfCycle()).value(within / 1000);
}

}  // namespace

int LoopEffect::swingSteps(const LoopEffectLook& effect, QSizeF size) {
    const EffectLook from = effect.look(false);
    const EffectLook to = effect.look(true);
    // The scale moves the content's edges by half its larger side times the change.
    const double reach = std::max(size.width(), size.height()) / 2;
    const double steps = std::max({std::abs(to.opacity - from.opacity) / kOpacityStep,
                                   std::abs(to.offsetY - from.offsetY) / kPixelStep,
                                   std::abs(to.scale - from.scale) * reach / kPixelStep});
    return std::max(1, static_cast<int>(std::ceil(steps - 1e-9)));
}

int LoopEffect::untilNextStep(const LoopEffectLook& effect, int steps, int loopMs) {
    const auto step = [&](double ms) { return std::lround(swingValue(effect, ms) * steps); };
    const long now = step(loopMs);
    const double cycle = effect.halfCycle() * 2000;
    // Frame by frame of the budget to the first that shows another step, then
    // back to the moment that step is reached.
    double before = loopMs;
    double after = loopMs + kFrameMs;
    while (step(after) == now) {
        if (after - loopMs > cycle) return kFrameMs;  // a swing too small to show
        before = after;
        after += kFrameMs;
    }
    if (after - loopMs > kFrameMs) {
        for (int i = 0; i < 6; ++i) {  // to about a millisecond
            const double middle = (before + after) / 2;
            (step(middle) == now ? before : after) = middle;
        }
    }
    return std::max(kFrameMs, static_cast<int>(std::ceil(after - loopMs)));
}

// A new swing or settle counts its time from now.
void LoopEffect::startFrames() {
    sinceFrame_.start();
    scheduleFrame();
}

void LoopEffect::scheduleFrame() {
    if (isSettling()) {
        frames_.start(kFrameMs);
    } else if (isLooping()) {
        frames_.start(frameWait());
    } else {
        frames_.stop();
    }
}

// A loop's frames fall on the same few milliseconds of its cycle again and
// again: each wait is worked out once.
int LoopEffect::frameWait() {
    const int steps = swingSteps(effect_, QSizeF(content_->size()));
    const int cycle = static_cast<int>(std::lround(effect_.halfCycle() * 2000));
    const int at = loop_->currentTime();
    if (cycle <= 0 || at < 0 || at >= cycle) return untilNextStep(effect_, steps, at);
    if (steps != steps_ || static_cast<int>(waits_.size()) != cycle) {
        steps_ = steps;
        waits_.assign(static_cast<std::size_t>(cycle), -1);
    }
    int& wait = waits_[static_cast<std::size_t>(at)];
    if (wait < 0) wait = untilNextStep(effect_, steps, at);
    return wait;
}

// Steps whichever animation is under way by the time since the last frame
// (a test's `setCurrentTime` in between is kept), times the next, and rests
// once none is under way.
void LoopEffect::frame() {
    const int elapsed = static_cast<int>(sinceFrame_.restart());
    if (isLooping()) {
        // The swing repeats each full cycle: time is kept within one, so a
        // loop left running for weeks never runs out of milliseconds.
        const int cycle = static_cast<int>(std::lround(effect_.halfCycle() * 2000));
        const int next = loop_->currentTime() + elapsed;
        loop_->setCurrentTime(cycle > 0 ? next % cycle : next);
    }
    if (isSettling()) settle_->setCurrentTime(settle_->currentTime() + elapsed);
    scheduleFrame();
}

void LoopEffect::refresh() {
    const EffectLook now = look();
    if (target_ == Target::wholeWidget) {
        if (MotionEffect* effect = MotionEffect::on(content_)) {
            effect->setLook({now.opacity, QPointF(0, now.offsetY), now.scale});
        }
    }
    if (target_ == Target::ownerPaintsOnGround) keepGround();
    emit lookChanged();
}

LoopEffect::GroundPlace LoopEffect::groundPlace() const {
    const QWidget* window = content_->window();
    return {window, content_->mapTo(window, QPoint(0, 0)), window->size()};
}

void LoopEffect::paintGround(QPainter& painter) {
    if (keepsGround()) painter.drawImage(QRectF(content_->rect()), ground_);
}

// While frames come, a frame paints the content alone on the ground; when
// they stop, the content paints as any widget does again.
void LoopEffect::keepGround() {
    if (!(isLooping() || isSettling()) || !content_->isVisible() || content_->isWindow()) {
        dropGround();
        return;
    }
    if (keepsGround() && groundFresh_ && groundPlace() == groundPlace_) return;
    takeGround();
}

void LoopEffect::takeGround() {
    for (const QPointer<QWidget>& watched : under_)
        if (watched) watched->removeEventFilter(this);
    under_.clear();
    std::vector<QWidget*> drawn;
    capturing_ = true;
    QImage ground = groundImage(content_, &drawn);
    capturing_ = false;
    ground_ = std::move(ground);
    groundFresh_ = true;
    groundPlace_ = groundPlace();
    content_->setAttribute(Qt::WA_OpaquePaintEvent, true);
    // A paint of a widget under it says the ground may have changed (Qt
    // leaves the content's rectangle out of that paint while it is opaque).
    for (QWidget* widget : drawn) {
        widget->installEventFilter(this);
        under_.push_back(widget);
    }
}

void LoopEffect::dropGround() {
    for (const QPointer<QWidget>& watched : under_)
        if (watched) watched->removeEventFilter(this);
    under_.clear();
    if (!keepsGround()) return;
    ground_ = QImage();
    content_->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool LoopEffect::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != content_) {
        // Taken afresh by the next frame: dropping it in the middle of a paint
        // would leave the content's rectangle to nobody.
        if (type == QEvent::Paint && !capturing_ && keepsGround()) {
            const auto* under = static_cast<QWidget*>(watched);
            // Through the window: what lies under it may be a sibling below as well as an ancestor.
            const QWidget* window = content_->window();
            const QRect rect(content_->mapTo(window, QPoint(0, 0)) - under->mapTo(window, QPoint(0, 0)),
                             content_->size());
            if (static_cast<QPaintEvent*>(event)->rect().intersects(rect)) groundFresh_ = false;
        }
        return false;
    }
    if (type == KitEnvironment::changeEventType() || type == QEvent::ParentChange) {
        dropGround();
        // Reduce Motion wins in the look at once and stops or starts the loop.
        visibilityChanged(watcher_->isVisible());
        refresh();
    } else if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide ||
               type == QEvent::PaletteChange || type == QEvent::StyleChange) {
        // Qt paints what was and is under it as for any widget.
        dropGround();
    }
    return false;
}

}  // namespace vantry
