/*
 * Fills its area with one colour and publishes the result as the ground for its content, again
 * whenever the colour changes.
 */
#include "ui/views/CardGround.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PublishedGround.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

CardGround::CardGround(const Color& color, QWidget* parent) : SurfaceContainer(parent), color_(color) {
    republishGround();
}

void CardGround::setColor(const Color& color) {
    color_ = color;
    republishGround();
    update();
}

std::optional<Rgba> CardGround::groundForContent(const ViewEnvironment& around) const {
    // A translucent colour is laid over the surrounding ground, so content sees the colour that
    // actually shows.
    return around.resolve(color_).over(around.ground());
}

void CardGround::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(color_, KitEnvironment::of(this)));
}

}  // namespace vantry
