#include "ui/views/FloatingActionBar.h"

#include "ui/GlassLooks.h"
#include "ui/views/BarPlacement.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/GlassFloatSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitGradient.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/FocusRing.h"
#include "ui/views/PublishedGround.h"
#include "ui/views/ShadowPainter.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vantry {

namespace {

Transition barTransition() {
    return Transition::move(Qt::BottomEdge).combined(Transition::fade());
}

}  // namespace

FloatingActionBar::FloatingActionBar(FloatingBarEmphasis emphasis, QWidget* parent)
    : QWidget(parent), emphasis_(emphasis), plate_(new QWidget(this)), content_(new QHBoxLayout(plate_)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(kOuterX, kShadowRoom, kOuterX, kOuterBottom);
    outer->addWidget(plate_);
    content_->setContentsMargins(kInnerX, kInnerY, kInnerX, kInnerY);
    publishGround();
}

void FloatingActionBar::setEmphasis(FloatingBarEmphasis emphasis) {
    if (emphasis == emphasis_) return;
    emphasis_ = emphasis;
    publishGround();
    update();
}

bool FloatingActionBar::drawsSheen() const {
    return emphasis_ == FloatingBarEmphasis::commit && !PublishedGround::surroundings(this).reduceTransparency;
}

void FloatingActionBar::appear() {
    MotionTransition::insert(this, barTransition());
}

void FloatingActionBar::disappear() {
    MotionTransition::remove(this, barTransition());
}

void FloatingActionBar::publishGround() {
    const ViewEnvironment around = PublishedGround::surroundings(this);
    if (emphasis_ == FloatingBarEmphasis::commit) {
        PublishedGround::publish(plate_, around.color(tokens::commitBarShade));
        // A focus ring in the bar crosses its whole gradient.
        FocusRing::setGrounds(plate_, {around.color(tokens::commitBarLit), around.color(tokens::commitBarShade)});
    } else {
        FocusRing::setGrounds(plate_, {});
        if (const auto ground = GlassFloatSurface::groundFor(GlassLooks::floating(around.reduceTransparency), around))
            PublishedGround::publish(plate_, *ground);
    }
}

bool FloatingActionBar::event(QEvent* event) {
    if (KitEnvironment::changedFor(event)) publishGround();
    const bool handled = QWidget::event(event);
    // A toast at the same edge makes room above the plate.
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize: BarPlacement::changed(this); break;
        default: break;
    }
    return handled;
}

void FloatingActionBar::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = PublishedGround::surroundings(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(plate_->geometry());
    if (emphasis_ == FloatingBarEmphasis::neutral) {
        ShadowPainter::paint(painter, shape, kCornerRadius, Shadow::of(tokens::cardShadow, environment));
        GlassFloatSurface::paintBackdrop(painter, shape, kCornerRadius,
                                         GlassLooks::floating(environment.reduceTransparency), environment);
        painter.strokePath(ContinuousShape::insetRoundedRect(shape, kCornerRadius, 0.5),
                           QPen(toQColor(environment.color(tokens::hairline)), 0.5));
        return;
    }
    ShadowPainter::paint(
        painter, shape, kCornerRadius,
        {Shadow::of(tokens::commitBarShadow, environment), Shadow{QColor::fromRgbF(0, 0, 0, 0.1f), 2, {0, 1}}});
    const QPainterPath plate = ContinuousShape::roundedRect(shape, kCornerRadius);
    painter.fillPath(plate, qgradient(tokens::commitBarFill, shape, environment));
    if (drawsSheen()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.fillPath(plate, qgradient(tokens::glassSheen, shape, environment));
        painter.restore();
    }
    painter.strokePath(ContinuousShape::insetRoundedRect(shape, kCornerRadius, 1),
                       QPen(toQColor(environment.color(tokens::commitBarRim)), 1));
}

}  // namespace vantry
