/*
 * Sets an optional picture, a name and an optional value on one centred line. placed works out all
 * the geometry for a given width, and sizing, painting and the rectangle getters go through it, so
 * they agree on where things are. Nothing is cached there: it is computed again at each call from
 * the current texts.
 */
#include "overview/views/WidgetFoot.h"

#include "overview/views/WidgetFont.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

// A leading size without a drawing function is dropped, so no room is kept for it. The size is
// settled before the function is moved from, because leadingSize_ is declared ahead of leading_.
WidgetFoot::WidgetFoot(const QString& name, const std::optional<QString>& value, QWidget* parent, QSizeF leadingSize,
                       Leading leading)
    : WidgetPart(true, parent),
      name_(name, WidgetFont::footName(), WidgetTextLayout::Lines::one),
      value_(value),
      valueText_(value.value_or(QString()), WidgetFont::mono(), WidgetTextLayout::Lines::wrapped),
      leadingSize_(leading ? leadingSize : QSizeF()),
      leading_(std::move(leading)) {}

void WidgetFoot::setTexts(const QString& name, const std::optional<QString>& value) {
    if (name == name_.text() && value == value_) return;
    name_ = WidgetTextLayout(name, WidgetFont::footName(), WidgetTextLayout::Lines::one);
    value_ = value;
    valueText_ = WidgetTextLayout(value.value_or(QString()), WidgetFont::mono(), WidgetTextLayout::Lines::wrapped);
    update();
}

WidgetFoot::Placed WidgetFoot::placed(qreal width) const {
    Placed placed;
    qreal x = 0;
    if (leading_) {
        placed.leading = QRectF(QPointF(0, 0), leadingSize_);
        x = leadingSize_.width() + kSpacing;
    }
    // The value keeps its natural width where it can; the name gets the rest.
    QSizeF value;
    // Measured before the name, as the name's room depends on it. At a width of 200 with a picture
    // 16 wide, x is 24 and the value may take 172; if it needs 50, the name gets 200 - 24 - 54 =
    // 122. The floor of 1 keeps the offered width positive on a very narrow line.
    if (value_) value = valueText_.size(std::max<qreal>(width - x - kValueGap, 1));
    placed.nameRoom = std::max<qreal>(width - x - (value_ ? kValueGap + value.width() : 0), 0);
    const QSizeF name = name_.size(placed.nameRoom);
    placed.name = QRectF(x, 0, name.width(), name.height());
    if (value_) placed.value = QRectF(width - value.width(), 0, value.width(), value.height());
    const qreal line = std::max({placed.leading.height(), name.height(), value.height()});
    // Everything is centred on the line.
    placed.leading.moveTop((line - placed.leading.height()) / 2);
    // The tops can be set only now, once the tallest of the three parts has given the line its
    // height.
    placed.name.moveTop((line - name.height()) / 2);
    placed.value.moveTop((line - value.height()) / 2);
    placed.height = line + kBottom;
    return placed;
}

QString WidgetFoot::shownName() const { return name_.shown(placed(width()).nameRoom); }
QRectF WidgetFoot::nameRect() const { return placed(width()).name; }
QRectF WidgetFoot::valueRect() const { return placed(width()).value; }

QSizeF WidgetFoot::sizeFor(qreal width) const {
    const Placed at = placed(width);
    return {value_ ? width : at.name.right(), at.height};
}

void WidgetFoot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const Placed at = placed(width());
    if (leading_) leading_(painter, at.leading);
    painter.setPen(color(WidgetInk::ink(0.7)));
    name_.paint(painter, at.name.topLeft(), at.nameRoom);
    if (value_) {
        painter.setPen(color(WidgetInk::quiet()));
        // Offers the width used for measuring in placed, since the name's left edge is x there; a
        // different width could wrap the value differently from its box.
        valueText_.paint(painter, at.value.topLeft(), std::max<qreal>(width() - at.name.left() - kValueGap, 1));
    }
}

}  // namespace vantry
