#include "ui/views/VantryMascot.h"

#include "ui/DesignTokens.h"
#include "ui/views/FaceView.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PlungerSilhouette.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

// The bob's half-cycle and how far it travels each way.
constexpr double kBobHalfCycle = 0.65;
constexpr double kBobTravel = 2.5;

}  // namespace

VantryMascot::VantryMascot(MenuState state, double size, std::optional<Color> color, bool animated, bool showFace,
                           QWidget* parent)
    : QWidget(parent),
      state_(state),
      size_(std::max(0.0, size)),
      color_(std::move(color)),
      animated_(animated),
      showFace_(showFace),
      loop_(new KitAnimation(this)),
      settle_(new MotionScope(std::nullopt, 0, this)),
      visibility_(new WindowVisibilityWatcher(this)) {
    AccessibleControl::installFactory();
    const int side = static_cast<int>(std::ceil(size_));
    setFixedSize(side, side);
    runningMotion_ = motion();
    connect(loop_, &KitAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(settle_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    connect(visibility_, &WindowVisibilityWatcher::visibilityChanged, this, [this] { evaluateLoop(); });
}

MascotLook::Motion VantryMascot::motion() const {
    return animated_ ? MascotLook::of(state_).motion : MascotLook::Motion::still;
}

void VantryMascot::setState(MenuState state) {
    if (state == state_) return;
    state_ = state;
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

void VantryMascot::resetMotion() {
    loop_->stop();
    settle_->changeWith(0, std::nullopt);
    runningMotion_ = motion();
    evaluateLoop();
}

bool VantryMascot::isLooping() const { return loop_->state() == QAbstractAnimation::Running; }

double VantryMascot::loopHalfCycle() const { return isLooping() ? loop_->spec().duration : 0; }

double VantryMascot::phase() const { return isLooping() ? loop_->value() : settle_->value(); }

void VantryMascot::evaluateLoop() {
    const bool run = runningMotion_ != MascotLook::Motion::still && visibility_->isVisible() &&
                     !KitEnvironment::of(this).reduceMotion;
    if (run && !isLooping()) {
        const double halfCycle =
            runningMotion_ == MascotLook::Motion::bobbing ? kBobHalfCycle : MascotLook::of(state_).halfCycle;
        settle_->changeWith(0, std::nullopt);
        loop_->run(AnimationSpec::easeInOut(halfCycle).repeatingForever(true));
    } else if (!run && isLooping()) {
        // Settle back on the rest look instead of stopping mid-swing.
        const double from = loop_->value();
        loop_->stop();
        settle_->changeWith(from, std::nullopt);
        settle_->changeWith(0, tokens::quickEase);
    }
}

double VantryMascot::figureScale() const {
    if (runningMotion_ != MascotLook::Motion::breathing || KitEnvironment::of(this).reduceMotion) return 1;
    return 1 + (MascotLook::kBreathScale - 1) * phase();
}

double VantryMascot::figureOffset() const {
    if (runningMotion_ != MascotLook::Motion::bobbing || KitEnvironment::of(this).reduceMotion) return 0;
    return kBobTravel - 2 * kBobTravel * phase();
}

QString VantryMascot::accessibleLabel() const {
    return QString::fromUtf8(MascotLook::of(state_).sentence.data(),
                             static_cast<qsizetype>(MascotLook::of(state_).sentence.size()));
}

bool VantryMascot::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) evaluateLoop();
    return QWidget::event(event);
}

void VantryMascot::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    const QPointF centre = frame.center();
    painter.translate(centre);
    painter.scale(figureScale(), figureScale());
    painter.translate(-centre);
    painter.translate(0, figureOffset());

    const Color figure = color_.value_or(Color(MascotLook::of(state_).color));
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(figure, environment));
    painter.drawPath(PlungerSilhouette::path(frame));
    if (showsFace()) FaceView{state_, Qt::white}.paint(painter, frame, environment);
}

}  // namespace vantry
