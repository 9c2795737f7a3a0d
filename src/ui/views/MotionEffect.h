#pragma once

#include "ui/AnimationSpec.h"

#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>

#include <functional>
#include <optional>

class QWidget;

namespace vantry {

class KitAnimation;

// The look the motion modifiers give a whole widget (its children included):
// opacity, an offset, a uniform scale about an anchor, and a fading picture
// of how it looked before a change (the crossfade). Drawn as the widget's
// graphics effect, so layouts never see it. Main thread only.
class MotionEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    struct Look {
        double opacity = 1;
        QPointF offset;
        double scale = 1;
        friend bool operator==(const Look&, const Look&) = default;
    };

    // The widget's motion effect, made on first use. A widget that already
    // carries another graphics effect keeps it and gets none (the caller's
    // state still changes; only the movement is left out).
    static MotionEffect* on(QWidget* widget);

    const Look& look() const { return look_; }
    void setLook(const Look& look);

    // The scale's fixed point, as fractions of the widget's size.
    void setAnchor(QPointF anchor);

    // Moves to `target` with the animation, or at once with none; `done`
    // runs when the look is reached (also at once).
    void animateTo(const Look& target, std::optional<AnimationSpec> animation, std::function<void()> done = {});

    // Keeps a picture of the widget as it looks now and fades it out over the
    // new content with the animation (at once with none).
    void crossfade(QWidget* widget, std::optional<AnimationSpec> animation);

    bool isAnimating() const;
    KitAnimation& lookAnimation() { return *lookRunner_; }
    // The crossfade's run, and how much of the old picture still shows (0 once it is gone).
    KitAnimation& crossfadeAnimation() { return *fadeRunner_; }
    double crossfadeOpacity() const { return beforeOpacity_; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    explicit MotionEffect(QObject* parent);
    QRectF transformed(const QRectF& rect) const;

    Look look_;
    QPointF anchor_{0.5, 0.5};
    Look from_;
    Look to_;
    std::function<void()> done_;
    KitAnimation* lookRunner_;
    KitAnimation* fadeRunner_;
    QPixmap before_;
    double beforeOpacity_ = 0;
};

}  // namespace vantry
