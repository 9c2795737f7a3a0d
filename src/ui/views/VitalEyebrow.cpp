/*
 * Draws a capitalised label after an optional icon, which is either a child widget or a symbol
 * painted here. iconWidth and labelX fix the horizontal layout, and sizeHint and paintEvent both
 * use them, so the measured and drawn positions agree. A custom icon paints itself and is only
 * placed, in resizeEvent.
 */
#include "ui/views/VitalEyebrow.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitLocale.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace vantry {

VitalEyebrow::VitalEyebrow(std::optional<std::string> icon, QWidget* customIcon, const QString& label,
                           const Color& color, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), customIcon_(customIcon), label_(label), color_(color) {
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (customIcon_) customIcon_->setParent(this);
}

// Capitals follow the sentence locale and can change the text's length, as when "ß" becomes "SS",
// so the width is measured on this text and not on label_.
QString VitalEyebrow::shownLabel() const {
    return sentenceQLocale().toUpper(label_);
}

QFont VitalEyebrow::labelFont() const {
    QFont font = KitText::fontFor({pixelSize(TextStyle::caption), FontWeight::bold, FontDesign::monospaced},
                                  KitEnvironment::of(this));
    // Set before measuring as well as painting, since both go through this font; otherwise the
    // tracking would push the label past its hint.
    font.setLetterSpacing(QFont::AbsoluteSpacing, kTracking);
    return font;
}

// Needs a custom icon. One without a valid size hint, such as a plain widget with no layout,
// counts with its current size.
QSize VitalEyebrow::customIconSize() const {
    const QSize hint = customIcon_->sizeHint();
    return hint.isValid() ? hint : customIcon_->size();
}

int VitalEyebrow::iconWidth() const {
    if (customIcon_) return customIconSize().width();
    // The symbol's side follows the font's line height: 13 gives 11.7, rounded up to 12, and the
    // label then starts at 16.
    if (icon_) return static_cast<int>(std::ceil(QFontMetricsF(labelFont()).height() * 0.9));
    return 0;
}

int VitalEyebrow::labelX() const {
    const int icon = iconWidth();
    // An icon of no width takes no spacing either.
    return icon > 0 ? icon + kSpacing : 0;
}

QSize VitalEyebrow::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    int height = static_cast<int>(std::ceil(metrics.height()));
    if (customIcon_) height = std::max(height, customIconSize().height());
    return {labelX() + static_cast<int>(std::ceil(metrics.horizontalAdvance(shownLabel()))), height};
}

void VitalEyebrow::resizeEvent(QResizeEvent*) {
    if (!customIcon_) return;
    const QSize icon = customIconSize();
    // Centred on the height: an icon 12 high in a height of 20 sits at 4.
    customIcon_->setGeometry(0, (height() - icon.height()) / 2, icon.width(), icon.height());
}

void VitalEyebrow::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // drawsSymbol() also guarantees that icon_ holds a name, which the dereference below relies
    // on.
    if (drawsSymbol()) {
        const qreal side = iconWidth();
        SymbolImage::paint(painter, QRectF(0, (height() - side) / 2.0, side, side), *icon_,
                           qcolor(color_, environment));
    }
    painter.setFont(labelFont());
    painter.setPen(toQColor(environment.color(tokens::inkMuted)));
    painter.drawText(QRectF(labelX(), 0, width() - labelX(), height()), Qt::AlignLeft | Qt::AlignVCenter, shownLabel());
}

}  // namespace vantry
