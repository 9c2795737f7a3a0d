#include "ui/views/KeptFocus.h"

#include <QAccessible>
#include <QApplication>

namespace vantry {

namespace {

QString spokenName(QWidget* widget) {
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    return spoken ? spoken->text(QAccessible::Name) : QString();
}

bool takesTab(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
}

}  // namespace

KeptFocus::KeptFocus(QWidget* within) : within_(within) {
    QWidget* focus = QApplication::focusWidget();
    if (!within || !focus || !within->isAncestorOf(focus)) return;
    held_ = true;
    kind_ = QString::fromLatin1(focus->metaObject()->className());
    name_ = spokenName(focus);
    within->setFocus(Qt::OtherFocusReason);
}

void KeptFocus::restore() {
    if (!held_ || !within_) return;
    held_ = false;
    // Moved on meanwhile (a click, a key): that focus stands.
    if (QApplication::focusWidget() != within_) return;
    QWidget* first = nullptr;
    for (QWidget* each = within_->nextInFocusChain(); each && each != within_; each = each->nextInFocusChain()) {
        if (!within_->isAncestorOf(each) || !takesTab(each)) continue;
        if (QString::fromLatin1(each->metaObject()->className()) == kind_ && spokenName(each) == name_) {
            each->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!first) first = each;
    }
    if (first) first->setFocus(Qt::OtherFocusReason);
}

}  // namespace vantry
