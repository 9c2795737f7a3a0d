#include "network/views/DownUpBar.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

DownUpBar::DownUpBar(double down, double up, double scale, QString subject, QString spokenValue, QWidget* parent)
    : QWidget(parent), down_(down), up_(up), scale_(scale), subject_(std::move(subject)),
      spokenValue_(std::move(spokenValue)) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double DownUpBar::filledWidth(double width) const {
    if (!(scale_ > 0)) return 0;
    return std::min((down_ + up_) / scale_, 1.0) * width;
}

double DownUpBar::downWidth(double width) const {
    const double total = down_ + up_;
    return total > 0 ? down_ / total * filledWidth(width) : 0;
}

double DownUpBar::upWidth(double width) const { return std::max(filledWidth(width) - downWidth(width), 0.0); }

void DownUpBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QRectF track(rect());
    painter.fillPath(ContinuousShape::capsule(track), toQColor(environment.color(tokens::surfaceFill)));
    const double width = track.width();
    const double filled = filledWidth(width);
    if (filled <= 0) return;
    painter.setClipPath(ContinuousShape::capsule(QRectF(0, 0, filled, track.height())));
    const double down = downWidth(width);
    painter.fillRect(QRectF(0, 0, down, track.height()), toQColor(environment.color(tokens::greenAccent)));
    painter.fillRect(QRectF(down, 0, upWidth(width), track.height()), toQColor(environment.color(tokens::red)));
}

}  // namespace vantry
