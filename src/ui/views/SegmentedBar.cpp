#include "ui/views/SegmentedBar.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/OfferedWidth.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace vantry {

SegmentedBar::SegmentedBar(std::vector<Part> parts, std::optional<double> width, double height, double radius,
                           double gap, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), width_(width), height_(height), radius_(radius), gap_(gap) {
    hideFromAccessibility(this);
    fixWidthOrTakeOffered(this, width_, height_);
}

void SegmentedBar::setParts(std::vector<Part> parts) {
    parts_ = std::move(parts);
    update();
}

std::vector<QRectF> SegmentedBar::partRects() const {
    std::vector<double> shares;
    for (const Part& part : parts_) shares.push_back(part.share);
    std::vector<QRectF> rects;
    double x = 0;
    for (double partWidth : widths(shares, width_.value_or(width()), gap_)) {
        rects.emplace_back(x, 0, partWidth, height_);
        x += partWidth + gap_;
    }
    return rects;
}

QSize SegmentedBar::sizeHint() const {
    return {static_cast<int>(std::ceil(width_.value_or(120))), static_cast<int>(std::ceil(height_))};
}

void SegmentedBar::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath clip = ContinuousShape::roundedRect(QRectF(0, 0, width_.value_or(width()), height_), radius_);
    const auto rects = partRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].width() <= 0) continue;
        QPainterPath part;
        part.addRect(rects[i]);
        const QColor hue = qcolor(parts_[i].hue, environment);
        if (parts_.size() == 1) {
            QLinearGradient lone(rects[i].topLeft(), rects[i].topRight());
            lone.setColorAt(0, qcolor(parts_[i].hue.softened(kLoneSoftening), environment));
            lone.setColorAt(1, hue);
            painter.fillPath(part.intersected(clip), lone);
        } else {
            painter.fillPath(part.intersected(clip), hue);
        }
    }
}

}  // namespace vantry
