#pragma once

#include "ui/views/KitText.h"

namespace vantry {

// The heading over a group of rows or cards: the (translated) text in
// capitals, callout bold, tracked 0.4, in "ink-muted".
class SectionLabel : public KitText {
    Q_OBJECT
public:
    explicit SectionLabel(const QString& text, QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Heading; }

    static constexpr double kTracking = 0.4;
};

}  // namespace vantry
