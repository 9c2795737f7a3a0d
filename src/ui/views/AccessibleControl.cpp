#include "ui/views/AccessibleControl.h"

#include "ui/views/AccessibilityHidden.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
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

// One painted part of a control: named, placed, selected or not, pressed.
class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartAccessible(QWidget* widget, AccessibleControl* control, int index)
        : widget_(widget), control_(control), index_(index) {}

    bool isValid() const override { return widget_ && index_ < static_cast<int>(control_->accessibleParts().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? part().name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = part().rect;
        return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return isValid() ? part().role : QAccessible::NoRole; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid() || !widget_->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        state.selected = part().selected;
        state.disabled = !widget_->isEnabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (isValid() && widget_->isEnabled() && action == pressAction()) control_->pressAccessiblePart(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    AccessiblePart part() const { return control_->accessibleParts()[static_cast<std::size_t>(index_)]; }

    QPointer<QWidget> widget_;
    AccessibleControl* control_;
    int index_;
};

class KitAccessible final : public QAccessibleWidget {
public:
    KitAccessible(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}
    ~KitAccessible() override {
        for (QAccessible::Id id : parts_) QAccessible::deleteAccessibleInterface(id);
    }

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

    int childCount() const override {
        if (const auto parts = static_cast<int>(control_->accessibleParts().size()); parts > 0) return parts;
        return control_->exposesChildren() ? QAccessibleWidget::childCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        const auto parts = static_cast<int>(control_->accessibleParts().size());
        if (parts > 0) {
            if (index < 0 || index >= parts) return nullptr;
            while (static_cast<int>(parts_.size()) <= index) {
                parts_.push_back(QAccessible::registerAccessibleInterface(
                    new PartAccessible(widget(), control_, static_cast<int>(parts_.size()))));
            }
            return QAccessible::accessibleInterface(parts_[static_cast<std::size_t>(index)]);
        }
        return control_->exposesChildren() ? QAccessibleWidget::child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (QAccessible::accessibleInterface(parts_[i]) == child) return static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < static_cast<int>(control_->accessibleParts().size()); ++i) {
            QAccessibleInterface* part = child(i);
            if (part && part->rect().contains(x, y)) return part;
        }
        return QAccessibleWidget::childAt(x, y);
    }

    QStringList actionNames() const override { return control_->accessibleActionNames(); }
    void doAction(const QString& action) override { control_->doAccessibleAction(action); }

private:
    AccessibleControl* control_;
    mutable std::vector<QAccessible::Id> parts_;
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

void AccessibleControl::announceState(QWidget* widget, QAccessible::State changed) {
    if (!widget || !QAccessible::isActive()) return;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void AccessibleControl::installFactory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(controlFactory);
}

}  // namespace vantry
