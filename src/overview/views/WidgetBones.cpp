#include "overview/views/WidgetBones.h"

#include "overview/views/WidgetCard.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"


#include <QPainter>

namespace vantry {

WidgetBones::WidgetBones(WidgetArchetype archetype, QWidget* parent) : QWidget(parent), archetype_(archetype) {
    AccessibleControl::installFactory();
    setAccessibleName(tr("Still reading"));
}

std::vector<WidgetBonesLayout::Bone> WidgetBones::bones() const {
    constexpr double inset = WidgetCard::kInset;
    auto layout = WidgetBonesLayout::of(archetype_, width() - 2 * inset, height() - 2 * inset,
                                        WidgetCard::lookFor(this).wide());
    for (auto& bone : layout.bones) {
        bone.x += inset;
        bone.y += inset;
    }
    return layout.bones;
}

void WidgetBones::paintEvent(QPaintEvent*) {
    const WidgetCardLook look = WidgetCard::lookFor(this);
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look.arrangingOpacity());
    const double opacity = environment.reduceTransparency ? 0.16 : look.veilOpacity();
    const QColor fill = toQColor(WidgetInk::ink(opacity).resolve(look, environment.colorScheme));
    const auto placed = bones();
    // Drawn straight, not through the shape pictures: the blocks show for
    // moments before the first reading and are painted about once, so a
    // picture kept of each would only hold memory for the rest of the run.
    WidgetCard::paintCut(this, painter, [&](QPainter& into) {
        for (const auto& bone : placed) {
            into.fillPath(ContinuousShape::roundedRect(QRectF(bone.x, bone.y, bone.width, bone.height), bone.radius),
                          fill);
        }
    });
}

}  // namespace vantry
