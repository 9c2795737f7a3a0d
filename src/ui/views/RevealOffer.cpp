/*
 * Turns one question, whether a file manager can show an item, into the state of several kinds of
 * control. The answer is taken when a control is offered and is not followed afterwards. Where no
 * reason comes back, actions and menu items stay as they were.
 */
#include "ui/views/RevealOffer.h"

#include "platform/qt/FileManagerReveal.h"
#include "ui/views/ProfileData.h"
#include "ui/views/RowActionIcons.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vantry {

std::optional<QString> revealUnavailable() {
    const auto reason = revealUnavailableReason();
    if (!reason) return std::nullopt;
    return QString::fromStdString(*reason);
}

namespace {

QString unavailableTitle(const QString& title, const QString& reason) {
    return title + QStringLiteral(" \u2014 ") + reason.toLower();
}

}  // namespace

QAction* addRevealAction(QMenu& menu, std::function<void()> act) {
    const QString title = QObject::tr("Show in Files");
    if (const auto reason = revealUnavailable()) {
        // `act` is not connected on this path, so the item has no handler.
        QAction* shown = menu.addAction(unavailableTitle(title, *reason));
        shown->setEnabled(false);
        shown->setToolTip(*reason);
        return shown;
    }
    return menu.addAction(title, std::move(act));
}

void offerReveal(QAction& item) {
    const auto reason = revealUnavailable();
    if (!reason) return;
    // Built from the current text, so offer an item once: a second call while unavailable appends
    // the reason again.
    item.setText(unavailableTitle(item.text(), *reason));
    item.setEnabled(false);
    item.setToolTip(*reason);
}

void offerReveal(RowAction& action) {
    const auto reason = revealUnavailable();
    if (!reason) return;
    action.help = *reason + QStringLiteral(", so Files can't show it.");
    // An empty lambda, not an empty std::function, which would throw if the row called it
    // unchecked.
    action.run = [] {};
}

void offerReveal(QWidget& control) {
    const auto reason = revealUnavailable();
    // Works both ways: a control its owner had disabled is enabled here when a file manager
    // answers.
    control.setEnabled(!reason);
    if (!reason) return;
    // A control that names itself says why beside its name, as the menu's does.
    if (auto* button = qobject_cast<QAbstractButton*>(&control); button && !button->text().isEmpty()) {
        button->setText(unavailableTitle(button->text(), *reason));
    }
    control.setToolTip(*reason + QStringLiteral(", so Files can't show it."));
    control.setAccessibleDescription(*reason);
}

}  // namespace vantry

namespace vantry {

void offerReveal(ProfileAction& action) {
    const auto reason = revealUnavailable();
    if (!reason) return;
    action.label = unavailableTitle(QString::fromStdString(action.label), *reason).toStdString();
    action.run = [] {};
}

}  // namespace vantry
