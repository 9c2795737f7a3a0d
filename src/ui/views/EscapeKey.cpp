#include "ui/views/EscapeKey.h"

#include <QKeyEvent>
#include <QWidget>

namespace vantry {

namespace {

bool isPlainEscape(QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

EscapeKey::EscapeKey(QWidget* scope, std::function<void()> onEscape) : QObject(scope), onEscape_(std::move(onEscape)) {
    scope->installEventFilter(this);
}

void EscapeKey::trigger() {
    if (onEscape_) onEscape_();
}

bool EscapeKey::eventFilter(QObject*, QEvent* event) {
    // Claiming the override keeps shortcuts from taking the key; the press
    // then travels up from the focused widget to the scope.
    if (event->type() == QEvent::ShortcutOverride && isPlainEscape(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && isPlainEscape(event)) {
        event->accept();
        trigger();
        return true;
    }
    return false;
}

}  // namespace vantry
