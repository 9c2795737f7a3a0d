#pragma once

#include "ui/ViewEnvironment.h"

#include <QAbstractButton>
#include <QRectF>

#include <functional>

class QPainter;

namespace vantry {

class MotionScope;

// The quiet companion of the primary pill, for secondary commands in
// sheets, previews and tool lists: a neutral 22 px capsule, 11 px regular
// text in the label colour padded 9 px each side, filled with the primary
// ink at 0.06 (0.14 while pressed, with the press ease; at once under Reduce
// Motion) inside a rim of the primary ink at 0.14. No tint, no hover look,
// no disabled look of its own.
struct ControlPillStyle {
    static constexpr double kFontSize = 11;
    static constexpr double kPadding = 9;
    static constexpr double kHeight = 22;
    static constexpr double kFill = 0.06;
    static constexpr double kPressedFill = 0.14;
    static constexpr double kRim = 0.14;

    static constexpr double fillOpacity(bool pressed) { return pressed ? kPressedFill : kFill; }

    // The capsule's fill at `fillOpacity` and its rim, inside `capsule`.
    static void paint(QPainter& painter, const QRectF& capsule, double fillOpacity, const ViewEnvironment& environment);
};

// A button in `ControlPillStyle`: the whole capsule takes the click, and the
// pointer becomes a hand over it.
class ControlPillButton : public QAbstractButton {
    Q_OBJECT
public:
    ControlPillButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

    double fillOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    bool pressed_ = false;
    MotionScope* fill_;
};

}  // namespace vantry
