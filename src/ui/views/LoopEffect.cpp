#include "ui/views/LoopEffect.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QEvent>
#include <QWidget>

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
    refresh();
    visibilityChanged(watcher_->isVisible());
}

bool LoopEffect::isLooping() const {
    return loop_->state() == QAbstractAnimation::Running;
}

bool LoopEffect::isSettling() const {
    return settle_->state() == QAbstractAnimation::Running;
}

bool LoopEffect::reduceMotion() const {
    return KitEnvironment::of(content_).reduceMotion;
}

EffectLook LoopEffect::look() const {
    if (reduceMotion()) return effect_.stillLook();
    if (isLooping()) return EffectLook::mix(effect_.look(false), effect_.look(true), loop_->value());
    if (isSettling()) return EffectLook::mix(settleFrom_, effect_.look(false), settle_->value());
    return effect_.look(state_);
}

void LoopEffect::visibilityChanged(bool visible) {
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
    refresh();
}

void LoopEffect::stop() {
    if (!state_) return;
    settleFrom_ = look();
    state_ = false;
    loop_->stop();
    if (reduceMotion()) {
        refresh();
        return;
    }
    settle_->run(tokens::quickEase);
}

void LoopEffect::refresh() {
    const EffectLook now = look();
    if (target_ == Target::wholeWidget) {
        if (MotionEffect* effect = MotionEffect::on(content_)) {
            effect->setLook({now.opacity, QPointF(0, now.offsetY), now.scale});
        }
    }
    emit lookChanged();
}

bool LoopEffect::eventFilter(QObject*, QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) {
        // Reduce Motion wins in the look at once and stops or starts the loop.
        visibilityChanged(watcher_->isVisible());
        refresh();
    }
    return false;
}

}  // namespace vantry
