#pragma once

#include "ui/GlassLooks.h"
#include "ui/Material.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/SurfaceContainer.h"

class QPainter;

namespace vantry {

// The backdrop of a surface that floats above a page (overlays, panels, the
// action bar): platform glass where the system has it, else the fallback
// material, else (Reduce Transparency) a solid "surface-panel" plate, in a
// rounded rectangle with continuous corners. Neither glass nor a material
// can be drawn here, so the backdrop is always the solid plate, and its
// content reads "surface-panel" as its ground (glass would leave the ground
// alone). Unlike cards it ignores the card style. Content goes into
// `contentLayout()` (no margins).
class GlassFloatSurface : public SurfaceContainer {
    Q_OBJECT
public:
    GlassFloatSurface(double cornerRadius, Material fallback, QWidget* parent = nullptr);

    Material fallback() const { return fallback_; }
    GlassLooks::Look look() const;

    // The backdrop in `rect` for a look; the ground it gives its content
    // (nothing for glass, which leaves the ground as it was).
    static void paintBackdrop(QPainter& painter, const QRectF& rect, double cornerRadius, GlassLooks::Look look,
                              const ViewEnvironment& environment);
    static std::optional<Rgba> groundFor(GlassLooks::Look look, const ViewEnvironment& environment);

protected:
    std::optional<Rgba> groundForContent(const ViewEnvironment& around) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
    Material fallback_;
};

}  // namespace vantry
