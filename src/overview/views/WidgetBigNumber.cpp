#include "overview/views/WidgetBigNumber.h"

#include "overview/views/WidgetFont.h"
#include "ui/views/NumericRoll.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vantry {

WidgetBigNumber::WidgetBigNumber(const QString& value, const std::optional<QString>& unit,
                                 std::optional<double> numeric, const std::optional<QString>& whole, QWidget* parent)
    : WidgetPart(true, parent), roll_(new NumericRoll(this)) {
    connect(roll_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
    setFigure(value, unit, numeric, whole);
}

void WidgetBigNumber::setFigure(const QString& value, const std::optional<QString>& unit,
                                std::optional<double> numeric, const std::optional<QString>& whole) {
    value_ = value;
    unit_ = unit;
    whole_ = whole;
    unitText_ = WidgetTextLayout(unit.value_or(QString()), WidgetFont::figureUnit(), WidgetTextLayout::Lines::natural);
    wholeText_ = WidgetTextLayout(whole.value_or(QString()), WidgetFont::mono(), WidgetTextLayout::Lines::one);
    roll_->setFigure(value, numeric, environment().reduceMotion);
    updateGeometry();
    update();
}

WidgetBigNumber::Placed WidgetBigNumber::placed(qreal width) const {
    const QFontMetricsF figure(WidgetFont::figure());
    const qreal ascent = figure.ascent();
    Placed placed;
    placed.value = QRectF(0, 0, figure.horizontalAdvance(value_), figure.height());
    qreal x = placed.value.right();
    qreal bottom = figure.height();
    if (unit_) {
        const QSizeF unit = unitText_.size(width);
        placed.unit = QRectF(x + kSpacing, ascent - unitText_.ascent(), unit.width(), unit.height());
        x = placed.unit.right();
        bottom = std::max(bottom, placed.unit.bottom());
    }
    if (whole_) {
        const qreal room = std::max<qreal>(width - x - kWholeGap, 0);
        placed.wholeRoom = room;
        const QSizeF whole = wholeText_.size(room);
        placed.whole = QRectF(std::max(width - whole.width(), x + kWholeGap), ascent - wholeText_.ascent(),
                              whole.width(), whole.height());
        bottom = std::max(bottom, placed.whole.bottom());
    }
    placed.height = bottom;
    return placed;
}

QRectF WidgetBigNumber::valueRect() const { return placed(width()).value; }
QRectF WidgetBigNumber::unitRect() const { return placed(width()).unit; }
QRectF WidgetBigNumber::wholeRect() const { return placed(width()).whole; }

QSizeF WidgetBigNumber::sizeFor(qreal width) const {
    const Placed at = placed(width);
    // With a whole the row takes the width offered; without, its own.
    const qreal used = whole_ ? width : std::max(at.value.right(), at.unit.right());
    return {used, at.height};
}

void WidgetBigNumber::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const Placed at = placed(width());
    roll_->paint(painter, at.value.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, WidgetFont::figure(),
                 color(WidgetInk::ink()));
    painter.setPen(color(WidgetInk::quiet()));
    if (unit_) unitText_.paint(painter, at.unit.topLeft(), width());
    if (whole_) wholeText_.paint(painter, at.whole.topLeft(), at.wholeRoom);
}

}  // namespace vantry
