#pragma once

#include "ui/views/ShadowPainter.h"

#include <QMargins>
#include <QWidget>

class QVBoxLayout;

namespace vantry {

class GlassFloatSurface;

// A floating panel (detail panels, the back panel): the floating backdrop
// (regular material) in a rounded rectangle with continuous corners, its
// content clipped to that shape, casting two shadows outside the clip
// (black 0.16 blurred 26 and 10 down, black 0.07 blurred 3 and 1 down).
// The widget keeps room for the shadows around the panel (`outset`): give
// it the panel's frame through `setPanelGeometry`. Content goes into
// `contentLayout()`.
class FloatingPanelSurface : public QWidget {
    Q_OBJECT
public:
    explicit FloatingPanelSurface(double cornerRadius, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const;
    GlassFloatSurface* body() const { return body_; }
    double cornerRadius() const { return cornerRadius_; }

    // The panel's rectangle inside the widget.
    QRect panelRect() const;
    // Places the widget so that the panel fills `panel` (parent coordinates).
    void setPanelGeometry(const QRect& panel);

    static QMargins outset();
    static const Shadow& wideShadow();
    static const Shadow& tightShadow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double cornerRadius_;
    GlassFloatSurface* body_;
};

}  // namespace vantry
