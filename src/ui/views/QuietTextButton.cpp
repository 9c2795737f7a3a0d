/*
 * Fixes the font, padding and button style of a text button; label, action and parent pass through
 * to KitTextButton.
 */
#include "ui/views/QuietTextButton.h"

namespace vantry {

QuietTextButton::QuietTextButton(const QString& label, std::function<void()> action, QWidget* parent)
    : KitTextButton(label, styleFont(TextStyle::callout), {8, 4},
                    VantryButtonStyle{.radius = 12, .scaleOnPress = true, .showsHover = true, .washInset = 0},
                    std::move(action), parent) {}

}  // namespace vantry
