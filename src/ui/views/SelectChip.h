#pragma once

#include "ui/views/KitTextButton.h"

namespace vantry {

// A selectable chip: the caption (callout, semibold) centred in as much
// width as it is offered, on a 14-pixel rounded plate 16 pixels taller than
// the text (8 above and below, 4 at the sides): selected, "teal-2" text on
// "teal" at 0.12 with a "teal" 0.35 rim; otherwise "ink-muted" on
// "surface-card" with a separator rim. A new `selected` redraws at once.
// Read as a button, and as selected only while it is.
class SelectChip : public KitTextButton {
    Q_OBJECT
public:
    SelectChip(const QString& text, bool selected, std::function<void()> action, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    Color captionColor() const override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

    static constexpr double kCornerRadius = 14;

protected:
    void paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) override;

private:
    bool selected_;
};

}  // namespace vantry
