#include "ui/views/ChildSwap.h"

#include <QLayout>
#include <QScrollArea>

namespace vantry {

namespace {

constexpr const char* kRetiredProperty = "vantryRetired";

// The scroll area showing `child` as its content, if any.
QScrollArea* scrollAreaOf(const QWidget* child) {
    QWidget* viewport = child->parentWidget();
    if (!viewport) return nullptr;
    auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget());
    return area && area->widget() == child ? area : nullptr;
}

// Out of its parent a retired child would outlive the window and the state
// it reads, and a posted event could still reach it: it goes with its former
// parent if that goes before the deferred delete.
void goWith(QWidget* child, QWidget* former) {
    if (former) QObject::connect(former, &QObject::destroyed, child, [child] { delete child; });
}

}  // namespace

QWidget* ChildSwap::replace(QWidget*&& current, QWidget* next) {
    if (current == next) return next;
    if (!current || isRetired(current)) return next;
    QWidget* parent = current->parentWidget();
    if (next && parent) {
        const bool shown = !current->isHidden();
        if (QScrollArea* area = scrollAreaOf(current)) {
            // The area deletes the content it lets go of at once: take it back first.
            area->takeWidget();
            area->setWidget(next);
        } else if (QLayoutItem* item = parent->layout() ? parent->layout()->replaceWidget(current, next) : nullptr) {
            delete item;  // the slot, searched through nested layouts too
        } else {
            next->setParent(parent);
            next->setGeometry(current->geometry());
        }
        next->setVisible(shown);
    }
    // Taken out of a scroll area above, it no longer names its parent.
    if (current->parentWidget() != parent) goWith(current, parent);
    retire(static_cast<QWidget*>(current));
    return next;
}

void ChildSwap::retire(QWidget*&& child) {
    if (!child || isRetired(child)) return;
    child->setProperty(kRetiredProperty, true);
    QWidget* former = child->parentWidget();
    if (QScrollArea* area = scrollAreaOf(child)) area->takeWidget();
    // Hidden while still in its window, so the enter and leave events this
    // sends reach that window's widgets; leaving its parent takes it out of
    // every layout of the parent.
    child->hide();
    goWith(child, former);
    child->setParent(nullptr);
    child->deleteLater();
}

void ChildSwap::clear(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) retire(static_cast<QWidget*>(widget));
        if (QLayout* inner = item->layout()) clear(inner);
        delete item;
    }
}

bool ChildSwap::isRetired(const QWidget* widget) {
    return widget && widget->property(kRetiredProperty).toBool();
}

}  // namespace vantry
