#include "ui/views/WindowVisibilityWatcher.h"

#include <QEvent>
#include <QWidget>

namespace vantry {

WindowVisibilityWatcher::WindowVisibilityWatcher(QWidget* widget)
    : QObject(widget), widget_(widget), type_(widget->metaObject()) {
    widget_->installEventFilter(this);
    watchWindow();
    visible_ = widget_->isVisible() && !(widget_->window()->windowState() & Qt::WindowMinimized);
}

void WindowVisibilityWatcher::watchWindow() {
    QWidget* window = widget_->window();
    if (window == window_) return;
    if (window_ && window_ != widget_) window_->removeEventFilter(this);
    window_ = window;
    if (window_ != widget_) window_->installEventFilter(this);
}

bool WindowVisibilityWatcher::eventFilter(QObject* watched, QEvent* event) {
    // A window hides in its destructor, when its own class's part (often the
    // owner of this watcher) is already gone: nothing is reported then.
    if (!widget_->metaObject()->inherits(type_)) return false;
    switch (event->type()) {
        case QEvent::ParentChange:
            if (watched == widget_) watchWindow();
            evaluate();
            break;
        case QEvent::Show:
            // An ancestor may have moved into another window since the last
            // parent change (that change reaches only the ancestor).
            if (watched == widget_) watchWindow();
            evaluate();
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange: evaluate(); break;
        default: break;
    }
    return false;
}

void WindowVisibilityWatcher::evaluate() {
    const bool visible = widget_->isVisible() && window_ && !(window_->windowState() & Qt::WindowMinimized);
    if (visible == visible_) return;
    visible_ = visible;
    emit visibilityChanged(visible_);
}

}  // namespace vantry
