/*
 * Turns a widget into a button by filtering its events instead of subclassing it. The constructor
 * hooks the filter onto the content, and a left press arms it, so that a release inside the
 * rectangle, or Space at once, reaches the stored callback through trigger().
 */
#include "ui/views/TapAction.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace vantry {

TapAction* TapAction::attach(QWidget* content, std::function<void()> action) {
    if (!action) return nullptr;
    return new TapAction(content, std::move(action));
}

TapAction::TapAction(QWidget* content, std::function<void()> action)
    : QObject(content), content_(content), action_(std::move(action)) {
    content_->installEventFilter(this);
    content_->setCursor(Qt::PointingHandCursor);
    content_->setFocusPolicy(Qt::TabFocus);
}

TapAction* TapAction::of(const QWidget* content) {
    // Direct children only, so a button nested deeper in the content is not mistaken for its own.
    return content ? content->findChild<TapAction*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TapAction::trigger() {
    const std::function<void()> run = action_;  // the action may end the content, and this with it
    run();
}

bool TapAction::eventFilter(QObject* watched, QEvent* event) {
    if (watched != content_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                pressedInside_ = true;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !pressedInside_) break;
            // Disarmed before trigger(), since the action may delete this object; nothing after
            // that call touches a member.
            pressedInside_ = false;
            // Qt sends the release to the pressed widget even when the pointer has left: in a
            // 100x40 content, (120, 10) runs nothing.
            if (content_->rect().contains(mouse->position().toPoint())) trigger();
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
                trigger();
                return true;
            }
            break;
        default: break;
    }
    return false;
}

}  // namespace vantry
