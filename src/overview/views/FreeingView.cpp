/*
 * Draws a running free-up as a ring that fills, reading a FreeingState by reference, so that state
 * has to outlive the view. One progressChanged signal drives both the arc and the status text: the
 * ring hands the new target to its MotionScope, whose eased values repaint the arc, and the text
 * is replaced in the same step. The glow breathes on its own, repainted by its effect's signal.
 * The spoken percentage comes from the state and the arc from the eased value, so the two can
 * differ briefly.
 */
#include "overview/views/FreeingView.h"

#include "monitoring/services/FreeingState.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/VantryMascot.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

constexpr int kRingFrame = 160;
constexpr double kRingDiameter = 136;
constexpr double kLineWidth = 9;

// The soft amber light behind the ring; its breathing is the kit's glow,
// painted here (the swell past the frame is cut at the holder's edge).
class RingGlow final : public QWidget {
public:
    explicit RingGlow(QWidget* parent) : QWidget(parent), glow_(new Glow(this, 2.4, LoopEffect::Target::ownerPaints)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(glow_, &LoopEffect::lookChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const EffectLook look = glow_->look();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(look.opacity);
        QColor light = qcolor(tokens::amberLight, KitEnvironment::of(this));
        const QPointF centre = QRectF(rect()).center();
        // Scaling works about the painter's origin, so the centre is moved there and back again;
        // without the two moves the glow would slide off centre as it swells.
        painter.translate(centre);
        painter.scale(look.scale, look.scale);
        painter.translate(-centre);
        // A circle of 160 at 0.4 blurred by 18, drawn as its falloff.
        QRadialGradient glow(centre, kRingFrame / 2.0 + 18);
        QColor inner = light;
        inner.setAlphaF(0.4);
        QColor edge = light;
        edge.setAlphaF(0);
        glow.setColorAt(0, inner);
        // The radius is 80 + 18 = 98 and full strength lasts to 62 / 98, about 0.63 of it; the
        // light then fades out over the last 36 points.
        glow.setColorAt((kRingFrame / 2.0 - 18) / (kRingFrame / 2.0 + 18), inner);
        glow.setColorAt(1, edge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, kRingFrame / 2.0 + 18, kRingFrame / 2.0 + 18);
    }

private:
    Glow* glow_;
};

// The track and the amber arc. The controller writes the progress 30 times
// a second; each write is eased in linearly over 0.1 s so the arc glides
// (at once under Reduce Motion).
class Ring final : public QWidget {
public:
    // The sweep starts at the state's current progress, so a view made in the middle of a run
    // shows its arc there instead of sweeping up from zero.
    Ring(FreeingState& state, QWidget* parent)
        : QWidget(parent), state_(state), sweep_(new MotionScope(AnimationSpec::linear(0.1), state.progress(), this)) {
        setObjectName(QStringLiteral("freeingRing"));
        setFixedSize(kRingFrame, kRingFrame);
        connect(sweep_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void follow() { sweep_->change(state_.progress(), KitEnvironment::of(this).reduceMotion); }
    double drawn() const { return sweep_->value(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QRectF circle((kRingFrame - kRingDiameter) / 2, (kRingFrame - kRingDiameter) / 2, kRingDiameter,
                            kRingDiameter);
        QPen track(qcolor(tokens::surfaceFill, environment), kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(track);
        painter.drawEllipse(circle);
        // This is the eased value, not the state's: at 0.25 the span below is −1440 sixteenths, a
        // quarter turn clockwise from twelve o'clock.
        const double progress = drawn();
        if (progress <= 0) return;
        QPen arc(qcolor(tokens::amber, environment), kLineWidth, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts sixteenths of a degree anticlockwise from three o'clock.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(progress * 360 * 16)));
    }

private:
    FreeingState& state_;
    MotionScope* sweep_;
};

}  // namespace

FreeingView::FreeingView(FreeingState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("freeingView"));
    AccessibleControl::installFactory();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 34, 24, 30);
    column->setSpacing(0);

    // The holder is 196 square: the ring's frame of 160 plus 18 on each side for the glow, whose
    // unscaled radius of 98 just fits. Siblings stack in the order they are made, so the glow lies
    // under the ring and the mascot on top.
    auto* holder = new QWidget(this);
    holder->setFixedSize(kRingFrame + 2 * 18, kRingFrame + 2 * 18);
    auto* glow = new RingGlow(holder);
    glow->setGeometry(holder->rect());
    auto* ring = new Ring(state, holder);
    ring->move(18, 18);
    ring_ = ring;
    auto* mascot = new VantryMascot(MenuState::plunging, 62, Color(tokens::teal), true, true, holder);
    mascot->move((holder->width() - mascot->width()) / 2, (holder->height() - mascot->height()) / 2);
    // The glow's blur reaches past the ring's frame; the layout keeps the 160.
    column->addWidget(holder, 0, Qt::AlignHCenter);
    // The holder already leaves 18 under the ring's frame, so 2 more make a gap of 20 between
    // frame and headline.
    column->addSpacing(20 - 18);
    auto* headline = new KitText(tr("Plunging\u2026"), styleFont(TextStyle::title3, FontWeight::bold), tokens::inkLabel, this);
    headline->setObjectName(QStringLiteral("freeingHeadline"));
    column->addWidget(headline, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    status_ = new KitText(state.sub(), styleFont(TextStyle::callout), tokens::inkMuted, this);
    status_->setObjectName(QStringLiteral("freeingStatus"));
    column->addWidget(status_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // One signal carries both the progress and the status line.
    connect(&state, &FreeingState::progressChanged, this, [this, ring] {
        ring->follow();
        status_->setText(state_.sub());
    });
}

double FreeingView::progress() const { return state_.progress(); }

// The cast holds because the constructor stores a Ring in ring_ and nothing else sets it; the
// header names a plain QWidget since Ring is local to this file.
double FreeingView::arcDegrees() const { return static_cast<const Ring*>(ring_)->drawn() * 360; }

QString FreeingView::statusLine() const { return status_->text(); }

// Truncated, not rounded: 0.996 is read as 99 percent, and 100 is not read before the progress
// reaches 1.
QString FreeingView::accessibleLabel() const {
    return tr("Plunging, %1 percent").arg(static_cast<long long>(std::trunc(progress() * 100)));
}

}  // namespace vantry
