#pragma once

#include "ui/views/SurfaceContainer.h"

namespace vantry {

// The ground of the menu-bar popover's root: clear, so the popover window's
// own background shows, or "surface-floor" under Reduce Transparency.
class PopoverGlass : public SurfaceContainer {
    Q_OBJECT
public:
    explicit PopoverGlass(QWidget* parent = nullptr);

    bool isClear() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantry
