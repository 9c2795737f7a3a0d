#include "ui/views/FloatingPanelSurface.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/GlassFloatSurface.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

namespace vantry {

FloatingPanelSurface::FloatingPanelSurface(double cornerRadius, QWidget* parent)
    : QWidget(parent),
      cornerRadius_(cornerRadius),
      body_(new GlassFloatSurface(cornerRadius, Material::regular, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QVBoxLayout* FloatingPanelSurface::contentLayout() const {
    return body_->contentLayout();
}

const Shadow& FloatingPanelSurface::wideShadow() {
    static const Shadow shadow{QColor::fromRgbF(0, 0, 0, 0.16f), 26, {0, 10}};
    return shadow;
}

const Shadow& FloatingPanelSurface::tightShadow() {
    static const Shadow shadow{QColor::fromRgbF(0, 0, 0, 0.07f), 3, {0, 1}};
    return shadow;
}

QMargins FloatingPanelSurface::outset() {
    int side = 0;
    int top = 0;
    int bottom = 0;
    for (const Shadow* shadow : {&wideShadow(), &tightShadow()}) {
        const int reach = static_cast<int>(ShadowPainter::reach(*shadow));
        const int dy = static_cast<int>(std::ceil(shadow->offset.y()));
        side = std::max(side, reach);
        top = std::max(top, reach - dy);
        bottom = std::max(bottom, reach + dy);
    }
    return {side, top, side, bottom};
}

QRect FloatingPanelSurface::panelRect() const {
    return rect().marginsRemoved(outset());
}

void FloatingPanelSurface::setPanelGeometry(const QRect& panel) {
    setGeometry(panel.marginsAdded(outset()));
}

void FloatingPanelSurface::resizeEvent(QResizeEvent*) {
    const QRect panel = panelRect();
    body_->setGeometry(panel);
    // The clip: content never reaches past the rounded corners.
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(QPointF(0, 0), QSizeF(panel.size())), cornerRadius_);
    body_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void FloatingPanelSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ShadowPainter::paint(painter, QRectF(panelRect()), cornerRadius_, {wideShadow(), tightShadow()});
    // The body's clip is aliased; the smooth edge is drawn here, beneath it.
    GlassFloatSurface::paintBackdrop(painter, QRectF(panelRect()), cornerRadius_, body_->look(),
                                     KitEnvironment::of(this));
}

}  // namespace vantry
