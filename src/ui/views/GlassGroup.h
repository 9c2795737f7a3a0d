#pragma once

#include "ui/GlassLooks.h"

#include "ui/views/SurfaceContainer.h"

namespace vantry {

// Gathers the glass surfaces it holds into one glass container when cards
// are glass (the liquid style, Reduce Transparency off, a system with
// glass). Otherwise, which is always the case here, it adds nothing: the
// content is laid out exactly as if the group were absent, and `spacing`
// has no effect. Content goes into `contentLayout()` (no margins).
class GlassGroup : public SurfaceContainer {
    Q_OBJECT
public:
    explicit GlassGroup(double spacing, QWidget* parent = nullptr);

    double spacing() const { return spacing_; }
    GlassLooks::Look look() const;

private:
    double spacing_;
};

}  // namespace vantry
