#pragma once

#include "model/WidgetGround.h"
#include "notch/views/NotchInk.h"
#include "ui/views/Hairline.h"

#include <QWidget>

namespace vantry {

// A block of the panel under a hairline in the panel's ink: its height
// follows the width it is given (200 wide when nothing offers one), and it
// places the hairline along its top as it lays out.
class NotchHairlineBlock : public QWidget {
public:
    Hairline* hairline() const { return hairline_; }

    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    NotchHairlineBlock(WidgetGround ground, QWidget* parent)
        : QWidget(parent), hairline_(new Hairline(NotchInk::hairline(ground), this)) {}

private:
    Hairline* hairline_;
};

}  // namespace vantry
