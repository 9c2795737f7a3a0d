#include "ui/views/MotionEffect.h"

#include "ui/views/KitAnimation.h"

#include <QPainter>
#include <QWidget>

#include <utility>

namespace vantry {

namespace {

MotionEffect::Look mix(const MotionEffect::Look& a, const MotionEffect::Look& b, double t) {
    return {a.opacity + (b.opacity - a.opacity) * t, a.offset + (b.offset - a.offset) * t,
            a.scale + (b.scale - a.scale) * t};
}

}  // namespace

MotionEffect::MotionEffect(QObject* parent)
    : QGraphicsEffect(parent), lookRunner_(new KitAnimation(this)), fadeRunner_(new KitAnimation(this)) {
    connect(lookRunner_, &KitAnimation::valueChanged, this, [this](double t) { setLook(mix(from_, to_, t)); });
    connect(lookRunner_, &QAbstractAnimation::finished, this, [this] {
        setLook(to_);
        if (auto done = std::exchange(done_, {})) done();
    });
    connect(fadeRunner_, &KitAnimation::valueChanged, this, [this](double t) {
        beforeOpacity_ = 1 - t;
        update();
    });
    connect(fadeRunner_, &QAbstractAnimation::finished, this, [this] {
        before_ = QPixmap();
        beforeOpacity_ = 0;
        update();
    });
}

MotionEffect* MotionEffect::on(QWidget* widget) {
    if (auto* existing = qobject_cast<MotionEffect*>(widget->graphicsEffect())) return existing;
    if (widget->graphicsEffect()) return nullptr;
    auto* effect = new MotionEffect(widget);
    widget->setGraphicsEffect(effect);
    return effect;
}

void MotionEffect::setLook(const Look& look) {
    if (look == look_) return;
    look_ = look;
    updateBoundingRect();
    update();
}

void MotionEffect::setAnchor(QPointF anchor) {
    anchor_ = anchor;
    update();
}

bool MotionEffect::isAnimating() const {
    return lookRunner_->state() == QAbstractAnimation::Running;
}

void MotionEffect::animateTo(const Look& target, std::optional<AnimationSpec> animation, std::function<void()> done) {
    lookRunner_->stop();
    done_ = {};
    to_ = target;
    if (!animation) {
        setLook(target);
        if (done) done();
        return;
    }
    from_ = look_;
    done_ = std::move(done);
    lookRunner_->run(*animation);
}

void MotionEffect::crossfade(QWidget* widget, std::optional<AnimationSpec> animation) {
    fadeRunner_->stop();
    if (!animation || widget->size().isEmpty()) {
        before_ = QPixmap();
        beforeOpacity_ = 0;
        update();
        return;
    }
    before_ = widget->grab();
    beforeOpacity_ = 1;
    fadeRunner_->run(*animation);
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

QRectF MotionEffect::boundingRectFor(const QRectF& rect) const {
    return rect.united(transformed(rect));
}

void MotionEffect::draw(QPainter* painter) {
    if (look_ == Look{} && before_.isNull()) {
        drawSource(painter);
        return;
    }
    // Fully clear shows nothing: no picture of the source to make (a list
    // of rows whose hover icons rest at 0 paints none of them).
    if (look_.opacity <= 0 && before_.isNull()) return;
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QRectF bounds(offset, source.deviceIndependentSize());
    const QPointF anchor(bounds.left() + bounds.width() * anchor_.x(), bounds.top() + bounds.height() * anchor_.y());

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(look_.offset);
    painter->translate(anchor);
    painter->scale(look_.scale, look_.scale);
    painter->translate(-anchor);
    const qreal base = painter->opacity() * look_.opacity;
    if (!before_.isNull()) {
        painter->setOpacity(base * beforeOpacity_);
        painter->drawPixmap(bounds.topLeft(), before_);
        painter->setOpacity(base * (1 - beforeOpacity_));
    } else {
        painter->setOpacity(base);
    }
    painter->drawPixmap(bounds.topLeft(), source);
    painter->restore();
}

}  // namespace vantry
