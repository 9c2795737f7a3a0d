#pragma once

#include "ui/views/SurfaceContainer.h"

namespace vantry {

// The card that holds a group of settings rows: the rows stacked top to
// bottom with no spacing and no separators of its own, on a rounded
// rectangle (radius 12, continuous corners) filled with "surface-card" at
// 75 %, stroked inside its edge with a 1-pixel separator line at 60 %. The
// liquid card style needs glass this app does not draw, so the flat card
// shows in every style. The card is the ground of its rows.
class SettingsGroup : public SurfaceContainer {
    Q_OBJECT
public:
    explicit SettingsGroup(QWidget* parent = nullptr);

    void addRow(QWidget* row);

    static constexpr double kCornerRadius = 12;
    static constexpr double kFillOpacity = 0.75;
    static constexpr double kStrokeOpacity = 0.6;

protected:
    std::optional<Rgba> groundForContent(const ViewEnvironment& around) const override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantry
