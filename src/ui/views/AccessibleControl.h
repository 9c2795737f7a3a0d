#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace vantry {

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

    // Installs the factory (once).
    static void installFactory();
};

}  // namespace vantry
