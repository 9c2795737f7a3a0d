#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

namespace vantry {

// What a person (or a screen reader through AT-SPI, or the live check) can
// press, read from Qt's accessibility as assistive technology reads it: an
// element is pressable when its role is a control's (a button, a check box,
// a tab, a link...), when it offers a press, toggle or menu action, or when
// its widget shows the pointing hand. Every pressable needs a name to be
// found by.
namespace Pressables {

// One element assistive technology sees: a widget, or a painted part of one
// (a tile of a grid) that has no widget of its own.
struct Element {
    QWidget* widget = nullptr;  // the widget, or the one that paints the part
    bool part = false;
    QString name;               // the accessible name, trimmed
    QAccessible::Role role = QAccessible::NoRole;
    QRect rect;                 // in global coordinates
    bool pressable = false;
    bool selected = false;      // selected or checked (a switch's segment, a tab)
};

// Whether an element with this role, these action names and (for a widget)
// the pointing-hand cursor can be pressed.
bool isPressable(QAccessible::Role role, const QStringList& actions, bool pointingHand);

// The element of `interface` (null for none).
Element elementOf(QAccessibleInterface* interface);

// Every element under `root` (the root included) that assistive technology
// reaches: elements reported invisible are skipped with everything under
// them, and so is what a control keeps to itself.
std::vector<Element> elementsUnder(QWidget* root);

// The pressable elements under `root` with no name, one line each: class,
// object name, role and place.
QStringList unnamed(QWidget* root);

}  // namespace Pressables

}  // namespace vantry
