#include "ui/views/DeltaPill.h"

#include "ui/ValueFormatting.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

DeltaPill::DeltaPill(double change, bool higherIsBetter, bool showArrow, QWidget* parent)
    : QWidget(parent), delta_{change, higherIsBetter}, showArrow_(showArrow) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DeltaPill::setChange(double change) {
    delta_.change = change;
    updateGeometry();
    update();
}

QString DeltaPill::text() const {
    return QString::fromStdString(delta_.magnitude(currentLocale())) + QStringLiteral("%");
}

QString DeltaPill::spokenLabel() const {
    const QString direction = delta_.isIncrease() ? tr("up") : tr("down");
    return tr("%1 %2 percent").arg(direction, QString::fromStdString(delta_.magnitude(currentLocale())));
}

QFont DeltaPill::textFont() const {
    return KitText::fontFor(styleFont(TextStyle::subheadline, FontWeight::bold).monospacedDigits(),
                            KitEnvironment::of(this));
}

qreal DeltaPill::arrowSide() const {
    return KitText::fontFor(styleFont(TextStyle::caption, FontWeight::bold), KitEnvironment::of(this)).pixelSize();
}

QSize DeltaPill::sizeHint() const {
    const QFontMetricsF metrics(textFont());
    qreal width = metrics.horizontalAdvance(text());
    if (showArrow_) width += arrowSide() + kSpacing;
    return {static_cast<int>(std::ceil(width)) + 2 * kPaddingX,
            static_cast<int>(std::ceil(metrics.height())) + 2 * kPaddingY};
}

void DeltaPill::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const ColorToken tone = delta_.tone();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::capsule(QRectF(rect())), toQColor(environment.color(tone.at(kWashOpacity))));
    const QColor ink = toQColor(environment.color(tone));
    qreal x = kPaddingX;
    if (showArrow_) {
        const qreal side = arrowSide();
        SymbolImage::paint(painter, QRectF(x, (height() - side) / 2, side, side), delta_.arrowSymbol(), ink);
        x += side + kSpacing;
    }
    painter.setFont(textFont());
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width() - x - kPaddingX, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace vantry
