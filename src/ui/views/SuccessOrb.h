#pragma once

#include <QWidget>

namespace vantry {

class Breathe;
class Glow;
class RisingBubbles;
class SuccessOrbFace;

// A finished clean-up's green disc: the success gradient in a circle of
// `diameter` with its green shadow and a white checkmark (0.36 × diameter),
// breathing to 1.06 every 4.5 s; behind it a soft "green-accent" halo (0.40
// at 1.41 × diameter, blurred 0.18 × diameter, when `big`; else 0.32 at
// 1.18, blurred 0.14) that glows on the same pace; and, with `bubbles`,
// rising bubbles (six when big, else three) behind both. The orb's frame is
// 1.36 × diameter square; the widget is as large as the glowing halo reaches
// around that centre, since nothing is drawn outside a widget. Hidden from
// assistive technology: the view around it speaks the result.
class SuccessOrb : public QWidget {
    Q_OBJECT
public:
    SuccessOrb(double diameter, bool big, bool bubbles, QWidget* parent = nullptr);

    double diameter() const { return diameter_; }
    bool isBig() const { return big_; }
    double frameSide() const { return diameter_ * 1.36; }
    double haloDiameter() const { return diameter_ * (big_ ? 1.41 : 1.18); }
    double haloBlur() const { return diameter_ * (big_ ? 0.18 : 0.14); }
    double haloOpacity() const { return big_ ? 0.40 : 0.32; }
    double checkmarkSize() const { return diameter_ * 0.36; }
    // The bubbles' scale: diameter / 88.
    double bubbleScale() const { return diameter_ / 88; }
    RisingBubbles* bubbles() const { return bubbles_; }
    const Glow& glow() const;
    const Breathe& breathe() const;

    static constexpr double kPeriod = 4.5;
    static constexpr double kBreatheTo = 1.06;

private:
    double diameter_;
    bool big_;
    RisingBubbles* bubbles_ = nullptr;
    SuccessOrbFace* face_;
};

}  // namespace vantry
