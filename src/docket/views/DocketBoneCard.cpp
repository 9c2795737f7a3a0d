#include "docket/views/DocketBoneCard.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/Bone.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

namespace {
constexpr double kPadding = 14;
}

DocketBoneCard::DocketBoneCard(QWidget* parent) : QWidget(parent) {
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(static_cast<int>(kHeight));
}

std::vector<QRectF> DocketBoneCard::boneRects() const {
    const double inner = std::max(width() - 2 * kPadding, 0.0);
    const double bottom = std::max(static_cast<double>(height()), kHeight) - kPadding;
    return {
        QRectF(kPadding, kPadding + (34 - 26) / 2.0, std::min(78.0, inner), 26),
        QRectF(kPadding, kPadding + 34 + 10, std::max(inner - 16, 0.0), 13),
        QRectF(kPadding, kPadding + 34 + 10 + 13 + 8, std::min(inner, 120.0), 11),
        QRectF(kPadding, bottom - 28, std::min(96.0, inner), 28),
    };
}

void DocketBoneCard::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.fillPath(ContinuousShape::roundedRect(box, 20), toQColor(environment.color("widget-paper")));
    // The bones are the kit's, in the paper card's own ink.
    const double opacity = Bone::fill(environment.reduceTransparency).opacity;
    const QColor fill = toQColor(environment.color(ColorToken("widget-ink", opacity)));
    const std::vector<QRectF> bones = boneRects();
    for (std::size_t index = 0; index < bones.size(); ++index) {
        painter.fillPath(ContinuousShape::roundedRect(bones[index], index + 1 == bones.size() ? 9 : 3), fill);
    }
}

}  // namespace vantry
