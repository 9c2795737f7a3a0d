#include "overview/views/WidgetTextLayout.h"

#include "ui/views/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vantry {

WidgetTextLayout::WidgetTextLayout(const QString& text, const QFont& font, Lines lines, bool uppercase, bool centred)
    : text_(text), font_(font), lines_(lines), uppercase_(uppercase), centred_(centred) {
    layout_.setTextFormat(Qt::PlainText);
    layout_.setPerformanceHint(QStaticText::AggressiveCaching);
    if (centred) {
        QTextOption option;
        option.setAlignment(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WordWrap);
        layout_.setTextOption(option);
    }
}

const QStaticText& WidgetTextLayout::laidOut(qreal width) const {
    if (width == width_) return layout_;
    width_ = width;
    QString shown = uppercase_ ? text_.toUpper() : text_;
    switch (lines_) {
        case Lines::one:
            shown = TextFit::line(shown, font_, std::max<qreal>(width, 0), TextCut::tail, nullptr);
            layout_.setTextWidth(-1);
            break;
        case Lines::wrapped: layout_.setTextWidth(std::max<qreal>(width, 1)); break;
        case Lines::natural: layout_.setTextWidth(-1); break;
    }
    layout_.setText(shown);
    layout_.prepare(QTransform(), font_);
    // A wrapped layout reports the width it was given; what it needs is its
    // one line's advance when that fits. Measured once per layout: bodies
    // ask for sizes at every reading.
    advance_ = lines_ == Lines::wrapped ? QFontMetricsF(font_).horizontalAdvance(shown) : 0;
    return layout_;
}

QSizeF WidgetTextLayout::size(qreal width) const {
    if (lineHeight_ < 0) lineHeight_ = QFontMetricsF(font_).height();
    if (text_.isEmpty()) return {0, lineHeight_};
    const QSizeF laid = laidOut(width).size();
    qreal textWidth = laid.width();
    if (lines_ == Lines::wrapped) textWidth = advance_ <= width ? advance_ : width;
    if (lines_ != Lines::natural) textWidth = std::min(textWidth, std::max<qreal>(width, 0));
    return {std::ceil(textWidth), std::max(laid.height(), lineHeight_)};
}

QString WidgetTextLayout::shown(qreal width) const {
    return laidOut(width).text();
}

qreal WidgetTextLayout::ascent() const {
    return QFontMetricsF(font_).ascent();
}

void WidgetTextLayout::paint(QPainter& painter, QPointF origin, qreal width) const {
    if (text_.isEmpty()) return;
    painter.setFont(font_);
    painter.drawStaticText(origin, laidOut(width));
}

}  // namespace vantry
