#pragma once

#include <QGraphicsEffect>
#include <QWidget>

#include <functional>
#include <string>

namespace vantry {

// A graphics effect that stands for a passing motion (a fade, a move, a
// crossfade): it steps aside, drawing nothing of its own from then on, when
// a lasting look has to go on a widget above or below it.
class PassingEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

    // Whether its motion is under way; only then does it give way.
    virtual bool isPassing() const = 0;
    // Stops drawing at once; the owner takes it off later.
    virtual void giveWay() { setEnabled(false); }
};

// The one way a view puts a graphics effect on a widget. Qt cannot draw an
// effect inside another (the inner one paints nothing until something else
// repaints it, and "Painter not active" fills the log), so no widget carries
// an effect while one of its ancestors or descendants does. A passing motion
// in the way gives way to a lasting look; anything else in the way refuses the
// new effect: it is logged (and reported to the hook that tests set) and the
// effect stays off, owned by `widget`, so a caller's pointer to it stays good.
// Only enabled effects count. Main thread only.
class GraphicsEffects {
public:
    // Puts `effect` on `widget` (replacing the widget's own) when nothing
    // above or below is in the way; true when it did.
    static bool attach(QWidget* widget, QGraphicsEffect* effect);

    // Turns the widget's own effect on or off; turning it on is checked as
    // `attach` is (an effect that comes on is as good as a new one).
    static bool setEnabled(QWidget* widget, bool enabled);

    // Puts a passing motion on `widget` only where nothing at all is in the
    // way (the widget's own effect included): a motion never moves a lasting
    // look aside, and leaving one out is no fault.
    static bool attachPassing(QWidget* widget, PassingEffect* effect);

    // The widget's own effect of this type, on or left off: a handle that
    // stays good when the effect was refused.
    template <class Effect>
    static Effect* owned(const QWidget* widget) {
        if (auto* attached = qobject_cast<Effect*>(widget->graphicsEffect())) return attached;
        return widget->template findChild<Effect*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // A widget drawn at `opacity` through an opacity effect of its own, made
    // on first use; at 1 the effect is taken off. Under an ancestor drawn
    // fully clear it is kept and goes on with a later change. `opacity`
    // reads it back.
    static void setOpacity(QWidget* widget, double opacity);
    static double opacity(const QWidget* widget);

    // The nearest widget above `widget`, or the first below it, that carries
    // an enabled effect; null when there is none.
    static QWidget* carrierAbove(const QWidget* widget);
    static QWidget* carrierBelow(const QWidget* widget);

    // Takes the widget's effect off (deleting it), now.
    static void remove(QWidget* widget);
    // Takes `effect` off `widget` once the event being handled has returned,
    // if it is still the widget's effect then and `still` (when given) holds:
    // for the end of a motion, whose signals are still running when it ends.
    static void removeLater(QWidget* widget, QGraphicsEffect* effect, std::function<bool()> still = {});

    // Told of every refusal (tests fail on it); none by default.
    using RefusalHook = std::function<void(const std::string& message)>;
    static void setRefusalHook(RefusalHook hook);
};

}  // namespace vantry
