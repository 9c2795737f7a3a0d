/*
 * Hands its arguments to the hold-to-confirm button at the fixed bar size, then sets the gesture
 * wording and the enabled state through the inherited setters.
 */
#include "ui/views/MeteredCommitButton.h"

namespace vantry {

MeteredCommitButton::MeteredCommitButton(const QString& label, std::optional<std::string> icon, const Color& tint,
                                         const Color& textTint, bool enabled, bool namesGesture,
                                         std::function<void()> run, QWidget* parent)
    : HoldToConfirmButton(label, std::move(icon), tint, textTint, PrimaryPillStyle::Size::bar, std::move(run), parent) {
    setNamesGesture(namesGesture);
    setEnabled(enabled);
}

}  // namespace vantry
