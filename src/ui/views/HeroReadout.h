#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>

namespace vantry {

class NumericRoll;

// The large figure-and-unit line that heads a screen: the figure (bold,
// tabular digits, the label ink, tracking −0.5) with its unit (semibold,
// "ink-muted") and an optional phrase ("ink-body") beside it on one
// baseline, 8 pixels apart with a phrase and 6 without, at the stop's sizes.
// A new figure rolls its digits when a number stands behind it (not under
// Reduce Motion). With `holdsWidth` the figure is padded at the front with
// figure spaces to the longest figure it has shown, so it never narrows.
// Read as one element: "<value> <unit>[ <trailing>]".
class HeroReadout : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // Figure and unit sizes: display 52 and 24, centered 46 and 20, page 40 and 19.
    enum class Stop { display, centered, page };
    static double figureSize(Stop stop);
    static double unitSize(Stop stop);

    HeroReadout(const QString& value, const QString& unit, Stop stop, std::optional<double> numericValue,
                bool holdsWidth, std::optional<QString> trailing, QWidget* parent = nullptr);

    void setValue(const QString& value, std::optional<double> numericValue);
    void setUnit(const QString& unit, std::optional<QString> trailing);
    void setHoldsWidth(bool holdsWidth);
    const QString& value() const { return value_; }
    const QString& widest() const { return widest_; }
    const QString& unit() const { return unit_; }
    const std::optional<QString>& trailing() const { return trailing_; }
    bool holdsWidth() const { return holdsWidth_; }
    // The figure as drawn now.
    QString shownValue() const { return shownValue(value_, widest_, holdsWidth_); }
    bool isRolling() const;

    // `value` padded at the front with U+2007 to as many user-perceived
    // characters as `widest` has, when the width is held.
    static QString shownValue(const QString& value, const QString& widest, bool holdsWidth);
    static int characterCount(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void growNow();
    QFont figureFont() const;
    QFont unitFont(bool semibold) const;
    int spacing() const { return trailing_ ? 8 : 6; }

    QString value_;
    QString unit_;
    Stop stop_;
    std::optional<double> numericValue_;
    bool holdsWidth_;
    std::optional<QString> trailing_;
    QString widest_;
    bool shown_ = false;
    NumericRoll* figure_;
};

}  // namespace vantry
