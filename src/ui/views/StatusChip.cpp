/*
 * Draws a short value centred in a capsule whose font, ink and fill all come from style() for the
 * current tier. Size and painting both read that style and the current environment, so a change of
 * value, tier or environment has to refresh the geometry. The tier's word is kept as the
 * accessible description, so its meaning does not rest on colour alone.
 */
#include "ui/views/StatusChip.h"

#include "ui/services/ChipTierWord.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

StatusChip::Style StatusChip::style(ChipTier tier) {
    switch (tier) {
        case ChipTier::confirmed: return {tokens::semibold11, tokens::greenChipInk, tokens::greenChipFill};
        case ChipTier::inRange: return {tokens::mono11, tokens::greenChipInk, tokens::greenChipFill};
        case ChipTier::neutral: return {tokens::mono11, tokens::inkPrimary.at(0.7), tokens::inkPrimary.at(0.06)};
        case ChipTier::improvable: return {tokens::semibold11, tokens::violetText, tokens::violet.at(0.12)};
        case ChipTier::wrong: return {tokens::semibold11, tokens::amberText2, tokens::amber.at(0.2)};
    }
    // Reached only by a value outside the enumerators, which then looks like neutral. With no
    // default in the switch, compilers can warn when a new tier is not handled.
    return {tokens::mono11, tokens::inkPrimary.at(0.7), tokens::inkPrimary.at(0.06)};
}

StatusChip::StatusChip(const QString& value, ChipTier tier, QWidget* parent)
    : QWidget(parent), value_(value), tier_(tier) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleDescription(chipTierWord(tier_));
}

void StatusChip::setValue(const QString& value) {
    value_ = value;
    updateGeometry();
    update();
}

void StatusChip::setTier(ChipTier tier) {
    tier_ = tier;
    setAccessibleDescription(chipTierWord(tier_));
    // Tiers differ in font as well as colour, so the same value can need another width.
    updateGeometry();
    update();
}

QFont StatusChip::font() const {
    return KitText::fontFor(style(tier_).font, KitEnvironment::of(this));
}

QSize StatusChip::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Both measures are rounded up before padding, so the text is not clipped: 31.2 by 13.4
    // becomes 32 + 20 = 52 by 14 + 8 = 22.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(value_))) + 2 * kPaddingX,
            static_cast<int>(std::ceil(metrics.height())) + 2 * kPaddingY};
}

bool StatusChip::event(QEvent* event) {
    // The font depends on the environment, so a size the layout already holds may be out of date.
    // The event still goes on to QWidget.
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return QWidget::event(event);
}

void StatusChip::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const Style look = style(tier_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::capsule(QRectF(rect())), toQColor(environment.color(look.fill)));
    painter.setFont(font());
    painter.setPen(toQColor(environment.color(look.ink)));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, value_);
}

}  // namespace vantry
