#pragma once

#include "ui/Color.h"
#include "ui/views/SurfaceContainer.h"

namespace vantry {

// What a screen or a modal frame says its cards lie on: paints the colour
// over its whole area and makes it the ground of everything inside, so the
// cards there stand off it. Content goes into `contentLayout()` (no margins).
class CardGround : public SurfaceContainer {
    Q_OBJECT
public:
    explicit CardGround(const Color& color, QWidget* parent = nullptr);

    void setColor(const Color& color);
    const Color& color() const { return color_; }

protected:
    std::optional<Rgba> groundForContent(const ViewEnvironment& around) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_;
};

}  // namespace vantry
