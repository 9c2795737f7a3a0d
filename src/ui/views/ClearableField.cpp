#include "ui/views/ClearableField.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequenceEdit>
#include <QLineEdit>

namespace vantry {

namespace {

// The name Qt gives its clear button's action.
constexpr const char* kClearAction = "_q_qlineeditclearaction";

}  // namespace

void showClearButton(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->setClearButtonEnabled(true);
    else if (auto* keys = qobject_cast<QKeySequenceEdit*>(field)) keys->setClearButtonEnabled(true);
    const QString name = QCoreApplication::translate("ClearableField", "Clear");
    for (QAction* action : field->findChildren<QAction*>(QString::fromLatin1(kClearAction))) action->setText(name);
}

}  // namespace vantry
