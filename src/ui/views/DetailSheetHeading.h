#pragma once

#include "ui/views/KitText.h"

namespace vantry {

// The heading of a detail sheet's slots and readouts: the text in the
// subheadline style at semibold weight in "ink-body", wrapping, read as a
// heading.
class DetailSheetHeading : public KitText {
    Q_OBJECT
public:
    explicit DetailSheetHeading(const QString& text, QWidget* parent = nullptr);

    static FontSpec font();

    QAccessible::Role accessibleRole() const override { return QAccessible::Heading; }
};

// A text in the heading style (`detailSheetHeading`).
DetailSheetHeading* detailSheetHeading(const QString& text);

}  // namespace vantry
