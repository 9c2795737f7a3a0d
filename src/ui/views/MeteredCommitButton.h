#pragma once

#include "ui/views/HoldToConfirmButton.h"

namespace vantry {

// The commit button at the foot of the clean page and the uninstall review:
// the hold-to-confirm pill at the primary pill's bar size, so a removal
// starts only after a press held for 1.4 s. With `namesGesture` its text
// always reads "Hold to " and the label. Each button starts with a fresh
// hold (nothing held, its gesture not yet taught).
class MeteredCommitButton : public HoldToConfirmButton {
    Q_OBJECT
public:
    MeteredCommitButton(const QString& label, std::optional<std::string> icon, const Color& tint, const Color& textTint,
                        bool enabled, bool namesGesture, std::function<void()> run, QWidget* parent = nullptr);
};

}  // namespace vantry
