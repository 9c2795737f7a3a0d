#include "ui/views/KeyboardFocus.h"

#include "ui/views/FocusPanes.h"
#include "ui/views/FocusRing.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>

namespace vantry::KeyboardFocus {

namespace {

// Whether the last press was a key's (a menu shown now was opened by it).
bool keyLast = false;

bool isModifier(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock: return true;
        default: return false;
    }
}

// A popup of the app's own: the focus on its first stop, unless it placed it.
void focusInside(QWidget* popup) {
    if (popup->focusWidget() && popup->isAncestorOf(popup->focusWidget())) return;
    for (QWidget* at = popup->nextInFocusChain(); at && at != popup; at = at->nextInFocusChain()) {
        if (popup->isAncestorOf(at) && (at->focusPolicy() & Qt::TabFocus) && at->isEnabled() && at->isVisibleTo(popup)) {
            at->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

// As Down would in the menu: its first item that can be chosen, a submenu
// left closed until asked for.
void firstItemUnderFocus(QMenu* menu) {
    if (menu->activeAction()) return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
}

// The item under the focus said again once its menu has become the focus
// object, which Qt says after the item (a screen reader would stay on the
// bare menu).
void followMenuFocus() {
    static bool following = false;
    if (following || !qApp) return;
    following = true;
    QObject::connect(qApp, &QGuiApplication::focusObjectChanged, qApp, [](QObject* object) {
        auto* menu = qobject_cast<QMenu*>(object);
        if (!menu || !keyLast || !menu->activeAction() || !QAccessible::isActive()) return;
        QAccessibleEvent focus(menu, QAccessible::Focus);
        focus.setChild(static_cast<int>(menu->actions().indexOf(menu->activeAction())));
        QAccessible::updateAccessibility(&focus);
    });
}

void observe(QObject* watched, QEvent* event);

// Hands every event of the application to `observe`.
class Follower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        observe(watched, event);
        return false;
    }
};

void observe(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (!isModifier(static_cast<QKeyEvent*>(event)->key())) {
                keyLast = true;
                setFocusVisible(true);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            keyLast = false;
            setFocusVisible(false);
            break;
        case QEvent::FocusIn: {
            if (!watched->isWidgetType()) break;
            auto* widget = static_cast<QWidget*>(watched);
            if (widget != QApplication::focusWidget()) break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
                FocusRing::setShowing(true);
            FocusPanes::remember(widget);
            // Where the keyboard takes the focus, the focus is seen.
            const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                               reason == Qt::ShortcutFocusReason || (reason == Qt::OtherFocusReason && keyLast);
            if (byKey) FocusPanes::reveal(widget);
            // Qt says nothing when the focus comes back from a popup to the
            // widget that had it: a screen reader would stay in the closed menu.
            if (reason == Qt::PopupFocusReason && QAccessible::isActive()) {
                QAccessibleEvent focus(widget, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
            FocusRing::refreshFocus();
            break;
        }
        case QEvent::FocusOut: FocusRing::refreshFocus(); break;
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && keyLast) {
                // Once the menu has laid out its items.
                QMetaObject::invokeMethod(
                    menu, [menu = QPointer<QMenu>(menu)] { if (menu) firstItemUnderFocus(menu); }, Qt::QueuedConnection);
            } else if (watched->isWidgetType() && keyLast) {
                auto* popup = static_cast<QWidget*>(watched);
                if (popup->isWindow() && popup->windowType() == Qt::Popup) {
                    QMetaObject::invokeMethod(
                        popup, [popup = QPointer<QWidget>(popup)] { if (popup) focusInside(popup); }, Qt::QueuedConnection);
                }
            }
            FocusRing::followChange(watched);
            break;
        case QEvent::Polish:
            // A scroll area is a filler: what it holds takes the focus, and
            // Qt's own stop for the area would be one nobody sees or hears.
            if (auto* area = qobject_cast<QScrollArea*>(watched)) area->setFocusPolicy(Qt::NoFocus);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange: FocusRing::followChange(watched); break;
        default: break;
    }
}

}  // namespace

void follow() {
    static bool following = false;
    if (following || !qApp) return;
    following = true;
    qApp->installEventFilter(new Follower(qApp));
    followMenuFocus();
}

bool focusVisible() { return FocusRing::showing(); }

void setFocusVisible(bool visible) { FocusRing::setShowing(visible); }

}  // namespace vantry::KeyboardFocus
