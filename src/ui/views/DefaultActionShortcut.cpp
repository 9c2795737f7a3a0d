#include "ui/views/DefaultActionShortcut.h"

#include <QAbstractButton>
#include <QShortcut>

namespace vantry {

DefaultActionShortcut::DefaultActionShortcut(QAbstractButton* button, bool isDefault)
    : QObject(button), button_(button) {
    setDefault(isDefault);
}

void DefaultActionShortcut::setDefault(bool isDefault) {
    if (isDefault == isDefault_) return;
    isDefault_ = isDefault;
    delete returnKey_;
    delete enterKey_;
    returnKey_ = enterKey_ = nullptr;
    if (!isDefault_ || !button_) return;

    auto press = [this] {
        if (button_ && button_->isVisible() && button_->isEnabled()) button_->click();
    };
    returnKey_ = new QShortcut(QKeySequence(Qt::Key_Return), button_, press, Qt::WindowShortcut);
    enterKey_ = new QShortcut(QKeySequence(Qt::Key_Enter), button_, press, Qt::WindowShortcut);
}

}  // namespace vantry
