#include "ui/views/CardGround.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PublishedGround.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

CardGround::CardGround(const Color& color, QWidget* parent)
    : QWidget(parent), color_(color), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    publishGround();
}

void CardGround::setColor(const Color& color) {
    color_ = color;
    publishGround();
    update();
}

void CardGround::publishGround() {
    const ViewEnvironment around = PublishedGround::surroundings(this);
    PublishedGround::publish(this, around.resolve(color_).over(around.ground()));
}

bool CardGround::event(QEvent* event) {
    if (PublishedGround::republishes(event)) publishGround();
    return QWidget::event(event);
}

void CardGround::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(color_, KitEnvironment::of(this)));
}

}  // namespace vantry
