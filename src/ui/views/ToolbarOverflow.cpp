#include "ui/views/ToolbarOverflow.h"

#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace vantry {

ToolbarMoreButton::ToolbarMoreButton(QWidget* parent) : CollectionMenuButton(parent) {
    setObjectName("more");
    refresh();
}

void ToolbarMoreButton::setControls(QList<QPointer<QWidget>> controls) { controls_ = std::move(controls); }

void ToolbarMoreButton::refresh() {
    setLook(tr("More"), "ellipsis.circle");
    setAccessibleName(tr("More"));
}

void ToolbarMoreButton::fill(QMenu& menu) {
    for (const QPointer<QWidget>& control : controls_)
        if (control) toolbar_overflow::addEntries(menu, control);
}

namespace toolbar_overflow {

namespace {

const QBoxLayout* rowOf(const QWidget* widget) {
    const auto* row = qobject_cast<const QBoxLayout*>(widget->layout());
    if (!row || (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft))
        return nullptr;
    return row;
}

// The widgets a layout holds, in its order, nested layouts opened.
void collect(const QLayout* layout, QList<QWidget*>& into) {
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (QWidget* widget = item->widget())
            into << widget;
        else if (const QLayout* inner = item->layout())
            collect(inner, into);
    }
}

QList<QWidget*> partsOf(QWidget* group) {
    QList<QWidget*> parts;
    if (const QLayout* layout = group->layout())
        collect(layout, parts);
    else
        parts = group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    parts.removeIf([](const QWidget* part) { return part->isHidden() || part->isWindow(); });
    return parts;
}

// A menu reads '&' as a mnemonic mark; a control's text is plain.
QString entryText(QString text) { return text.replace('&', QStringLiteral("&&")); }

QString controlName(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return button->text();
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    if (!control->toolTip().isEmpty()) return control->toolTip();
    if (const auto* accessible = dynamic_cast<const AccessibleControl*>(control)) return accessible->accessibleLabel();
    return {};
}

void addButton(QMenu& menu, QAbstractButton* button) {
    QAction* entry = menu.addAction(button->icon(), entryText(controlName(button)));
    entry->setEnabled(button->isEnabled());
    if (button->isCheckable()) {
        entry->setCheckable(true);
        entry->setChecked(button->isChecked());
    } else if (const auto* accessible = dynamic_cast<const AccessibleControl*>(button)) {
        const QAccessible::State state = accessible->accessibleState(QAccessible::State());
        entry->setCheckable(state.checkable);
        entry->setChecked(state.checked);
    }
    // The button's own press, so the entry does all the button does.
    QObject::connect(entry, &QAction::triggered, button, [button] { button->click(); });
}

}  // namespace

int ownLeastWidth(const QWidget* widget) {
    // As a layout sizes a widget: its least hint when it may shrink, else
    // its wanted one; an explicit minimum wins.
    const QSizePolicy::Policy policy = widget->sizePolicy().horizontalPolicy();
    int width = 0;
    if (policy != QSizePolicy::Ignored)
        width = (policy & QSizePolicy::ShrinkFlag)
                    ? widget->minimumSizeHint().width()
                    : std::max(widget->sizeHint().width(), widget->minimumSizeHint().width());
    if (widget->minimumWidth() > 0) width = widget->minimumWidth();
    return std::clamp(width, widget->minimumWidth(), widget->maximumWidth());
}

int leastWidth(const QWidget* root, const std::function<bool(const QWidget*)>& descends,
               const std::function<bool(const QWidget*)>& shown) {
    const QBoxLayout* row = descends(root) ? rowOf(root) : nullptr;
    if (!row) return ownLeastWidth(root);
    const QMargins margins = row->contentsMargins();
    int total = margins.left() + margins.right();
    int parts = 0;
    for (int index = 0; index < row->count(); ++index) {
        QLayoutItem* item = row->itemAt(index);
        if (const QWidget* widget = item->widget()) {
            if (!shown(widget)) continue;
            total += leastWidth(widget, descends, shown);
            ++parts;
        } else if (item->spacerItem()) {
            // A stretch or a fixed gap: its own width, and no spacing.
            total += item->minimumSize().width();
        } else if (!item->isEmpty()) {
            total += item->minimumSize().width();
            ++parts;
        }
    }
    total += std::max(0, row->spacing()) * std::max(0, parts - 1);
    return std::clamp(total, root->minimumWidth(), root->maximumWidth());
}

int keptCount(int available, int controls, const std::function<int(int count)>& width) {
    for (int count = controls; count > 0; --count)
        if (width(count) <= available) return count;
    return 0;
}

void addEntries(QMenu& menu, QWidget* control) {
    if (auto* tool = qobject_cast<QToolButton*>(control); tool && tool->menu()) {
        QMenu* inner = tool->menu();
        inner->setTitle(entryText(controlName(tool)));
        inner->setIcon(tool->icon());
        menu.addMenu(inner)->setEnabled(tool->isEnabled());
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        addButton(menu, button);
        return;
    }
    const QList<QWidget*> parts = partsOf(control);
    if (parts.isEmpty()) {
        // A painted control that presses, as assistive technology would.
        auto* accessible = dynamic_cast<AccessibleControl*>(control);
        const QString press = QAccessibleActionInterface::pressAction();
        if (!accessible || !accessible->accessibleActionNames().contains(press)) return;
        QAction* entry = menu.addAction(entryText(controlName(control)));
        entry->setEnabled(control->isEnabled());
        QObject::connect(entry, &QAction::triggered, control, [accessible, press] { accessible->doAccessibleAction(press); });
        return;
    }
    const QString name = control->accessibleName();
    QMenu* into = name.isEmpty() ? &menu : menu.addMenu(entryText(name));
    for (QWidget* part : parts) addEntries(*into, part);
    if (into != &menu && into->isEmpty()) delete into;
}

}  // namespace toolbar_overflow

}  // namespace vantry
