#include "overview/views/WidgetStatRow.h"

#include "overview/views/WidgetFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vantry {

WidgetStatRow::WidgetStatRow(std::vector<Stat> stats, QWidget* parent) : WidgetPart(true, parent) {
    for (const Stat& stat : stats) {
        keys_.push_back(stat.key);
        labels_.emplace_back(stat.label, WidgetFont::caption(), WidgetTextLayout::Lines::one);
        values_.emplace_back(stat.value, WidgetFont::statValue(), WidgetTextLayout::Lines::one);
    }
}

double WidgetStatRow::hairlineOpacity() const {
    return look().ground == WidgetGround::paper ? 0.1 : 0.12;
}

qreal WidgetStatRow::columnWidth(qreal width) const {
    if (keys_.empty()) return 0;
    const auto count = static_cast<qreal>(keys_.size());
    return std::max<qreal>((width - kColumnSpacing * (count - 1)) / count, 0);
}

std::vector<QRectF> WidgetStatRow::columnRects() const {
    std::vector<QRectF> rects;
    const qreal column = columnWidth(width());
    const qreal columnHeight = sizeFor(width()).height() - 1 - kTop;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        rects.emplace_back(static_cast<qreal>(i) * (column + kColumnSpacing), 1 + kTop, column, columnHeight);
    return rects;
}

QString WidgetStatRow::shownValue(std::size_t index) const {
    return index < values_.size() ? values_[index].shown(columnWidth(width())) : QString();
}

QSizeF WidgetStatRow::sizeFor(qreal width) const {
    const qreal columns = keys_.empty() ? 0
                                        : QFontMetricsF(WidgetFont::caption()).height() + kLabelGap +
                                              QFontMetricsF(WidgetFont::statValue()).height();
    return {width, 1 + kTop + columns};
}

void WidgetStatRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    painter.fillRect(QRectF(0, 0, width(), 1), color(WidgetInk::ink(hairlineOpacity())));
    const qreal column = columnWidth(width());
    const qreal labelHeight = QFontMetricsF(WidgetFont::caption()).height();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const qreal x = static_cast<qreal>(i) * (column + kColumnSpacing);
        painter.setPen(color(WidgetInk::quiet()));
        labels_[i].paint(painter, {x, 1 + kTop}, column);
        painter.setPen(color(WidgetInk::ink()));
        values_[i].paint(painter, {x, 1 + kTop + labelHeight + kLabelGap}, column);
    }
}

}  // namespace vantry
