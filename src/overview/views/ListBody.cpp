#include "overview/views/ListBody.h"

#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetRows.h"
#include "overview/views/WidgetStateLine.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

ListCountLine::ListCountLine(const QString& count, const QString& caption, QWidget* parent)
    : WidgetPart(true, parent),
      count_(count, WidgetFont::bigFigure(), WidgetTextLayout::Lines::natural),
      caption_(caption, WidgetFont::custom({17, FontWeight::medium, FontDesign::standard, true}),
               WidgetTextLayout::Lines::one) {}

ListCountLine::Placed ListCountLine::placed(qreal width) const {
    Placed at;
    const QSizeF count = count_.size(1e6);
    const qreal room = std::max<qreal>(width - count.width() - kSpacing, 0);
    const QSizeF caption = caption_.empty() ? QSizeF() : caption_.size(room);
    // One baseline: the caption's first line on the count's.
    const qreal shift = count_.ascent() - caption_.ascent();
    at.count = QRectF(QPointF(0, std::max<qreal>(-shift, 0)), count);
    at.caption = QRectF(QPointF(count.width() + kSpacing, std::max<qreal>(shift, 0)), caption);
    return at;
}

QRectF ListCountLine::countRect() const {
    return placed(width()).count;
}

QRectF ListCountLine::captionRect() const {
    return placed(width()).caption;
}

QSizeF ListCountLine::sizeFor(qreal width) const {
    const Placed at = placed(width);
    return {std::min(width, at.caption.right()), std::max(at.count.bottom(), at.caption.bottom())};
}

void ListCountLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const Placed at = placed(width());
    painter.setPen(color(WidgetInk::ink()));
    count_.paint(painter, at.count.topLeft(), at.count.width());
    painter.setPen(color(WidgetInk::quiet()));
    caption_.paint(painter, at.caption.topLeft(), at.caption.width());
}

QString ListBody::countText(long long found) {
    return QString::number(found);
}

ListBody::ListBody(ListContent content, QWidget* parent) : WidgetBody(true, parent), content_(std::move(content)) {
    rebuild();
}

void ListBody::setContent(ListContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    rebuild();
}

void ListBody::rebuild() {
    dropMade();
    rows_.clear();
    const ListContent& c = content_;
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    mark_ = add(new WidgetCornerMark);
    const QString caption = QString::fromStdString(c.totalCaption);
    count_ = add(new ListCountLine(countText(c.found), caption));
    if (!rail_) {
        rail_ = new WidgetRail(c.fraction, this);
        rail_->show();
    }
    rail_->setFraction(c.fraction);
    for (const WidgetEvidenceRow& row : c.rows) {
        // Only a symbol gives the row a picture; the tint is not drawn here.
        std::optional<std::string> glyph;
        if (row.artwork.kind == WidgetArtworkRef::Kind::symbol) glyph = row.artwork.text;
        const std::optional<QString> value =
            row.value ? std::optional(QString::fromStdString(*row.value)) : std::nullopt;
        rows_.push_back(add(new WidgetListRow(std::nullopt, glyph, QString::fromStdString(row.name), value)));
    }
    // The whole list fades while the board is arranged, its header too.
    stateLine_->setDimsWhileArranging(true);
    setSpoken(QString::fromStdString(c.subject.label), countText(c.found) + caption);
    layOut();
}

void ListBody::layOut() {
    const QRectF area = inside();
    const double header = layHeader(stateLine_, mark_, area.top(), kDefaultSpacing);
    std::vector<Item> items{room(header), Item::of(count_, 8), Item::of(rail_, 10, 12)};
    for (std::size_t i = 0; i < rows_.size(); ++i) items.push_back(Item::of(rows_[i], i == 0 ? 0 : 9));
    items.push_back(Item::space(0));
    layColumn(items, area);
}

}  // namespace vantry
