#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// A half ring of the bytes moved: download in green from the left end, upload
// in red to the right end, over a "surface-fill" track (the track alone when
// nothing moved), 9 pixels wide with round caps; the total in bold at the
// bottom centre. Read as one element, "Traffic total".
class TotalGauge : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    TotalGauge(double down, double up, QWidget* parent = nullptr);

    // The angle (degrees, 180 at the left end, 360 at the right) where
    // download meets upload; nothing when nothing moved.
    std::optional<double> splitDegrees() const;
    QString totalText() const;

    QSize sizeHint() const override { return {120, 64}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Indicator; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double down_;
    double up_;
};

}  // namespace vantry
