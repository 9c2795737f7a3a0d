#include "ui/views/KeyCapLabel.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

QFont capFont(const ViewEnvironment& environment) {
    return KitText::fontFor({11, FontWeight::regular, FontDesign::monospaced}, environment);
}

}  // namespace

KeyCapLabel::KeyCapLabel(const QString& key, bool onTint, QWidget* parent)
    : QWidget(parent), key_(key), onTint_(onTint) {
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF KeyCapLabel::capSize(const QString& key, const ViewEnvironment& environment) {
    const QFontMetricsF metrics(capFont(environment));
    return {std::max(kMinimumWidth, metrics.horizontalAdvance(key) + 2 * kPaddingX),
            std::max(kMinimumHeight, metrics.height())};
}

void KeyCapLabel::paint(QPainter& painter, const QRectF& rect, const QString& key, bool onTint,
                        const ViewEnvironment& environment) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::roundedRect(rect, kCornerRadius),
                     toQColor(environment.color(onTint ? tokens::white.at(0.16) : tokens::surfaceCard)));
    painter.strokePath(ContinuousShape::insetRoundedRect(rect, kCornerRadius, 1),
                       QPen(toQColor(environment.color(onTint ? tokens::white.at(0.30) : tokens::hairline)), 1));
    painter.setFont(capFont(environment));
    painter.setPen(toQColor(environment.color(onTint ? tokens::white : tokens::inkLabel)));
    painter.drawText(rect, Qt::AlignCenter, key);
    painter.restore();
}

QSize KeyCapLabel::sizeHint() const {
    const QSizeF size = capSize(key_, KitEnvironment::of(this));
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void KeyCapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), key_, onTint_, KitEnvironment::of(this));
}

}  // namespace vantry
