#pragma once

#include "ui/DeltaChange.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// A signed percentage change: an optional arrow (up right for an increase,
// down right for a decrease; zero counts as up) and the magnitude with at
// most one fraction digit and "%", 3 pixels apart, in green when the change
// goes the good way and red when it goes the bad way, padded 8 by 3 on a
// capsule of that tone at 0.14. One element for assistive technology,
// spoken as "up 12.3 percent" in the app's language (the direction word is
// translated with the rest).
class DeltaPill : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DeltaPill(double change, bool higherIsBetter, bool showArrow, QWidget* parent = nullptr);

    void setChange(double change);
    const DeltaChange& delta() const { return delta_; }
    bool showsArrow() const { return showArrow_; }
    // The figure as shown ("12.3%").
    QString text() const;
    // The spoken label ("down 12.3 percent").
    QString spokenLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return spokenLabel(); }

    static constexpr int kPaddingX = 8;
    static constexpr int kPaddingY = 3;
    static constexpr int kSpacing = 3;
    static constexpr double kWashOpacity = 0.14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    qreal arrowSide() const;

    DeltaChange delta_;
    bool showArrow_;
};

}  // namespace vantry
