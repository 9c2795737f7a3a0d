#pragma once

#include "ui/views/FloatingPanelSurface.h"

#include <functional>

namespace vantry {

// The back face of a card that turns over to show more (the app tiles of
// the running-apps board): a floating panel that fills the card's frame
// (`setPanelGeometry` with the card's rectangle) with its content at the top
// left, comes in growing from 96 % while fading in and leaves the reverse
// way (a fade alone under Reduce Motion), and closes on Escape while it has
// the keyboard focus. The content is added with `setContent`.
class BackPanel : public FloatingPanelSurface {
    Q_OBJECT
public:
    BackPanel(double cornerRadius, std::function<void()> dismiss, QWidget* parent = nullptr);

    // The panel takes the widget and holds it at its top left.
    void setContent(QWidget* content);

    void appear();
    void disappear();

    static constexpr double kHiddenScale = 0.96;

private:
    std::function<void()> dismiss_;
};

}  // namespace vantry
