#include "ui/views/GlassGroup.h"

#include "ui/views/KitEnvironment.h"

#include <QVBoxLayout>

namespace vantry {

GlassGroup::GlassGroup(double spacing, QWidget* parent)
    : QWidget(parent), spacing_(spacing), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

GlassLooks::Look GlassGroup::look() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return GlassLooks::card(environment.cardStyle, environment.reduceTransparency);
}

}  // namespace vantry
