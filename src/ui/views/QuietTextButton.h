#pragma once

#include "ui/views/KitTextButton.h"

namespace vantry {

// A low-key text action: the caption (callout) in "ink-body", padded 8 by 4,
// with the button style's wash (radius 12) on hover and press.
class QuietTextButton : public KitTextButton {
    Q_OBJECT
public:
    QuietTextButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);

    Color captionColor() const override { return tokens::inkBody; }
};

}  // namespace vantry
