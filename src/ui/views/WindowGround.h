#pragma once

#include "ui/Color.h"
#include "ui/ViewEnvironment.h"

#include "ui/views/SurfaceContainer.h"

class QPainter;

namespace vantry {

// A window's ground: the base colour with the "windowGlow" gradient (a
// faint brand wash from the top that is gone by 45 % of the height) laid
// over it, reaching every edge. The dashboard puts its content on it with
// "surface-well". Content goes into `contentLayout()` (no margins).
class WindowGround : public SurfaceContainer {
    Q_OBJECT
public:
    explicit WindowGround(const Color& base, QWidget* parent = nullptr);

    const Color& base() const { return base_; }

    // Paints the ground into `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const Color& base, const ViewEnvironment& environment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color base_;
};

}  // namespace vantry
