#include "ui/views/KitWindows.h"

#include "ui/views/KitColor.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace vantry::KitWindows {

namespace {

// Set on a widget this dressed, so it is undressed once placed inside a window.
constexpr const char* kDressedProperty = "vantry.dressedWindow";

}  // namespace

void dressOne(QWidget* window, EnvironmentOf environmentOf) {
    // A palette someone else set on the window since (a test's plain
    // ground) stays: ours is known by the ground it last gave.
    const QVariant ours = window->property(kDressedProperty);
    if (window->testAttribute(Qt::WA_SetPalette) &&
        (!ours.isValid() || ours.toUInt() != window->palette().color(QPalette::Window).rgba()))
        return;
    const QPalette palette = qtPalette(environmentOf(window));
    window->setPalette(palette);
    window->setProperty(kDressedProperty, palette.color(QPalette::Window).rgba());
}

void dress(QWidget* root, EnvironmentOf environmentOf) {
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        bool inside = root == nullptr;
        for (const QWidget* w = window; w && !inside; w = w->parentWidget()) inside = w == root;
        if (inside) windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows)
        if (window) dressOne(window, environmentOf);
}

void placed(QWidget* widget) {
    if (widget->isWindow() || !widget->property(kDressedProperty).isValid()) return;
    widget->setProperty(kDressedProperty, QVariant());
    widget->setPalette(QPalette());  // from now on the window's palette reaches it
}

}  // namespace vantry::KitWindows
