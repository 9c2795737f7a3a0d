#pragma once

#include "ui/Color.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QWidget>

#include <optional>
#include <utility>

namespace vantry {

// A panel of a fill with continuous corners of `radius` and, when given, a
// one-point rim, both half a point inside the panel's edge so the rim falls
// on whole pixels. Whatever the panel's layout holds stands on it.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(Color fill, std::optional<Color> rim, double radius, QWidget* parent = nullptr)
        : QWidget(parent), fill_(fill), rim_(std::move(rim)), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_);
        painter.fillPath(shape, qcolor(fill_, environment));
        if (rim_) {
            painter.setPen(QPen(qcolor(*rim_, environment), 1));
            painter.drawPath(shape);
        }
    }

private:
    Color fill_;
    std::optional<Color> rim_;
    double radius_;
};

}  // namespace vantry
