#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace vantry {

class RollingDigits;

// Steps a whole-number setting: a wide panel (radius 30, the teal-to-green
// wash) with a minus button at the left, the value and its unit (title,
// bold, tabular digits, "ink-label"; a change inside a motion transaction
// rolls its digits) over an optional helper line (subheadline, "ink-muted")
// in the middle, and a plus button at the right; 16 apart, padded 12 by 16.
// The stepper neither holds nor bounds the value: each button runs its
// action once per click (inside the quick spring unless the desktop reduces
// motion), the caller decides the next value and sets it. One element for
// assistive technology, adjustable: label the helper (or "Value"), value
// "<value> <unit>", increment and decrement run the actions directly.
class ValueStepper : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    ValueStepper(qint64 value, const QString& unit, std::optional<QString> helper, std::function<void()> onDec,
                 std::function<void()> onInc, QWidget* parent = nullptr);

    void setValue(qint64 value);
    qint64 value() const { return value_; }
    QString valueText() const;
    const std::optional<QString>& helper() const { return helper_; }
    bool isRolling() const;

    QAbstractButton* decreaseButton() const { return decrease_; }
    QAbstractButton* increaseButton() const { return increase_; }

    // Runs the action inside the quick spring, or plainly when the desktop
    // reduces motion (asked now).
    static void step(const std::function<void()>& action);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::SpinBox; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override { return valueText(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    static constexpr double kCornerRadius = 30;
    static constexpr int kSpacing = 16;
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont valueFont() const;
    QFont helperFont() const;
    QRectF columnRect() const;

    qint64 value_;
    QString unit_;
    std::optional<QString> helper_;
    std::function<void()> onDec_;
    std::function<void()> onInc_;
    QAbstractButton* decrease_;
    QAbstractButton* increase_;
    RollingDigits* digits_;
};

}  // namespace vantry
