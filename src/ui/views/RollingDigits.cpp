#include "ui/views/RollingDigits.h"

#include "ui/views/KitAnimation.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vantry {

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

    painter.setClipRect(rect.adjusted(0, -2, 0, 2));
    const double p = progress();
    const qreal travel = metrics.height() * (countsDown_ ? -1 : 1);
    auto drawText = [&](const QString& text, bool incoming) {
        const QString& other = incoming ? previous_ : text_;
        const qreal start = startOf(text);
        qreal x = start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype fromRight = text.size() - 1 - i;
            const qsizetype j = other.size() - 1 - fromRight;
            const bool same = j >= 0 && other[j] == text[i];
            const QString glyph(text[i]);
            if (same) {
                if (incoming) painter.drawText(QPointF(x, baseline), glyph);
            } else {
                painter.save();
                painter.setOpacity(painter.opacity() * (incoming ? p : 1 - p));
                const qreal shift = incoming ? (1 - p) * travel : -p * travel;
                painter.drawText(QPointF(x, baseline + shift), glyph);
                painter.restore();
            }
            x += metrics.horizontalAdvance(glyph);
        }
    };
    drawText(previous_, false);
    drawText(text_, true);
    painter.restore();
}

}  // namespace vantry
