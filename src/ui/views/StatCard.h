#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QString>
#include <QWidget>

namespace vantry {

class RollingDigits;

// One figure with its label on a lightly tinted plate: the label
// (subheadline, "ink-muted") over the value (title 2, bold, tabular digits,
// `valueColor`), padded 12 by 16, on a plate of `tint` at 0.09 with
// continuous corners of radius 30, as wide as offered. A new value set
// while a motion transaction is open rolls its digits upward; the card
// starts no animation of its own.
class StatCard : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    StatCard(const QString& label, const QString& value, const Color& valueColor, const Color& tint,
             QWidget* parent = nullptr);

    void setValue(const QString& value);
    const QString& label() const { return label_; }
    QString value() const;
    bool isRolling() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleValue() const override { return value(); }

    static constexpr double kCornerRadius = 30;
    static constexpr double kTintOpacity = 0.09;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    Color valueColor_;
    Color tint_;
    RollingDigits* value_;
};

}  // namespace vantry
