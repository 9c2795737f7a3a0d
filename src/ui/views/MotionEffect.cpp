/*
 * Holds a widget's opacity, offset, scale and fading old picture, and moves them with two
 * independent runners, one for the look and one for the picture. Changes of either go through
 * sync, which puts a layer on the widget or schedules its removal. The layer only reads this
 * object's state when it paints, so that state stays correct even when no layer can be attached.
 */
#include "ui/views/MotionEffect.h"

#include "ui/views/GraphicsEffects.h"
#include "ui/views/KitAnimation.h"

#include <QPainter>
#include <QWidget>

#include <utility>

namespace vantry {

namespace {

constexpr const char* kMotionName = "vantry.motion";

MotionEffect::Look mix(const MotionEffect::Look& a, const MotionEffect::Look& b, double t) {
    return {a.opacity + (b.opacity - a.opacity) * t, a.offset + (b.offset - a.offset) * t,
            a.scale + (b.scale - a.scale) * t};
}

}  // namespace

// Draws a motion's look; holds nothing that runs, so taking it off never
// ends an animation.
class MotionLayer final : public PassingEffect {
public:
    explicit MotionLayer(MotionEffect* motion) : motion_(motion) {}

    bool isPassing() const override { return motion_ && motion_->isPassing(); }
    void reshape() { updateBoundingRect(); }

protected:
    // Covers both the resting and the moved rectangle, so the moved picture is not clipped. At
    // scale 1.2 about the centre, 100 by 40 becomes 120 by 48 starting at -10, -4.
    QRectF boundingRectFor(const QRectF& rect) const override {
        return motion_ ? rect.united(motion_->transformed(rect)) : rect;
    }

    void draw(QPainter* painter) override {
        if (!motion_ || motion_->atRest()) {
            drawSource(painter);
            return;
        }
        const MotionEffect::Look& look = motion_->look_;
        // Fully clear shows nothing: no picture of the source to make (a list
        // of rows whose hover icons rest at 0 paints none of them).
        if (look.opacity <= 0 && motion_->before_.isNull()) return;
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        const QRectF bounds(offset, source.deviceIndependentSize());
        const QPointF anchor(bounds.left() + bounds.width() * motion_->anchor_.x(),
                             bounds.top() + bounds.height() * motion_->anchor_.y());

        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // These act on a point from last to first: anchor to the origin, scale, back again, then
        // the offset, which is therefore not scaled. transformed() must keep the same order, or
        // the bounds would not match the drawing.
        painter->translate(look.offset);
        painter->translate(anchor);
        painter->scale(look.scale, look.scale);
        painter->translate(-anchor);
        const qreal base = painter->opacity() * look.opacity;
        if (!motion_->before_.isNull()) {
            painter->setOpacity(base * motion_->beforeOpacity_);
            painter->drawPixmap(bounds.topLeft(), motion_->before_);
            painter->setOpacity(base * (1 - motion_->beforeOpacity_));
        } else {
            painter->setOpacity(base);
        }
        painter->drawPixmap(bounds.topLeft(), source);
        painter->restore();
    }

private:
    // Held weakly, so a layer whose motion has gone draws the source as it is.
    QPointer<MotionEffect> motion_;
};

MotionEffect::MotionEffect(QWidget* widget)
    : QObject(widget), widget_(widget), lookRunner_(new KitAnimation(this)), fadeRunner_(new KitAnimation(this)) {
    setObjectName(QString::fromLatin1(kMotionName));
    connect(lookRunner_, &KitAnimation::valueChanged, this, [this](double t) { setLook(mix(from_, to_, t)); });
    connect(lookRunner_, &QAbstractAnimation::finished, this, [this] {
        // Lands on the exact target. sync runs again below because setLook returns early when the
        // last step already got there.
        setLook(to_);
        sync();
        // Emptied before the call, so a callback that starts another move can store its own done_
        // without losing it.
        if (auto done = std::exchange(done_, {})) done();
    });
    connect(fadeRunner_, &KitAnimation::valueChanged, this, [this](double t) {
        beforeOpacity_ = 1 - t;
        repaint();
    });
    connect(fadeRunner_, &QAbstractAnimation::finished, this, [this] {
        before_ = QPixmap();
        beforeOpacity_ = 0;
        sync();
        // The layer may still be on, since sync only schedules its removal; this paint clears the
        // old picture.
        repaint();
    });
}

MotionEffect* MotionEffect::find(const QWidget* widget) {
    return widget->findChild<MotionEffect*>(QString::fromLatin1(kMotionName), Qt::FindDirectChildrenOnly);
}

MotionEffect* MotionEffect::on(QWidget* widget) {
    if (MotionEffect* existing = find(widget)) return existing;
    return new MotionEffect(widget);
}

bool MotionEffect::atRest() const {
    return look_ == Look{} && before_.isNull();
}

bool MotionEffect::isPassing() const {
    return isAnimating() || fadeRunner_->state() == QAbstractAnimation::Running;
}

bool MotionEffect::isDrawn() const {
    return layer_ && layer_->isEnabled() && widget_->graphicsEffect() == layer_ && !atRest();
}

// Away from rest, a layer already drawing is kept, and a motion once left out stays so. A layer
// that is on but disabled has been overruled and counts as left out; otherwise a new one is tried.
// Rest clears the mark, so the next motion gets a fresh try.
void MotionEffect::sync() {
    if (atRest()) {
        leftOut_ = false;
        if (layer_) {
            // Off once the signal that brought the look home has returned, if
            // the look is still at rest then.
            GraphicsEffects::removeLater(widget_, layer_, [motion = QPointer<MotionEffect>(this)] {
                return motion && motion->atRest();
            });
        }
        return;
    }
    if (layer_ && layer_->isEnabled() && widget_->graphicsEffect() == layer_) return;
    if (leftOut_) return;
    if (layer_ && widget_->graphicsEffect() == layer_) {
        // It gave way to a lasting look: nothing more is drawn until rest.
        leftOut_ = true;
        return;
    }
    auto* layer = new MotionLayer(this);
    // A refused layer is still owned here and must be deleted.
    if (!GraphicsEffects::attachPassing(widget_, layer)) {
        delete layer;
        leftOut_ = true;
        return;
    }
    layer_ = layer;
}

void MotionEffect::repaint() {
    if (layer_ && widget_->graphicsEffect() == layer_) layer_->update();
}

void MotionEffect::setLook(const Look& look) {
    if (look == look_) return;
    look_ = look;
    sync();
    if (layer_ && widget_->graphicsEffect() == layer_) {
        layer_->reshape();
        layer_->update();
    }
}

void MotionEffect::setAnchor(QPointF anchor) {
    anchor_ = anchor;
    repaint();
}

bool MotionEffect::isAnimating() const {
    return lookRunner_->state() == QAbstractAnimation::Running;
}

void MotionEffect::animateTo(const Look& target, std::optional<AnimationSpec> animation, std::function<void()> done) {
    lookRunner_->stop();
    // A callback still waiting from the earlier move is dropped without being called. The new one
    // is stored only when there is a run to wait for.
    done_ = {};
    to_ = target;
    if (!animation) {
        setLook(target);
        if (done) done();
        return;
    }
    // Starting from the present look keeps a redirected move from jumping.
    from_ = look_;
    done_ = std::move(done);
    lookRunner_->run(*animation);
}

void MotionEffect::crossfade(QWidget* widget, std::optional<AnimationSpec> animation) {
    fadeRunner_->stop();
    if (!animation || widget->size().isEmpty()) {
        before_ = QPixmap();
        beforeOpacity_ = 0;
        sync();
        repaint();
        return;
    }
    // The picture must be in place before sync, because with a resting look it is the only thing
    // that makes atRest false.
    before_ = widget->grab();
    beforeOpacity_ = 1;
    fadeRunner_->run(*animation);
    sync();
    repaint();
}

QRectF MotionEffect::transformed(const QRectF& rect) const {
    const QPointF anchor(rect.left() + rect.width() * anchor_.x(), rect.top() + rect.height() * anchor_.y());
    QTransform transform;
    transform.translate(look_.offset.x(), look_.offset.y());
    transform.translate(anchor.x(), anchor.y());
    transform.scale(look_.scale, look_.scale);
    transform.translate(-anchor.x(), -anchor.y());
    return transform.mapRect(rect);
}

}  // namespace vantry
