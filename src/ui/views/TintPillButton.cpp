#include "ui/views/TintPillButton.h"
#include "ui/views/GraphicsEffects.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace vantry {

TintPillButton::TintPillButton(const QString& title, std::optional<std::string> symbol, const Color& tint, Look look,
                               QWidget* parent)
    : VantryButton(VantryButtonStyle{999, true, true, 0}, parent), tint_(tint), look_(look) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    const int h = static_cast<int>(look.horizontalPadding);
    const int v = static_cast<int>(look.verticalPadding);
    layout->setContentsMargins(h, v, h, v);
    layout->setSpacing(4);
    const Color ink = look.ink.value_or(tint);
    if (look.centred) layout->addStretch(1);
    if (symbol) layout->addWidget(new SymbolGlyph(*symbol, look.font.pixelSize - 1, ink));
    layout->addWidget(new KitText(title, look.font, ink));
    if (look.centred) layout->addStretch(1);
    setContent(row);
}

void TintPillButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(drawnOpacity());
        GraphicsEffects::attach(this, effect);
    }
    VantryButton::changeEvent(event);
}

void TintPillButton::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = capsule.height() / 2;
        painter.setBrush(toQColor(environment.resolve(tint_.opacity(look_.fillOpacity))));
        painter.setPen(look_.rimOpacity > 0 ? QPen(toQColor(environment.resolve(tint_.opacity(look_.rimOpacity))), 1)
                                            : QPen(Qt::NoPen));
        painter.drawRoundedRect(capsule, radius, radius);
    }
    VantryButton::paintEvent(event);
}

}  // namespace vantry
