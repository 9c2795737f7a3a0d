#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// A thin two-colour bar: download then upload, side by side from the leading
// edge, together as long as their sum's share of `scale` (never past the
// end), over a full-width "surface-fill" track; 4 pixels high, capsule ends.
// Read as one element: the subject and the spoken value.
class DownUpBar : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DownUpBar(double down, double up, double scale, QString subject, QString spokenValue, QWidget* parent = nullptr);

    // The three widths at a bar width of `width`.
    double filledWidth(double width) const;
    double downWidth(double width) const;
    double upWidth(double width) const;

    QSize sizeHint() const override { return {70, 4}; }
    QSize minimumSizeHint() const override { return {8, 4}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    QString accessibleLabel() const override { return subject_; }
    QString accessibleValue() const override { return spokenValue_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double down_;
    double up_;
    double scale_;
    QString subject_;
    QString spokenValue_;
};

}  // namespace vantry
