/*
 * Stacks rows on a translucent card and supplies the colour they lie on. groundForContent and
 * paintEvent use the same token and opacity, and must change together, or the rows would work from
 * a ground that differs from the painted one.
 */
#include "ui/views/SettingsGroup.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/PublishedGround.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

SettingsGroup::SettingsGroup(QWidget* parent) : SurfaceContainer(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    contentLayout()->setSpacing(0);
    // A virtual call made in the base constructor would not reach this class's groundForContent,
    // so publishing waits until here.
    republishGround();
}

void SettingsGroup::addRow(QWidget* row) { contentLayout()->addWidget(row); }

std::optional<Rgba> SettingsGroup::groundForContent(const ViewEnvironment& around) const {
    // The fill lets a quarter of the surroundings through, so the ground is the blend.
    return around.color(tokens::surfaceCard.at(kFillOpacity)).over(around.ground());
}

void SettingsGroup::paintEvent(QPaintEvent*) {
    const ViewEnvironment around = PublishedGround::surroundings(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    painter.fillPath(ContinuousShape::roundedRect(shape, kCornerRadius),
                     toQColor(around.color(tokens::surfaceCard.at(kFillOpacity))));
    painter.strokePath(ContinuousShape::insetRoundedRect(shape, kCornerRadius, 1),
                       QPen(toQColor(around.color(tokens::hairline.at(kStrokeOpacity))), 1));
}

}  // namespace vantry
