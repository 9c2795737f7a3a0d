#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// What the Running page shows before its first process scan: bones shaped
// like the headline (232 x 26 and 300 x 13), the controls row (as wide as
// offered, 20 high) and a line (340 x 11), then "Running now" over a card of
// seven rows of bones (icon, name and detail, a bar, a figure), a hairline
// above every row but the first. Read as one element, "Reading what is
// running".
class RunningAppsSkeleton : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit RunningAppsSkeleton(QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return tr("Reading what is running"); }
    bool exposesChildren() const override { return false; }
    static constexpr int kRows = 7;
};

}  // namespace vantry
