#include "ui/views/DefaultActionShortcut.h"

#include "ui/views/FocusPanes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QShortcut>

namespace vantry {

DefaultActionShortcut::DefaultActionShortcut(QAbstractButton* button, bool isDefault)
    : QObject(button), button_(button) {
    connect(qApp, &QApplication::focusChanged, this, &DefaultActionShortcut::refresh);
    button->installEventFilter(this);
    setDefault(isDefault);
}

bool DefaultActionShortcut::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) refresh();
    return QObject::eventFilter(watched, event);
}

void DefaultActionShortcut::setDefault(bool isDefault) {
    if (isDefault == isDefault_) return;
    isDefault_ = isDefault;
    refresh();
}

void DefaultActionShortcut::refresh() {
    const QWidget* focus = QApplication::focusWidget();
    // A shortcut that exists takes the key, even from the focused row: so
    // it exists only while the focus is where the button answers.
    const bool answers = isDefault_ && button_ &&
                         (!focus || focus->window() != button_->window() ||
                          FocusPanes::paneOf(focus) == FocusPanes::paneOf(button_));
    if (answers == (returnKey_ != nullptr)) return;
    delete returnKey_;
    delete enterKey_;
    returnKey_ = enterKey_ = nullptr;
    if (!answers) return;

    auto press = [this] {
        if (button_ && button_->isVisible() && button_->isEnabled()) button_->click();
    };
    returnKey_ = new QShortcut(QKeySequence(Qt::Key_Return), button_, press, Qt::WindowShortcut);
    enterKey_ = new QShortcut(QKeySequence(Qt::Key_Enter), button_, press, Qt::WindowShortcut);
}

}  // namespace vantry
