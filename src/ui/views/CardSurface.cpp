/*
 * Draws a rounded card whose fill depends on the ground around it, and publishes that fill as the
 * ground for its content. Painting and publishing both go through `fill()`, so nested cards
 * measure themselves against the colour really drawn.
 */
#include "ui/views/CardSurface.h"

#include "ui/CardFill.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PublishedGround.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

QVBoxLayout* CardSurface::filling(QWidget* host, double cornerRadius, int padding) {
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardSurface(cornerRadius);
    outer->addWidget(card);
    QVBoxLayout* column = card->contentLayout();
    column->setContentsMargins(padding, padding, padding, padding);
    return column;
}

CardSurface::CardSurface(double cornerRadius, std::optional<Color> tint, QWidget* parent)
    : SurfaceContainer(parent), cornerRadius_(cornerRadius), tint_(std::move(tint)) {
    // Called here, with the tint already set, because a base constructor cannot reach this class's
    // `groundForContent()`.
    republishGround();
}

void CardSurface::setTint(std::optional<Color> tint) {
    tint_ = std::move(tint);
    republishGround();
    update();
}

Rgba CardSurface::fill() const {
    // Read from the surroundings, not from the ground the card itself publishes, which would make
    // the fill depend on itself.
    const ViewEnvironment around = PublishedGround::surroundings(this);
    // A tint is used as given, without the adjustment against the ground.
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

std::optional<Rgba> CardSurface::groundForContent(const ViewEnvironment& around) const {
    // A translucent tint is flattened here, while `paintEvent` draws it unflattened over what is
    // already there.
    return fill().over(around.ground());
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
