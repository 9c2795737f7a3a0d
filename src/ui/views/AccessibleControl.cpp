#include "ui/views/AccessibleControl.h"

#include "ui/views/AccessibilityHidden.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QWidget>

namespace vantry {

namespace {

// "&Open" reads "Open"; "&&" is a written "&".
QString withoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == QLatin1Char('&') && at + 1 < text.size()) ++at;
        out += text[at];
    }
    return out;
}

class KitAccessible final : public QAccessibleWidget {
public:
    KitAccessible(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return control_->accessibleValue();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const QString label = control_->accessibleLabel();
            // A button says what it shows, as Qt's own buttons do.
            auto* button = qobject_cast<QAbstractButton*>(widget());
            if (label.isEmpty() && button) return withoutMnemonic(button->text());
            return label;
        }
        return QAccessibleWidget::text(t);
    }

    // Asked each time: a control's role may follow its mode.
    QAccessible::Role role() const override { return control_->accessibleRole(); }
    QAccessible::State state() const override { return control_->accessibleState(QAccessibleWidget::state()); }

    int childCount() const override { return control_->exposesChildren() ? QAccessibleWidget::childCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        return control_->exposesChildren() ? QAccessibleWidget::child(index) : nullptr;
    }

    QStringList actionNames() const override { return control_->accessibleActionNames(); }
    void doAction(const QString& action) override { control_->doAccessibleAction(action); }

private:
    AccessibleControl* control_;
};

QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // A control taken out of the tree is answered by the hiding factory.
    if (isHiddenFromAccessibility(widget)) return nullptr;
    auto* control = dynamic_cast<AccessibleControl*>(widget);
    if (!control) return nullptr;
    return new KitAccessible(widget, control);
}

}  // namespace

void AccessibleControl::installFactory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(controlFactory);
}

}  // namespace vantry
