/*
 * Draws a short text on a tinted plate sized to fit it. sizeHint() measures with the same font()
 * that paintEvent() draws with; if the two differed, the text would no longer fit its padding.
 */
#include "ui/views/InkBadge.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

InkBadge::InkBadge(const QString& text, const Color& tint, QWidget* parent)
    : QWidget(parent), text_(text), tint_(tint) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Hides QWidget::font(), which is not virtual, so a font set on the widget does not change the
// text drawn.
QFont InkBadge::font() const {
    return KitText::fontFor({10, FontWeight::medium, FontDesign::monospaced}, KitEnvironment::of(this));
}

QSize InkBadge::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up before the padding is added: an advance of 23.2 gives 24 + 8 = 32.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 2 * kPaddingX,
            static_cast<int>(std::ceil(metrics.height())) + 2 * kPaddingY};
}

void InkBadge::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), kCornerRadius), qcolor(tint_, environment));
    painter.setFont(font());
    painter.setPen(toQColor(environment.color(tokens::inkBody)));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text_);
}

}  // namespace vantry
