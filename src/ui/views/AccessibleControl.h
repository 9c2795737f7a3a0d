#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace vantry {

// A painted part of a control that assistive technology reads as an element
// of its own, as a segment of a switch: its name, its role, its place in the
// control's coordinates, and whether it is the selected one. It is pressed
// with the press action.
struct AccessiblePart {
    QString name;
    QAccessible::Role role = QAccessible::PageTab;
    QRect rect;
    bool selected = false;
};

// What a painted kit control tells assistive technology beyond its
// accessible name and description (set on the widget as usual): its role,
// its value and the actions it offers. The kit installs one accessibility
// factory that serves every widget implementing this.
class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    // The name when the widget's accessible name is not set (a link's text).
    virtual QString accessibleLabel() const { return {}; }
    virtual QString accessibleValue() const { return {}; }
    // Action names as QAccessibleActionInterface names them (pressAction()…).
    virtual QStringList accessibleActionNames() const { return {}; }
    virtual void doAccessibleAction(const QString& action) { (void)action; }
    // False hides the control's children from the tree (one element).
    virtual bool exposesChildren() const { return false; }
    // The state as read, from the widget's own (checked, selected, invisible).
    virtual QAccessible::State accessibleState(QAccessible::State state) const { return state; }
    // The parts it shows as elements of their own, in order (none: the
    // control is one element, or its child widgets are, as exposesChildren says).
    virtual std::vector<AccessiblePart> accessibleParts() const { return {}; }
    virtual void pressAccessiblePart(int index) { (void)index; }

    // Installs the factory (once).
    static void installFactory();
    // Tells assistive technology that these states of `widget` changed
    // (checked, expanded, pressed), so a screen reader says the new state.
    static void announceState(QWidget* widget, QAccessible::State changed);
};

}  // namespace vantry
