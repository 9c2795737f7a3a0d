/*
 * Paints the solid plate behind floating content and tells that content which ground it stands on.
 * The look follows from Reduce Transparency in the published surroundings, and both the painting
 * and the ground depend on it.
 */
#include "ui/views/GlassFloatSurface.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/PublishedGround.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

GlassFloatSurface::GlassFloatSurface(double cornerRadius, Material fallback, QWidget* parent)
    : SurfaceContainer(parent), cornerRadius_(cornerRadius), fallback_(fallback) {
    // While the base constructor runs, virtual calls cannot reach this class's groundForContent,
    // so the ground is published from this body.
    republishGround();
}

GlassLooks::Look GlassFloatSurface::look() const {
    return GlassLooks::floating(PublishedGround::surroundings(this).reduceTransparency);
}

void GlassFloatSurface::paintBackdrop(QPainter& painter, const QRectF& rect, double cornerRadius, GlassLooks::Look look,
                                      const ViewEnvironment& environment) {
    // Glass is never chosen here; a material stands in with its solid colour.
    if (look == GlassLooks::Look::glass) return;
    painter.fillPath(ContinuousShape::roundedRect(rect, cornerRadius),
                     toQColor(environment.color(tokens::surfacePanel)));
}

std::optional<Rgba> GlassFloatSurface::groundFor(GlassLooks::Look look, const ViewEnvironment& environment) {
    if (look == GlassLooks::Look::glass) return std::nullopt;
    // This must stay the token that paintBackdrop fills with, or content would pick its colours
    // for a ground that is not there.
    return environment.color(tokens::surfacePanel);
}

std::optional<Rgba> GlassFloatSurface::groundForContent(const ViewEnvironment& around) const {
    return groundFor(GlassLooks::floating(around.reduceTransparency), around);
}

void GlassFloatSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter, QRectF(rect()), cornerRadius_, look(), PublishedGround::surroundings(this));
}

}  // namespace vantry
