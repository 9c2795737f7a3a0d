#pragma once

#include "ui/Color.h"
#include "ui/GlassLooks.h"
#include "ui/views/SurfaceContainer.h"

#include <optional>

class QVBoxLayout;

namespace vantry {

// The card behind a grouped block of content: a rounded rectangle with
// continuous corners filled so that it stands off what it lies on. The fill
// is the tint when there is one; otherwise "surface-card" against the
// environment's ground by the `CardFill` rule (a grey one small luminance
// step away when the two are too close). The card publishes its fill (a
// translucent tint laid over the ground) as the ground of its content, so a
// card in a card again stands off its parent. Under Increase Contrast a
// 1-pixel "ink-secondary" border runs inside the edge. The liquid style's
// glass needs a system this app does not run on, so the flat card is drawn
// in every case. No padding, clipping or shadow: content goes into
// `contentLayout()` (no margins), or callers lay out their own children.
class CardSurface : public SurfaceContainer {
    Q_OBJECT
public:
    CardSurface(double cornerRadius, std::optional<Color> tint = std::nullopt, QWidget* parent = nullptr);

    // A card filling `host` edge to edge; the layout its content goes in,
    // `padding` inside the card.
    static QVBoxLayout* filling(QWidget* host, double cornerRadius, int padding);

    void setTint(std::optional<Color> tint);
    double cornerRadius() const { return cornerRadius_; }

    // The colour the card is drawn in, for the ground around it now.
    Rgba fill() const;
    GlassLooks::Look look() const;
    bool drawsContrastBorder() const;

protected:
    std::optional<Rgba> groundForContent(const ViewEnvironment& around) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
    std::optional<Color> tint_;
};

}  // namespace vantry
