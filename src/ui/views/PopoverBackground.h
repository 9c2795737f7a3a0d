#pragma once

#include "ui/Material.h"
#include "ui/ViewEnvironment.h"

#include "ui/views/SurfaceContainer.h"

namespace vantry {

// The ground behind a popover's or sheet's content (the tool sheet, the
// profile sheet, the transcripts browser), to the window's edges: the
// platform's translucent material under "surface-floor" at 0.85, or
// "surface-floor" alone under Reduce Transparency. No material can be drawn
// here (it stands in with "surface-floor"), so the ground is "surface-floor"
// either way. Content goes into `contentLayout()` (no margins).
class PopoverBackground : public SurfaceContainer {
    Q_OBJECT
public:
    explicit PopoverBackground(Material material = Material::popover, QWidget* parent = nullptr);

    Material material() const { return material_; }
    // Whether the material layer would be drawn (Reduce Transparency off).
    bool usesMaterial() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Material material_;
};

}  // namespace vantry
