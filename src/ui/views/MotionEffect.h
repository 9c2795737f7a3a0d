#pragma once

#include "ui/AnimationSpec.h"

#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace vantry {

class KitAnimation;
class MotionLayer;

// The look the motion modifiers give a whole widget (its children included):
// opacity, an offset, a uniform scale about an anchor, and a fading picture
// of how it looked before a change (the crossfade). It belongs to the widget,
// and so do its animations; the look is drawn by a graphics effect that goes
// on only while the look is away from rest and comes off after the motion
// has ended (never from inside the animation's own signals). Where another
// effect is in the way (GraphicsEffects) the look is kept but not drawn: the
// caller's state still changes, only the movement is left out.
// Main thread only.
class MotionEffect : public QObject {
    Q_OBJECT
public:
    struct Look {
        double opacity = 1;
        QPointF offset;
        double scale = 1;
        friend bool operator==(const Look&, const Look&) = default;
    };

    // The widget's motion, made on first use.
    static MotionEffect* on(QWidget* widget);
    // The widget's motion if it has one.
    static MotionEffect* find(const QWidget* widget);

    const Look& look() const { return look_; }
    void setLook(const Look& look);

    // The scale's fixed point, as fractions of the widget's size.
    void setAnchor(QPointF anchor);
    QPointF anchor() const { return anchor_; }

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

    // Whether the look is being drawn now: false at rest, and while another
    // effect is in the way.
    bool isDrawn() const;

private:
    friend class MotionLayer;

    explicit MotionEffect(QWidget* widget);
    bool atRest() const;
    bool isPassing() const;
    // Puts the drawing effect on when the look leaves rest and takes it off
    // (later) when the look is back at rest.
    void sync();
    void repaint();
    QRectF transformed(const QRectF& rect) const;

    QWidget* widget_;
    Look look_;
    QPointF anchor_{0.5, 0.5};
    Look from_;
    Look to_;
    std::function<void()> done_;
    KitAnimation* lookRunner_;
    KitAnimation* fadeRunner_;
    QPixmap before_;
    double beforeOpacity_ = 0;
    QPointer<MotionLayer> layer_;
    // Left undrawn until the next rest: something was in the way.
    bool leftOut_ = false;
};

}  // namespace vantry
