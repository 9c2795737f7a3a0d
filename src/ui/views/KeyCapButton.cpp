#include "ui/views/KeyCapButton.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KeyCapLabel.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillSurface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

KeyCapButton::KeyCapButton(const QString& title, std::optional<QString> key, std::optional<QString> altKey,
                           bool prominent, QWidget* parent)
    : VantryButton({999, true, true, 0}, parent),
      key_(std::move(key)),
      altKey_(std::move(altKey)),
      prominent_(prominent) {
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont KeyCapButton::titleFont() const {
    return KitText::fontFor({13, prominent_ ? FontWeight::semibold : FontWeight::regular}, KitEnvironment::of(this));
}

std::vector<QString> KeyCapButton::caps() const {
    std::vector<QString> caps;
    if (key_) caps.push_back(*key_);
    if (altKey_) caps.push_back(*altKey_);
    return caps;
}

QSize KeyCapButton::sizeHint() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    qreal width = QFontMetricsF(titleFont()).horizontalAdvance(text());
    for (const QString& cap : caps()) width += kSpacing + KeyCapLabel::capSize(cap, environment).width();
    return {static_cast<int>(std::ceil(width)) + 2 * kPaddingX, kHeight};
}

void KeyCapButton::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const bool enabled = isEnabled();
    painter.setRenderHint(QPainter::Antialiasing);
    if (prominent_) {
        // Inside the capsule only: the glow would be cut square at the edge.
        painter.save();
        painter.setClipPath(ContinuousShape::capsule(rect));
        PrimaryPillSurface::paint(painter, rect, toQColor(environment.color(tokens::brand2)), enabled, false,
                                  environment);
        painter.restore();
    } else {
        painter.fillPath(ContinuousShape::capsule(rect), toQColor(environment.color(tokens::surfaceCard)));
        painter.strokePath(ContinuousShape::insetRoundedRect(rect, rect.height() / 2, 1),
                           QPen(toQColor(environment.color(tokens::hairline)), 1));
    }
    const ColorToken ink = !enabled ? tokens::inkMuted : prominent_ ? tokens::white : tokens::inkLabel;
    const QFont font = titleFont();
    qreal x = rect.left() + kPaddingX;
    painter.setFont(font);
    painter.setPen(toQColor(environment.color(ink)));
    const qreal titleWidth = QFontMetricsF(font).horizontalAdvance(text());
    painter.drawText(QRectF(x, rect.top(), titleWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += titleWidth;
    for (const QString& cap : caps()) {
        const QSizeF size = KeyCapLabel::capSize(cap, environment);
        x += kSpacing;
        // On a disabled pill (drawn flat) a cap on the tint could not be read.
        KeyCapLabel::paint(painter, QRectF(QPointF(x, rect.center().y() - size.height() / 2), size), cap,
                           prominent_ && enabled, environment);
        x += size.width();
    }
}

}  // namespace vantry
