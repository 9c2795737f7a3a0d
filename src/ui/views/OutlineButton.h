#pragma once

#include "ui/views/KitTextButton.h"

namespace vantry {

// A text button in a thin rounded frame: the caption (callout, semibold) in
// `fg`, padded 16 by 8, inside a 1-pixel separator rim with corners of 14,
// no fill; the button style's wash (radius 14) on hover and press.
class OutlineButton : public KitTextButton {
    Q_OBJECT
public:
    OutlineButton(const QString& title, const Color& fg, std::function<void()> action, QWidget* parent = nullptr);

    Color captionColor() const override { return fg_; }

    static constexpr double kCornerRadius = 14;

protected:
    void paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) override;

private:
    Color fg_;
};

}  // namespace vantry
