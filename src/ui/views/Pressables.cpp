#include "ui/views/Pressables.h"

#include <QAccessibleActionInterface>
#include <QMetaEnum>
#include <QWidget>

namespace vantry::Pressables {

namespace {

bool controlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::ButtonDropGrid:
        case QAccessible::PageTab:
        case QAccessible::Link:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::Dial: return true;
        default: return false;
    }
}

bool pointingHand(const QWidget* widget) {
    return widget && widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
}

// A list's or table's row is pressed as one: a cell with nothing to say of
// its own (a bar, a picture) goes by the first cell of its row that has.
QString rowName(QAccessibleInterface* interface) {
    QAccessibleTableCellInterface* cell = interface->tableCellInterface();
    QAccessibleInterface* tableInterface = cell ? cell->table() : nullptr;
    QAccessibleTableInterface* table = tableInterface ? tableInterface->tableInterface() : nullptr;
    if (!table) return {};
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* other = table->cellAt(cell->rowIndex(), column);
        const QString name = other ? other->text(QAccessible::Name).trimmed() : QString();
        if (!name.isEmpty()) return name;
    }
    return {};
}

void walk(QAccessibleInterface* interface, std::vector<Element>& out, int depth) {
    // Deep enough for any page; a tree that loops stops here.
    if (!interface || !interface->isValid() || depth > 64) return;
    if (interface->state().invisible) return;
    Element element = elementOf(interface);
    const bool ownWidget = !element.part;
    if (ownWidget && element.widget && !element.widget->isVisible()) return;
    out.push_back(element);
    for (int index = 0; index < interface->childCount(); ++index) walk(interface->child(index), out, depth + 1);
}

}  // namespace

bool isPressable(QAccessible::Role role, const QStringList& actions, bool pointing) {
    if (controlRole(role) || pointing) return true;
    for (const QString& action : actions) {
        if (action == QAccessibleActionInterface::pressAction() || action == QAccessibleActionInterface::toggleAction() ||
            action == QAccessibleActionInterface::showMenuAction())
            return true;
    }
    return false;
}

Element elementOf(QAccessibleInterface* interface) {
    Element element;
    if (!interface || !interface->isValid()) return element;
    QObject* object = interface->object();
    element.widget = qobject_cast<QWidget*>(object);
    element.part = !element.widget;
    // A painted part names the widget that paints it.
    for (QAccessibleInterface* up = interface->parent(); !element.widget && up; up = up->parent())
        element.widget = qobject_cast<QWidget*>(up->object());
    element.name = interface->text(QAccessible::Name).trimmed();
    if (element.name.isEmpty()) element.name = rowName(interface);
    element.role = interface->role();
    element.rect = interface->rect();
    element.selected = interface->state().selected || interface->state().checked;
    QStringList actions;
    if (QAccessibleActionInterface* acting = interface->actionInterface()) actions = acting->actionNames();
    element.pressable = isPressable(element.role, actions, !element.part && pointingHand(element.widget));
    return element;
}

std::vector<Element> elementsUnder(QWidget* root) {
    std::vector<Element> out;
    walk(QAccessible::queryAccessibleInterface(root), out, 0);
    return out;
}

QStringList unnamed(QWidget* root) {
    static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    QStringList lines;
    for (const Element& element : elementsUnder(root)) {
        if (!element.pressable || !element.name.isEmpty()) continue;
        const char* role = roles.valueToKey(element.role);
        QString line = element.widget ? QString::fromLatin1(element.widget->metaObject()->className()) : QStringLiteral("?");
        if (element.part) line += QStringLiteral(" (a part)");
        if (element.widget && !element.widget->objectName().isEmpty()) line += " \"" + element.widget->objectName() + "\"";
        if (element.widget && element.widget->parentWidget())
            line += QStringLiteral(" in ") + QString::fromLatin1(element.widget->parentWidget()->metaObject()->className());
        line += QStringLiteral(" %1 at %2,%3 %4x%5")
                    .arg(role ? QString::fromLatin1(role) : QString::number(element.role))
                    .arg(element.rect.x())
                    .arg(element.rect.y())
                    .arg(element.rect.width())
                    .arg(element.rect.height());
        lines << line;
    }
    return lines;
}

}  // namespace vantry::Pressables
