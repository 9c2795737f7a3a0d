#pragma once

#include "ui/ChipTier.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// A short value in a capsule coloured by how the reading stands (the
// checkup's tier): the text padded 10 by 4 on a continuous capsule. It keeps
// its full width (never wraps or cuts) and pushes its neighbours instead.
// Read as the value, with the tier's word as its description.
class StatusChip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Style {
        FontSpec font;
        ColorToken ink;
        ColorToken fill;
    };
    static Style style(ChipTier tier);

    StatusChip(const QString& value, ChipTier tier, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setTier(ChipTier tier);
    const QString& value() const { return value_; }
    ChipTier tier() const { return tier_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return value_; }

    static constexpr int kPaddingX = 10;
    static constexpr int kPaddingY = 4;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QString value_;
    ChipTier tier_;
};

}  // namespace vantry
