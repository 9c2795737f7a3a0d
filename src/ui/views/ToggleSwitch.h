#pragma once

#include "ui/Binding.h"
#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>

namespace vantry {

// A small on/off switch bound to a value someone else owns: it shows what
// the binding reads, and a click (or Space) writes the other value and
// shows what the binding reads after that, so a write that is refused
// leaves it where it was. The owner calls `refresh` when the value changes
// elsewhere. On: the capsule in its tint ("brand-2" unless set); off: a
// faint capsule; the knob white. Assistive technology reads its accessible
// name, "on" or "off", and its checked state (told as it changes).
class ToggleSwitch : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    explicit ToggleSwitch(Binding<bool> isOn, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void refresh();
    void setTint(Color tint);
    const Color& tint() const { return tint_; }

    static constexpr int kWidth = 32;
    static constexpr int kHeight = 18;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleValue() const override;
    // Checkable, and checked while on.
    QAccessible::State accessibleState(QAccessible::State state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Binding<bool> isOn_;
    bool on_ = false;
    Color tint_;
};

}  // namespace vantry
