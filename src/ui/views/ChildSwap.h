#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

class QLayout;

namespace vantry {

// How a view replaces or drops a child without deleting what the event it
// is handling still uses. A click in a body, or the enter and leave events
// Qt sends when a widget under the pointer goes, may lead to the child's
// own replacement: the new child goes in first, the old one leaves its
// layout and its parent at once (so nothing finds it any more) hidden, and
// is deleted only once control is back in the event loop.
class ChildSwap {
public:
    // Puts `next` where `current` is (its scroll area, its layout slot, or
    // its geometry when no layout holds it), shown as `current` was, then
    // retires `current`. Returns `next`; nothing happens when they are the same.
    // (A view's own pointer goes through the overload below, which names the
    // new child first.)
    static QWidget* replace(QWidget*&& current, QWidget* next);

    // The same for a view's own pointer to the child: `slot` names the new
    // child before the old one is touched, so a handler that runs meanwhile
    // never reaches the old one through it.
    template <class T, class U>
    static T* replace(T*& slot, U* next) {
        T* old = std::exchange(slot, next);
        replace(static_cast<QWidget*>(old), static_cast<QWidget*>(next));
        return slot;
    }

    template <class T, class U>
    static T* replace(QPointer<T>& slot, U* next) {
        QWidget* old = slot.data();
        slot = next;
        replace(std::move(old), static_cast<QWidget*>(next));
        return slot.data();
    }

    // Takes a child out of its layout (or scroll area) and parent, hidden,
    // and deletes it later, or with its former parent if that goes first.
    // Null and a child already retired are left alone.
    static void retire(QWidget*&& child);

    // Clears `slot` first, then retires what it named.
    template <class T>
    static void retire(T*& slot) {
        retire(static_cast<QWidget*>(std::exchange(slot, nullptr)));
    }

    template <class T>
    static void retire(QPointer<T>& slot) {
        QWidget* old = slot.data();
        slot.clear();
        retire(std::move(old));
    }

    // Empties a layout: every widget in it (nested layouts included) is
    // retired, every item and nested layout deleted.
    static void clear(QLayout* layout);

    // Whether the widget was retired and waits for its deletion.
    static bool isRetired(const QWidget* widget);
};

}  // namespace vantry
