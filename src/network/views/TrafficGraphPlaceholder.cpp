/*
 * Paints one fixed text on a rounded plate, asking for colours and font at each paint, so the
 * widget holds nothing but the text. There is no setter: a different text takes a new widget.
 */
#include "network/views/TrafficGraphPlaceholder.h"

#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QPainter>

namespace vantry {

TrafficGraphPlaceholder::TrafficGraphPlaceholder(QString text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
    // The text is painted, not held in a label, so assistive tools get it from here.
    setAccessibleName(text_);
}

void TrafficGraphPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 14),
                     toQColor(environment.color(tokens::surfaceTile.at(0.4))));
    painter.setFont(KitText::fontFor(styleFont(TextStyle::callout), environment));
    painter.setPen(toQColor(environment.color(tokens::inkMuted)));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace vantry
