/*
 * Finds a window's undo stack by object name among its direct children and makes it on a miss, so
 * the window itself is the registry and owns both the stack and its activation filter.
 */
#include "ui/views/WindowUndo.h"

#include <QEvent>
#include <QUndoGroup>
#include <QUndoStack>
#include <QWidget>

namespace vantry {

namespace {

constexpr const char* kStackName = "vantry-window-undo";

// Makes the window's stack the group's active one whenever the window is.
class ActivationFollower : public QObject {
public:
    ActivationFollower(QUndoStack* stack, QWidget* window) : QObject(window), stack_(stack) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) stack_->setActive(true);
        return false;
    }

private:
    QUndoStack* stack_;
};

}  // namespace

// Never deleted, so stacks destroyed late still find their group.
QUndoGroup& WindowUndo::group() {
    static QUndoGroup* group = new QUndoGroup;
    return *group;
}

QUndoStack* WindowUndo::stack(QWidget* widget) {
    if (!widget) return nullptr;
    QWidget* window = widget->window();
    if (auto* found = window->findChild<QUndoStack*>(QString::fromLatin1(kStackName), Qt::FindDirectChildrenOnly)) {
        return found;
    }
    auto* stack = new QUndoStack(window);
    stack->setObjectName(QString::fromLatin1(kStackName));
    // Zero means unlimited; QUndoStack accepts a limit only while empty.
    stack->setUndoLimit(0);
    group().addStack(stack);
    new ActivationFollower(stack, window);
    // An already active window sends no new WindowActivate now, so the follower alone would miss
    // it.
    if (!group().activeStack() || window->isActiveWindow()) stack->setActive(true);
    return stack;
}

}  // namespace vantry
