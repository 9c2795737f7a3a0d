/*
 * Stacks a pulsing halo, a breathing disc with a checkmark and, if asked for, rising bubbles into
 * one fixed-size decoration hidden from assistive technology. SuccessOrb works out the size and
 * owns the layers; SuccessOrbFace paints the halo and disc in a single pass. The Glow and Breathe
 * effects only supply the current look and signal its changes, and each signal repaints the face.
 */
#include "ui/views/SuccessOrb.h"

#include "ui/DesignTokens.h"
#include "ui/LoopEffectLook.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitGradient.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/RisingBubbles.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// How far the halo reaches from the centre at its largest glow.
double haloReach(double haloDiameter, double haloBlur) {
    const double largest = LoopEffectLook::glow(SuccessOrb::kPeriod).look(true).scale;
    // The same sum as the outer radius in paintEvent(), taken at the largest scale: a halo 100
    // wide at scale 1.1 with blur 12 reaches 55 + 12 = 67.
    return haloDiameter * largest / 2 + haloBlur;
}

}  // namespace

// The halo, disc and checkmark: a layer over the bubbles, so they rise from
// behind the orb.
class SuccessOrbFace : public QWidget {
public:
    explicit SuccessOrbFace(SuccessOrb* orb)
        : QWidget(orb),
          orb_(orb),
          glow_(new Glow(this, SuccessOrb::kPeriod, LoopEffect::Target::ownerPaints)),
          breathe_(new Breathe(this, SuccessOrb::kPeriod, SuccessOrb::kBreatheTo, LoopEffect::Target::ownerPaints)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(glow_, &LoopEffect::lookChanged, this, qOverload<>(&QWidget::update));
        connect(breathe_, &LoopEffect::lookChanged, this, qOverload<>(&QWidget::update));
    }

    Glow* glow() const { return glow_; }
    Breathe* breathe() const { return breathe_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();

        // The halo: a disc blurred at its edge, as a radial fade.
        const EffectLook glow = glow_->look();
        const double radius = orb_->haloDiameter() * glow.scale / 2;
        const double blur = orb_->haloBlur();
        const QColor halo = toQColor(environment.color(tokens::greenAccent.at(orb_->haloOpacity() * glow.opacity)));
        QColor clear = halo;
        // The end colour keeps the halo's own hue and drops only its alpha, so the edge fades
        // without shifting towards another colour.
        clear.setAlphaF(0);
        QRadialGradient fade(centre, radius + blur);
        fade.setColorAt(0, halo);
        // The halo stays solid up to radius - blur and is clear at radius + blur: radius 40 and
        // blur 10 give a stop at 30 / 50 = 0.6. When the blur exceeds the radius, the stop is held
        // at 0, as gradient stops must lie between 0 and 1.
        fade.setColorAt(std::max(radius - blur, 0.0) / (radius + blur), halo);
        fade.setColorAt(1, clear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fade);
        painter.drawEllipse(centre, radius + blur, radius + blur);

        // The disc and its checkmark, breathing about the centre.
        const double diameter = orb_->diameter();
        const double scale = breathe_->look().scale;
        // Scaling works about the origin, so the centre is moved there and back. The shadow, disc
        // and checkmark drawn after this breathe together, while the halo above keeps its own
        // scale.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        const QRectF disc(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
        ShadowPainter::paint(painter, disc, diameter / 2, Shadow::of(tokens::successShadow, environment));
        painter.setBrush(qgradient(tokens::successFill, disc, environment));
        painter.drawEllipse(disc);
        const double mark = orb_->checkmarkSize();
        SymbolImage::paint(painter, QRectF(centre.x() - mark / 2, centre.y() - mark / 2, mark, mark), "checkmark",
                           toQColor(environment.color(tokens::white)));
    }

private:
    SuccessOrb* orb_;
    Glow* glow_;
    Breathe* breathe_;
};

SuccessOrb::SuccessOrb(double diameter, bool big, bool bubbles, QWidget* parent)
    : QWidget(parent), diameter_(diameter), big_(big) {
    hideFromAccessibility(this);
    const double reach =
        std::max({frameSide() / 2, haloReach(haloDiameter(), haloBlur()), RisingBubbles::kSide * bubbleScale() / 2});
    const int side = static_cast<int>(std::ceil(2 * reach));
    setFixedSize(side, side);
    if (bubbles) {
        bubbles_ = new RisingBubbles(big ? 6 : 3, bubbleScale(), this);
        bubbles_->move((side - bubbles_->width()) / 2, (side - bubbles_->height()) / 2);
    }
    // Created after the bubbles because later siblings stack on top in Qt; made earlier, the face
    // would lie behind them.
    face_ = new SuccessOrbFace(this);
    face_->setGeometry(rect());
}

const Glow& SuccessOrb::glow() const {
    // The constructor makes the face whether or not there are bubbles, so the pointer is set for
    // every orb.
    return *face_->glow();
}

const Breathe& SuccessOrb::breathe() const {
    return *face_->breathe();
}

}  // namespace vantry
