#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// What the strip of running apps shows before its first tile: three
// placeholder tiles (164 square, inset 14) of bones, an icon and two lines
// at the top, three lines at the foot, from the leading edge. Read as the
// one phrase "Reading what is running", not as three tiles.
class StripSkeletonRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit StripSkeletonRow(QWidget* parent = nullptr);

    static constexpr int kTiles = 3;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return tr("Reading what is running"); }
};

}  // namespace vantry
