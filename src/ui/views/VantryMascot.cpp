/*
 * Paints the plunger and its face from the menu state, moved by at most one loop effect at a time.
 * The setters change the inputs, and resetMotion turns them into the effect in loop_, recording
 * its kind in runningMotion_. The effect's look changes trigger repaints, and paintEvent reads the
 * current scale and offset back from it. Without an effect the figure rests at scale 1 and offset
 * 0.
 */
#include "ui/views/VantryMascot.h"

#include "ui/DesignTokens.h"
#include "ui/views/FaceView.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/PlungerSilhouette.h"

#include <QPainter>

#include <cmath>

namespace vantry {

VantryMascot::VantryMascot(MenuState state, double size, std::optional<Color> color, bool animated, bool showFace,
                           QWidget* parent)
    : QWidget(parent),
      state_(state),
      size_(std::max(0.0, size)),
      color_(std::move(color)),
      animated_(animated),
      showFace_(showFace) {
    AccessibleControl::installFactory();
    // A fractional size rounds the widget up: 22.5 gives a side of 23, and paintEvent centres the
    // exact square in it, 0.25 in from each edge.
    const int side = static_cast<int>(std::ceil(size_));
    setFixedSize(side, side);
    resetMotion();
}

MascotLook::Motion VantryMascot::motion() const {
    return animated_ ? MascotLook::of(state_).motion : MascotLook::Motion::still;
}

void VantryMascot::setState(MenuState state) {
    if (state == state_) return;
    state_ = state;
    // Compared with the motion the loop was built for, so an equal one leaves the loop
    // undisturbed. The repaint is needed either way, as colour and face follow the state.
    if (motion() != runningMotion_) resetMotion();
    update();
}

void VantryMascot::setAnimated(bool animated) {
    if (animated == animated_) return;
    animated_ = animated;
    resetMotion();
    update();
}

void VantryMascot::setColor(std::optional<Color> color) {
    color_ = std::move(color);
    update();
}

// Deletes the old effect first, which also drops its connection to update(), so two effects never
// drive the figure. Records runningMotion_ for the comparison in setState.
void VantryMascot::resetMotion() {
    delete loop_;
    loop_ = nullptr;
    runningMotion_ = motion();
    // The effect loops while the mascot can be seen and Reduce Motion is off,
    // and settles on its rest look when it stops.
    switch (runningMotion_) {
        case MascotLook::Motion::breathing:
            loop_ = new Breathe(this, MascotLook::of(state_).halfCycle, MascotLook::kBreathScale,
                                LoopEffect::Target::ownerPaints);
            break;
        case MascotLook::Motion::bobbing: loop_ = new PlungeBounce(this, LoopEffect::Target::ownerPaints); break;
        case MascotLook::Motion::still: break;
    }
    if (loop_) connect(loop_, &LoopEffect::lookChanged, this, qOverload<>(&QWidget::update));
}

bool VantryMascot::isLooping() const {
    return loop_ && loop_->isLooping();
}

double VantryMascot::loopHalfCycle() const {
    return isLooping() ? loop_->effect().halfCycle() : 0;
}

double VantryMascot::figureScale() const {
    return loop_ ? loop_->look().scale : 1;
}

double VantryMascot::figureOffset() const {
    return loop_ ? loop_->look().offsetY : 0;
}

QString VantryMascot::accessibleLabel() const {
    return QString::fromUtf8(MascotLook::of(state_).sentence.data(),
                             static_cast<qsizetype>(MascotLook::of(state_).sentence.size()));
}

void VantryMascot::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    const QPointF centre = frame.center();
    painter.translate(centre);
    // Painter transforms reach the points in reverse order: the figure is shifted by the offset,
    // then scaled about the centre. The offset is therefore scaled too: 10 down at scale 0.9 shows
    // as 9.
    painter.scale(figureScale(), figureScale());
    painter.translate(-centre);
    painter.translate(0, figureOffset());

    const Color figure = color_.value_or(Color(MascotLook::of(state_).color));
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(figure, environment));
    painter.drawPath(PlungerSilhouette::path(frame));
    // Painted under the same transform as the silhouette, so the face moves with the body.
    if (showsFace()) FaceView{state_, Qt::white}.paint(painter, frame, environment);
}

}  // namespace vantry
