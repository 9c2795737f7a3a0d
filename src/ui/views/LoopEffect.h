#pragma once

#include "ui/LoopEffectLook.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QTimer>

#include <vector>

class QPainter;
class QWidget;

namespace vantry {

class KitAnimation;
class WindowVisibilityWatcher;

// Content that looks alive: it swings between the two looks of its effect,
// one half-cycle each way on an ease-in-out, for as long as it can be seen
// (shown, its window not minimised) and Reduce Motion is off. When it stops
// being seen it settles on its false look in 0.2 s (ease-out); under Reduce
// Motion it stands still in the effect's still look, whatever its state.
//
// The look lies on the whole widget (its children included) through its
// graphics effect, or, with `Target::ownerPaints`, is left for the owner to
// read in its paint event (it repaints on `lookChanged`). On the whole
// widget it sets the widget's whole `MotionEffect` look, so a widget that
// also appears, scales on press or loops another effect wants a holder of
// its own for this one. A decoration that draws itself wants
// `ownerPaints`: it repaints its own rectangle and nothing else.
// `ownerPaintsOnGround` goes further for a small decoration that loops on a
// still ground: the owner calls `paintGround` first in its paint event, and
// while frames come a frame paints the decoration alone, none of the widgets
// under it. The ground is what its parents up to the window draw in its
// rectangle; the next frame draws it afresh after a paint of one of them
// there, a move in the window or a resize of the window, and the content
// paints as any widget does while it moves, shows, hides or changes
// environment, palette or style, and once its frames stop.
//
// One frame budget for every loop: the animations are stepped by a frame
// timer, never by the 60 Hz animation clock. A loop draws a frame when its
// look has moved by one visible step (a third of full opacity, or half a
// pixel of offset or of the content's edge under its scale), and never more
// than `kFramesPerSecond` a second; a settle runs at the budget. So a pulse
// that moves a few pixels costs a few frames a second, and a still stretch
// of the curve costs none. A frame of even a few pixels costs the app 0.35
// to 0.5 ms of CPU on X (the timer's wake, the paint pass, the flush and its
// round trip), so a fade steps in thirds: in quarters the Network page's
// dot, which pulses for as long as it shows, cost half the page's 0.3 % of
// a core at rest. Main thread only.
class LoopEffect : public QObject {
    Q_OBJECT
public:
    enum class Target { wholeWidget, ownerPaints, ownerPaintsOnGround };
    static constexpr int kFramesPerSecond = 15;
    static constexpr double kOpacityStep = 1.0 / 3;
    static constexpr double kPixelStep = 0.5;

    // How many visible steps one swing of `effect` makes on content of `size`
    // (at least one).
    static int swingSteps(const LoopEffectLook& effect, QSizeF size);
    // Milliseconds from `loopMs` into the loop until its look reaches the
    // next of `steps`, never under one frame of the budget.
    static int untilNextStep(const LoopEffectLook& effect, int steps, int loopMs);

    LoopEffect(QWidget* content, const LoopEffectLook& effect, Target target = Target::wholeWidget);

    const LoopEffectLook& effect() const { return effect_; }
    // The effect's state (`on`; `up` for the bounce): true while looping.
    bool state() const { return state_; }
    bool isLooping() const;
    bool isSettling() const;
    // What the content shows now.
    EffectLook look() const;

    // For `ownerPaintsOnGround`: paints what lies under the content, first in
    // the owner's paint event (nothing while Qt paints it, between frames).
    void paintGround(QPainter& painter);
    // Whether a frame paints the content alone, on the ground it keeps.
    bool keepsGround() const { return !ground_.isNull(); }

    // The visibility report: loops when visible and Reduce Motion is off,
    // stops otherwise. A repeat changes nothing.
    void visibilityChanged(bool visible);

    // The animations (tests step them with `setCurrentTime`); they stand
    // paused between the frames that step them.
    KitAnimation& loopAnimation() { return *loop_; }
    KitAnimation& settleAnimation() { return *settle_; }

signals:
    void lookChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();
    void stop();
    void startFrames();
    void scheduleFrame();
    void frame();
    void refresh();
    bool reduceMotion() const;
    void readEnvironment();
    int frameWait();
    struct GroundPlace {
        const QWidget* host = nullptr;
        QPoint inWindow;
        QSize hostSize;
        friend bool operator==(const GroundPlace&, const GroundPlace&) = default;
    };
    GroundPlace groundPlace() const;
    void keepGround();
    void takeGround();
    void dropGround();

    QWidget* content_;
    LoopEffectLook effect_;
    Target target_;
    bool state_ = false;
    bool reduceMotion_ = false;
    EffectLook settleFrom_;
    KitAnimation* loop_;
    KitAnimation* settle_;
    WindowVisibilityWatcher* watcher_;
    QTimer frames_;
    QElapsedTimer sinceFrame_;
    // The waits of the loop's frames by the millisecond of the cycle they
    // start from (-1: not yet worked out), for `steps_` steps.
    std::vector<int> waits_;
    int steps_ = 0;
    QImage ground_;
    bool groundFresh_ = false;
    bool capturing_ = false;
    GroundPlace groundPlace_;
    std::vector<QPointer<QWidget>> under_;  // watched for their paints while the ground is kept
};

// A slow swell in size: scale 1 to `to`, `period` seconds each way.
class Breathe : public LoopEffect {
public:
    Breathe(QWidget* content, double period, double to, Target target = Target::wholeWidget)
        : LoopEffect(content, LoopEffectLook::breathe(period, to), target) {}
};

// A small vertical bob: 2.5 px below its place to 2.5 px above, 0.65 s each way.
class PlungeBounce : public LoopEffect {
public:
    explicit PlungeBounce(QWidget* content, Target target = Target::wholeWidget)
        : LoopEffect(content, LoopEffectLook::plungeBounce(), target) {}
};

// A beat: opacity `dim` at scale 1 to full opacity at scale `to`, 1.1 s each way.
class LivePulse : public LoopEffect {
public:
    LivePulse(QWidget* content, double dim, double to, Target target = Target::wholeWidget)
        : LoopEffect(content, LoopEffectLook::livePulse(dim, to), target) {}
};

// A slow swell of light: opacity 0.35 at scale 1 to 0.68 at 1.13, `period`
// seconds each way; 0.5 at 1.05 under Reduce Motion.
class Glow : public LoopEffect {
public:
    Glow(QWidget* content, double period, Target target = Target::wholeWidget)
        : LoopEffect(content, LoopEffectLook::glow(period), target) {}
};

}  // namespace vantry
