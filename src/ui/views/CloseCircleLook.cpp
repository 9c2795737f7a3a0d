#include "ui/views/CloseCircleLook.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>
#include <QWidget>

namespace vantry::CloseCircleLook {

void paint(QWidget* widget, const QRectF& glyph) {
    const ViewEnvironment environment = KitEnvironment::of(widget);
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(environment.color(tokens::surfaceFill.at(0.7))));
    painter.drawEllipse(QRectF(widget->rect()));
    SymbolImage::paint(painter, glyph, "xmark", toQColor(environment.color(tokens::inkMuted)));
}

}  // namespace vantry::CloseCircleLook
