#include "ui/views/KitGradient.h"

#include "ui/views/KitColor.h"

namespace vantry {

QLinearGradient qgradient(const GradientToken& gradient, const QRectF& rect, const ViewEnvironment& environment) {
    auto at = [&rect](UnitPoint point) {
        return QPointF(rect.left() + point.x * rect.width(), rect.top() + point.y * rect.height());
    };
    QLinearGradient linear(at(gradient.start), at(gradient.end));
    for (int i = 0; i < gradient.count; ++i) {
        const GradientStop& stop = gradient.stops[static_cast<std::size_t>(i)];
        linear.setColorAt(stop.location, toQColor(environment.color(stop.color)));
    }
    return linear;
}

}  // namespace vantry
