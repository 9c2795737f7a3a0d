#pragma once

#include "ui/Color.h"
#include "ui/views/HoverHighlight.h"

#include <optional>

namespace vantry {

class MotionScope;

// The square face of a small control in a row of controls: a rounded tile
// (radius 8) that is invisible while the control is off and tinted while it
// is on (the tint at 0.08 filled and 0.26 stroked, or the primary ink at 0.06
// and 0.14 without a tint), at least 30 × 30 around the control, with the
// hover wash. The whole face takes the control's clicks. Changes of `on`
// follow the 0.4 s spring (at once under Reduce Motion).
class StripFace : public HoverHighlight {
    Q_OBJECT
public:
    StripFace(QWidget* content, bool on, std::optional<Color> tint, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }
    QWidget* content() const { return content_; }

    // The face's fill and stroke colours now (clear while off).
    Rgba fillColor() const;
    Rgba strokeColor() const;
    double onProgress() const;

    static constexpr double kRadius = 8;
    static constexpr int kMinimumSide = 30;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
    bool on_;
    std::optional<Color> tint_;
    MotionScope* progress_;
};

}  // namespace vantry
