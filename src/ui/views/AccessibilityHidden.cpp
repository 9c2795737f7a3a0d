#include "ui/views/AccessibilityHidden.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace vantry {

namespace {

constexpr const char* kProperty = "vantry.accessibilityHidden";

class HiddenAccessible final : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(kProperty).toBool()) return nullptr;
    return new HiddenAccessible(widget);
}

}  // namespace

void hideFromAccessibility(QWidget* widget) {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(factory);
    }
    widget->setProperty(kProperty, true);
    // What nobody can hear is no stop for the keyboard either.
    widget->setFocusPolicy(Qt::NoFocus);
    // A widget that set its name while being made may already have Qt's
    // interface in the cache (made for the change's notice); it goes, and
    // the next ask gets the hidden one.
    QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(widget);
    if (cached && !dynamic_cast<HiddenAccessible*>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

bool isHiddenFromAccessibility(const QWidget* widget) {
    return widget->property(kProperty).toBool();
}

}  // namespace vantry
