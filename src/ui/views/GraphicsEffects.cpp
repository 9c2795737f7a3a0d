/*
 * Guards the rule that enabled effects do not nest, by searching the widget tree before one comes
 * on. Lasting effects go through clearFor, which moves passing motions aside or refuses; passing
 * ones need a clear path from the start. A refused or waiting effect stays a child of its widget,
 * where `owned` finds it again, so setOpacity can try once more at its next call.
 */
#include "ui/views/GraphicsEffects.h"

#include "platform/Log.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace vantry {

namespace {

GraphicsEffects::RefusalHook& refusalHook() {
    static GraphicsEffects::RefusalHook hook;
    return hook;
}

bool carries(const QWidget* widget) {
    const QGraphicsEffect* effect = widget->graphicsEffect();
    return effect && effect->isEnabled();
}

// The carriers inside `widget`'s own window, outermost first.
void collectBelow(const QWidget* widget, std::vector<QWidget*>& found, bool firstOnly) {
    // A child that is a window draws on its own surface, so the search does not enter it.
    for (QObject* child : widget->children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (!inner || inner->isWindow()) continue;
        if (carries(inner)) {
            found.push_back(inner);
            if (firstOnly) return;
            continue;  // anything deeper is already nested in this one
        }
        collectBelow(inner, found, firstOnly);
        if (firstOnly && !found.empty()) return;
    }
}

std::string describe(const QWidget* widget) {
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) text += " \"" + widget->objectName().toStdString() + "\"";
    return text;
}

bool passingNow(const QWidget* carrier) {
    const auto* passing = qobject_cast<const PassingEffect*>(carrier->graphicsEffect());
    return passing && passing->isPassing();
}

}  // namespace

QWidget* GraphicsEffects::carrierAbove(const QWidget* widget) {
    for (QWidget* above = widget->isWindow() ? nullptr : widget->parentWidget(); above;
         above = above->isWindow() ? nullptr : above->parentWidget()) {
        if (carries(above)) return above;
    }
    return nullptr;
}

QWidget* GraphicsEffects::carrierBelow(const QWidget* widget) {
    std::vector<QWidget*> found;
    collectBelow(widget, found, true);
    return found.empty() ? nullptr : found.front();
}

namespace {

// Whether a lasting effect may come on `widget`: what is in the way above or
// below gives way when it is a passing motion, else the effect is refused.
bool clearFor(QWidget* widget) {
    std::vector<QWidget*> inTheWay;
    collectBelow(widget, inTheWay, false);
    if (QWidget* above = GraphicsEffects::carrierAbove(widget)) inTheWay.push_back(above);
    // Everything in the way is checked before anything is moved. Were giveWay called in this loop,
    // a lasting effect found later would refuse the new one after motions had already been stopped
    // for nothing.
    for (QWidget* carrier : inTheWay) {
        if (passingNow(carrier)) continue;
        const std::string message = "A graphics effect on " + describe(widget) + " is left off: " +
                                    describe(carrier) + " carries one, and Qt cannot draw one inside another.";
        Log("ui").error("{}", message);
        if (refusalHook()) refusalHook()(message);
        return false;
    }
    // The cast relies on the loop above, which let only carriers of a PassingEffect through.
    for (QWidget* carrier : inTheWay) static_cast<PassingEffect*>(carrier->graphicsEffect())->giveWay();
    return true;
}

}  // namespace

bool GraphicsEffects::attach(QWidget* widget, QGraphicsEffect* effect) {
    // Ownership is settled before the check, so that a refused effect is still deleted with the
    // widget and can be found by `owned`.
    if (!effect->parent()) effect->setParent(widget);
    if (widget->graphicsEffect() == effect) return true;
    if (!clearFor(widget)) return false;
    // Qt deletes the widget's previous effect here, so pointers to that one end with this call.
    widget->setGraphicsEffect(effect);
    return true;
}

bool GraphicsEffects::setEnabled(QWidget* widget, bool enabled) {
    QGraphicsEffect* effect = widget->graphicsEffect();
    if (!effect) return false;
    // Only the step from off to on is checked. Turning an effect off cannot cause nesting, and one
    // already on was counted by the other checks.
    if (enabled && !effect->isEnabled() && !clearFor(widget)) return false;
    effect->setEnabled(enabled);
    return true;
}

bool GraphicsEffects::attachPassing(QWidget* widget, PassingEffect* effect) {
    if (!effect->parent()) effect->setParent(widget);
    // The same effect offered again reports whether it still draws: false once it has given way.
    if (widget->graphicsEffect() == effect) return effect->isEnabled();
    if (carries(widget) || carrierAbove(widget) || carrierBelow(widget)) return false;
    widget->setGraphicsEffect(effect);
    return true;
}

void GraphicsEffects::setOpacity(QWidget* widget, double opacity) {
    auto* effect = owned<QGraphicsOpacityEffect>(widget);
    // At full opacity the effect goes altogether, so the widget no longer blocks effects above or
    // below it. One that was kept but not attached is deleted directly, since setGraphicsEffect
    // would not reach it.
    if (opacity >= 1) {
        if (!effect) return;
        if (widget->graphicsEffect() == effect) {
            remove(widget);
        } else {
            delete effect;
        }
        return;
    }
    if (!effect) effect = new QGraphicsOpacityEffect(widget);
    // The value is stored before any attaching, so `opacity` reads back 0.4 after
    // setOpacity(widget, 0.4) even while the effect waits or is refused.
    effect->setOpacity(opacity);
    if (widget->graphicsEffect() == effect) return;
    // Under an ancestor drawn fully clear nothing of it shows: it waits,
    // kept, and goes on with a later change once that ancestor is back.
    if (QWidget* above = carrierAbove(widget)) {
        const auto* clear = qobject_cast<const QGraphicsOpacityEffect*>(above->graphicsEffect());
        if (clear && clear->opacity() <= 0) return;
    }
    attach(widget, effect);
}

double GraphicsEffects::opacity(const QWidget* widget) {
    const auto* effect = owned<QGraphicsOpacityEffect>(widget);
    return effect ? effect->opacity() : 1.0;
}

void GraphicsEffects::remove(QWidget* widget) {
    widget->setGraphicsEffect(nullptr);
}

void GraphicsEffects::removeLater(QWidget* widget, QGraphicsEffect* effect, std::function<bool()> still) {
    // With `widget` as context, Qt drops the queued call if the widget is destroyed first, so the
    // raw pointer is used only while it lives. The QPointer turns null if the effect is deleted
    // meanwhile, and the comparison spares an effect that has since replaced it.
    QMetaObject::invokeMethod(
        widget,
        [widget, effect = QPointer<QGraphicsEffect>(effect), still = std::move(still)] {
            if (effect && widget->graphicsEffect() == effect && (!still || still())) widget->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
}

void GraphicsEffects::setRefusalHook(RefusalHook hook) {
    refusalHook() = std::move(hook);
}

}  // namespace vantry
