/*
 * A zero-sized child widget whose own show and reparent events tell it when to rewrite the chrome
 * of the window around it.
 */
#include "ui/views/WindowGroundReader.h"

#include "ui/views/WindowChrome.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace vantry {

WindowGroundReader::WindowGroundReader(QWidget* view) : QWidget(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    // A child added to a visible parent stays hidden until shown, and apply() waits for that Show.
    if (view && view->isVisible()) show();
}

void WindowGroundReader::apply() {
    QWidget* target = window();
    // With the window as context, the call is dropped if the window dies first.
    QTimer::singleShot(0, target, [target] {
        WindowChrome chrome = WindowChrome::read(target);
        chrome.titlebarTransparent = true;
        chrome.fullSizeContent = true;
        WindowChrome::write(target, chrome);
    });
}

bool WindowGroundReader::event(QEvent* event) {
    if (event->type() == QEvent::Show || (event->type() == QEvent::ParentChange && isVisible())) apply();
    return QWidget::event(event);
}

}  // namespace vantry
