#include "ui/views/CardSurface.h"

#include "ui/CardFill.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PublishedGround.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

CardSurface::CardSurface(double cornerRadius, std::optional<Color> tint, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), tint_(std::move(tint)), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    publishGround();
}

void CardSurface::setTint(std::optional<Color> tint) {
    tint_ = std::move(tint);
    publishGround();
    update();
}

Rgba CardSurface::fill() const {
    const ViewEnvironment around = PublishedGround::surroundings(this);
    if (tint_) return around.resolve(*tint_);
    return CardFill::fill(around.ground(), around.color(tokens::surfaceCard));
}

GlassLooks::Look CardSurface::look() const {
    const ViewEnvironment around = PublishedGround::surroundings(this);
    return GlassLooks::card(around.cardStyle, around.reduceTransparency);
}

bool CardSurface::drawsContrastBorder() const {
    return look() != GlassLooks::Look::glass && PublishedGround::surroundings(this).increaseContrast;
}

void CardSurface::publishGround() {
    PublishedGround::publish(this, fill().over(PublishedGround::surroundings(this).ground()));
}

bool CardSurface::event(QEvent* event) {
    if (PublishedGround::republishes(event)) publishGround();
    return QWidget::event(event);
}

void CardSurface::paintEvent(QPaintEvent*) {
    const ViewEnvironment around = PublishedGround::surroundings(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    painter.fillPath(ContinuousShape::roundedRect(shape, cornerRadius_), toQColor(fill()));
    if (drawsContrastBorder()) {
        painter.strokePath(ContinuousShape::insetRoundedRect(shape, cornerRadius_, 1),
                           QPen(toQColor(around.color(tokens::inkSecondary)), 1));
    }
}

}  // namespace vantry
