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
}

bool isHiddenFromAccessibility(const QWidget* widget) {
    return widget->property(kProperty).toBool();
}

}  // namespace vantry
