/*
 * Passes a surface's ground on to its content: when an event changes the environment for this
 * widget, the virtual hook is asked again and its answer published.
 */
#include "ui/views/SurfaceContainer.h"

#include "ui/views/KitEnvironment.h"
#include "ui/views/PublishedGround.h"

#include <QVBoxLayout>

namespace vantry {

// Nothing is published here, since a virtual call made during this constructor would not reach a
// subclass's override.
SurfaceContainer::SurfaceContainer(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

std::optional<Rgba> SurfaceContainer::groundForContent(const ViewEnvironment&) const {
    return std::nullopt;
}

void SurfaceContainer::republishGround() {
    if (const auto ground = groundForContent(PublishedGround::surroundings(this))) {
        PublishedGround::publish(this, *ground);
    }
}

bool SurfaceContainer::event(QEvent* event) {
    if (KitEnvironment::changedFor(event)) republishGround();
    return QWidget::event(event);
}

}  // namespace vantry
