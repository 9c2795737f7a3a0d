#include "overview/views/ReceiptBody.h"

#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetStateLine.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace vantry {

ReceiptLine::ReceiptLine(const ActReceipt::Line& line, QWidget* parent)
    : WidgetPart(true, parent),
      label_(QString::fromStdString(line.label), WidgetFont::note(), WidgetTextLayout::Lines::wrapped),
      value_(QString::fromStdString(line.value), WidgetFont::mono(), WidgetTextLayout::Lines::one) {}

ReceiptLine::Placed ReceiptLine::placed(qreal width) const {
    Placed at;
    // The value keeps its own width while it leaves the label half the line; beyond that it is cut.
    const qreal gaps = 2 * kSpacing + kSpacerMinimum;
    const qreal natural = value_.size(1e6).width();
    at.valueRoom = std::max<qreal>(std::min(natural, (width - gaps) / 2), 0);
    at.labelRoom = std::max<qreal>(width - gaps - at.valueRoom, 0);
    const QSizeF label = label_.size(at.labelRoom);
    const QSizeF value = value_.size(at.valueRoom);
    at.label = QRectF(QPointF(0, 0), label);
    const qreal valueTop = label_.ascent() - value_.ascent();
    at.value = QRectF(QPointF(width - value.width(), valueTop), value);
    // A value taller than the label's first line lowers the label instead.
    if (valueTop < 0) {
        at.label.translate(0, -valueTop);
        at.value.moveTop(0);
    }
    return at;
}

QRectF ReceiptLine::labelRect() const {
    return placed(width()).label;
}

QRectF ReceiptLine::valueRect() const {
    return placed(width()).value;
}

QString ReceiptLine::shownValue() const {
    return value_.shown(placed(width()).valueRoom);
}

QSizeF ReceiptLine::sizeFor(qreal width) const {
    const Placed at = placed(width);
    return {width, std::max(at.label.bottom(), at.value.bottom())};
}

void ReceiptLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const Placed at = placed(width());
    painter.setPen(color(WidgetInk::ink(0.7)));
    label_.paint(painter, at.label.topLeft(), at.labelRoom);
    painter.setPen(color(WidgetInk::ink()));
    value_.paint(painter, at.value.topLeft(), at.valueRoom);
}

ReceiptBody::ReceiptBody(ReceiptContent content, QWidget* parent)
    : WidgetBody(false, parent), content_(std::move(content)) {
    rebuild();
}

void ReceiptBody::setContent(ReceiptContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    rebuild();
}

void ReceiptBody::rebuild() {
    dropMade();
    lines_.clear();
    const ReceiptContent& c = content_;
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    headline_ = add(new WidgetHeadline(QString::fromStdString(c.act)));
    QStringList spoken;
    for (const ActReceipt::Line& line : c.lines) {
        lines_.push_back(add(new ReceiptLine(line)));
        spoken << QString::fromStdString(line.label) + QLatin1Char(' ') + QString::fromStdString(line.value);
    }
    setSpoken(QString::fromStdString(c.act), spoken.join(QStringLiteral(", ")));
    layOut();
}

void ReceiptBody::layOut() {
    std::vector<Item> items{Item::of(stateLine_), Item::space(10), Item::of(headline_)};
    if (lines_.empty()) {
        // The lines' room stays, empty.
        Item empty = room(0);
        empty.before = kLinesTop;
        items.push_back(empty);
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        items.push_back(Item::of(lines_[i], i == 0 ? kLinesTop : kLineSpacing));
    }
    layColumn(items, inside());
}

}  // namespace vantry
