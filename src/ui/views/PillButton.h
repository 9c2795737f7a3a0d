#pragma once

#include "ui/Color.h"
#include "ui/views/KitTextButton.h"

namespace vantry {

class DefaultActionShortcut;

// The capsule button pages use for their main and secondary actions: the
// caption (callout, semibold) padded 16 by 8 on a capsule of the accent
// (filled, white caption) or inside a 1-pixel outline of the accent at 0.5
// (outlined, caption in the accent). With `isDefault` Return in its window
// clicks it; otherwise it has no shortcut at all.
class PillButton : public KitTextButton {
    Q_OBJECT
public:
    // A filled capsule, or an outline (also the action button's weight).
    enum class Weight { filled, outlined };

    PillButton(const QString& label, Weight weight, const Color& accent, bool isDefault, std::function<void()> action,
               QWidget* parent = nullptr);

    Weight weight() const { return weight_; }
    const Color& accent() const { return accent_; }
    bool isDefault() const;

    Color captionColor() const override;

    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 8;
    static constexpr double kOutlineOpacity = 0.5;

protected:
    void paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) override;

private:
    Weight weight_;
    Color accent_;
    DefaultActionShortcut* returnKey_;
};

}  // namespace vantry
