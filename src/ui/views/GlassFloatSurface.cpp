#include "ui/views/GlassFloatSurface.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/PublishedGround.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

GlassFloatSurface::GlassFloatSurface(double cornerRadius, Material fallback, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), fallback_(fallback), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    publishGround();
}

GlassLooks::Look GlassFloatSurface::look() const {
    return GlassLooks::floating(PublishedGround::surroundings(this).reduceTransparency);
}

void GlassFloatSurface::paintBackdrop(QPainter& painter, const QRectF& rect, double cornerRadius,
                                      GlassLooks::Look look, const ViewEnvironment& environment) {
    // Glass is never chosen here; a material stands in with its solid colour.
    if (look == GlassLooks::Look::glass) return;
    painter.fillPath(ContinuousShape::roundedRect(rect, cornerRadius),
                     toQColor(environment.color(tokens::surfacePanel)));
}

std::optional<Rgba> GlassFloatSurface::groundFor(GlassLooks::Look look, const ViewEnvironment& environment) {
    if (look == GlassLooks::Look::glass) return std::nullopt;
    return environment.color(tokens::surfacePanel);
}

void GlassFloatSurface::publishGround() {
    const ViewEnvironment around = PublishedGround::surroundings(this);
    if (const auto ground = groundFor(look(), around)) PublishedGround::publish(this, *ground);
}

bool GlassFloatSurface::event(QEvent* event) {
    if (PublishedGround::republishes(event)) publishGround();
    return QWidget::event(event);
}

void GlassFloatSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter, QRectF(rect()), cornerRadius_, look(), PublishedGround::surroundings(this));
}

}  // namespace vantry
