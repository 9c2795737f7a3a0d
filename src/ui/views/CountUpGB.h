#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

class RollingDigits;

// The freed amount in gigabytes with its unit beside it on one baseline:
// the figure with one decimal in the user's locale (`size`, bold, tabular,
// following the text size) and the unit (title 3 from a size of 32, else
// callout; semibold), both in `tint`. When first shown the figure rolls once
// from 0.0 to the amount over 0.9 s (or shows it at once when the desktop
// reduces motion). A later amount is shown at once, so the figure always
// says what is spoken. Read as one element: "<amount> gigabytes".
class CountUpGB : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    CountUpGB(double gb, double size, const Color& tint, const QString& unit, QWidget* parent = nullptr);

    void setGB(double gb);
    double gb() const { return gb_; }
    // The figure drawn now (the last it was set to).
    QString shownText() const;
    bool isRolling() const;
    RollingDigits& figure() const { return *figure_; }

    static QString figureText(double gb);
    // The unit's style: title 3 from a size of 32 up, else callout.
    static TextStyle unitStyle(double size) { return size >= 32 ? TextStyle::title3 : TextStyle::callout; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

    static constexpr int kSpacing = 4;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont figureFont() const;
    QFont unitFont() const;

    double gb_;
    double size_;
    Color tint_;
    QString unit_;
    bool started_ = false;
    RollingDigits* figure_;
};

}  // namespace vantry
