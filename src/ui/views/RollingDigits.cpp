#include "ui/views/RollingDigits.h"

#include "ui/views/KitAnimation.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vantry {

namespace {

// How far a changing character slides, in lines, and how faint it gets
// where the old one gives way to the new. The slide stays short of a
// digit's height: a digit lifted or dropped further reads as a numerator
// or a denominator beside the steady ones ("1⁸⁄₉").
constexpr double kTravel = 0.1;
constexpr double kFaintest = 0.25;

}  // namespace

RollingDigits::RollingDigits(QObject* parent) : QObject(parent), roll_(new KitAnimation(this)) {
    connect(roll_, &KitAnimation::valueChanged, this, &RollingDigits::changed);
    connect(roll_, &QAbstractAnimation::finished, this, [this] {
        previous_.clear();
        emit changed();
    });
}

void RollingDigits::setText(const QString& text, std::optional<AnimationSpec> animation, bool countsDown) {
    if (text == text_) return;
    roll_->stop();
    previous_ = animation && !text_.isEmpty() ? text_ : QString();
    text_ = text;
    countsDown_ = countsDown;
    if (!previous_.isEmpty()) roll_->run(*animation);
    emit changed();
}

bool RollingDigits::isRolling() const {
    return roll_->state() == QAbstractAnimation::Running;
}

double RollingDigits::progress() const {
    return isRolling() ? std::clamp(roll_->value(), 0.0, 1.0) : 1.0;
}

void RollingDigits::paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
                          const QColor& color) const {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();

    auto startOf = [&](const QString& text) {
        const qreal width = metrics.horizontalAdvance(text);
        if (alignment & Qt::AlignRight) return rect.right() - width;
        if (alignment & Qt::AlignHCenter) return rect.left() + (rect.width() - width) / 2;
        return rect.left();
    };

    if (previous_.isEmpty() || !isRolling()) {
        painter.drawText(QPointF(startOf(text_), baseline), text_);
        painter.restore();
        return;
    }

    // One text per frame: the old characters that change slide out over the
    // first half of the roll, then the new ones slide in over the second.
    // Drawing both at once stacks two digits in one place, which reads as a
    // fraction; a short slide that never fades out keeps every place filled
    // and on the line, so each frame reads as a whole number.
    painter.setClipRect(rect.adjusted(0, -2, 0, 2));
    const double p = progress();
    const bool incoming = p >= 0.5;
    const double half = incoming ? 2 * p - 1 : 2 * p;
    const QString& text = incoming ? text_ : previous_;
    const QString& other = incoming ? previous_ : text_;
    const qreal travel = kTravel * metrics.height() * (countsDown_ ? -1 : 1);
    const qreal shift = incoming ? (1 - half) * travel : -half * travel;
    const double opacity = incoming ? kFaintest + (1 - kFaintest) * half : 1 - (1 - kFaintest) * half;
    qreal x = startOf(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype j = other.size() - text.size() + i;  // the same place counted from the right
        const QString glyph(text[i]);
        if (j >= 0 && other[j] == text[i]) {
            painter.drawText(QPointF(x, baseline), glyph);
        } else {
            painter.save();
            painter.setOpacity(painter.opacity() * opacity);
            painter.drawText(QPointF(x, baseline + shift), glyph);
            painter.restore();
        }
        x += metrics.horizontalAdvance(glyph);
    }
    painter.restore();
}

}  // namespace vantry
