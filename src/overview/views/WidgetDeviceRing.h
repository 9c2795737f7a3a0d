#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"
#include "ui/views/AccessibleControl.h"

#include <string>

namespace vantry {

class MotionScope;

// One device's charge: a ring `edge` square (a 6 track and a fill in
// `colour` from twelve o'clock, the device's symbol faint in the middle),
// the percentage under it in `colour` and the device's name under that in
// the quiet ink, cut to one line. Read as one element ("Mouse, 54%").
// Faded while the board is arranged.
class WidgetDeviceRing : public WidgetPart, public AccessibleControl {
    Q_OBJECT
public:
    WidgetDeviceRing(double fraction, std::string symbol, const QString& name, const QString& percent,
                     const WidgetInk& colour, double edge, QWidget* parent = nullptr);

    void setFraction(double fraction);
    void setColour(const WidgetInk& colour);
    double drawnFraction() const;
    const WidgetInk& colour() const { return colour_; }
    QString shownName() const;

    static constexpr double kSymbol = 15;

    QSizeF sizeFor(qreal width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MotionScope* fill_;
    std::string symbol_;
    QString name_;
    WidgetTextLayout nameText_;
    WidgetTextLayout percent_;
    WidgetInk colour_;
    double edge_;
};

}  // namespace vantry
