#pragma once

#include "model/BentoWidget.h"
#include "overview/WidgetBonesLayout.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// What a card shows until it has something to show: plain rounded blocks
// in a fixed arrangement of the widget's archetype (`WidgetBonesLayout`),
// the card's ink at the veil opacity (0.16 under Reduce Transparency),
// covering the whole card with its blocks 20 inside the edge and its bands
// cut to the card's shape. Static; read as one element, "Still reading".
class WidgetBones : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit WidgetBones(WidgetArchetype archetype, QWidget* parent = nullptr);

    WidgetArchetype archetype() const { return archetype_; }
    // The blocks at the current size, in the widget's coordinates.
    std::vector<WidgetBonesLayout::Bone> bones() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetArchetype archetype_;
};

}  // namespace vantry
