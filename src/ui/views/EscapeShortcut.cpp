#include "ui/views/EscapeShortcut.h"

#include <QApplication>
#include <QWidget>

namespace vantry {

namespace {

constexpr char kMarker[] = "vantryEscape";

int depthOf(const QWidget* widget) {
    int depth = 0;
    for (const QWidget* step = widget; step && !step->isWindow(); step = step->parentWidget()) ++depth;
    return depth;
}

// Whether `shortcut` would run now on its own, by Qt's rules for its context.
bool matches(const QShortcut* shortcut, const QWidget* focus) {
    const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
    if (!owner || !shortcut->isEnabled() || !owner->isVisible() || !owner->isEnabled()) return false;
    switch (shortcut->context()) {
        case Qt::WidgetShortcut: return focus == owner;
        case Qt::WidgetWithChildrenShortcut: return focus && (focus == owner || owner->isAncestorOf(focus));
        case Qt::WindowShortcut:
        case Qt::ApplicationShortcut: return true;
    }
    return false;
}

// Runs the one binding of the tie in `window` that should have the key.
void settle(QWidget* window) {
    if (!window) return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != window) focus = nullptr;
    QShortcut* chosen = nullptr;
    bool chosenHoldsFocus = false;
    int chosenDepth = -1;
    for (QShortcut* candidate : window->findChildren<QShortcut*>()) {
        if (!candidate->property(kMarker).toBool() || !matches(candidate, focus)) continue;
        const auto* owner = static_cast<const QWidget*>(candidate->parent());
        const bool holdsFocus = focus && (owner == focus || owner->isAncestorOf(focus));
        const int depth = depthOf(owner);
        if (!chosen || (holdsFocus && !chosenHoldsFocus) || (holdsFocus == chosenHoldsFocus && depth > chosenDepth)) {
            chosen = candidate;
            chosenHoldsFocus = holdsFocus;
            chosenDepth = depth;
        }
    }
    if (chosen) emit chosen->activated();
}

}  // namespace

QShortcut* EscapeShortcut::make(QWidget* owner, Qt::ShortcutContext context) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), owner);
    shortcut->setContext(context);
    shortcut->setProperty(kMarker, true);
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, owner, [owner] { settle(owner->window()); });
    return shortcut;
}

bool EscapeShortcut::triggerOwn(QWidget* owner) {
    for (QShortcut* own : owner->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!own->property(kMarker).toBool() || !own->isEnabled()) continue;
        emit own->activated();
        return true;
    }
    return false;
}

}  // namespace vantry
