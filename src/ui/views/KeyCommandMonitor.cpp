#include "ui/views/KeyCommandMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vantry {

KeyCommandMonitor::KeyCommandMonitor(QWidget* view, Handler handler)
    : QObject(view), view_(view), handler_(std::move(handler)) {
    view_->installEventFilter(this);
    if (view_->isVisible()) install();
}

KeyCommandMonitor::~KeyCommandMonitor() {
    remove();
}

void KeyCommandMonitor::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

std::optional<KeyCommand> KeyCommandMonitor::command(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)) {
        return std::nullopt;
    }
    switch (key) {
        case Qt::Key_Left: return KeyCommand::left;
        case Qt::Key_Right: return KeyCommand::right;
        case Qt::Key_Down: return KeyCommand::down;
        case Qt::Key_Up: return KeyCommand::up;
        case Qt::Key_Space: return KeyCommand::space;
        case Qt::Key_Backspace: return KeyCommand::delete_;
        case Qt::Key_Escape: return KeyCommand::escape;
        default: return std::nullopt;
    }
}

bool KeyCommandMonitor::capsLockEngaged(quint32 nativeModifiers) {
    constexpr quint32 kLockBit = 0x2;  // X11's LockMask, the same bit in the Wayland mask
    return (nativeModifiers & kLockBit) != 0;
}

bool KeyCommandMonitor::focusTakesText() {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

void KeyCommandMonitor::install() {
    remove();
    installedHandler_ = handler_;
    qApp->installEventFilter(this);
    installed_ = true;
}

void KeyCommandMonitor::remove() {
    if (!installed_) return;
    qApp->removeEventFilter(this);
    installedHandler_ = nullptr;
    installed_ = false;
}

bool KeyCommandMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        if (event->type() == QEvent::Show) install();
        if (event->type() == QEvent::Hide) remove();
        return false;
    }
    // A key press reaches its window first and is then handed on to the
    // focused widget; taking it at the window sees each press once.
    if (!installed_ || event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<KeyCommand> found = command(key->key(), key->modifiers());
    if (!found || capsLockEngaged(key->nativeModifiers())) return false;
    if (*found != KeyCommand::escape && focusTakesText()) return false;
    const Handler handler = installedHandler_;
    return handler && handler(*found);
}

}  // namespace vantry
