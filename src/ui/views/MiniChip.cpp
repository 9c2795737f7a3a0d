/*
 * Paints an optional symbol and a text on one capsule, both sized from the caption font. The font
 * is worked out from the current environment at each measurement and each paint, so the two agree,
 * and a change of environment asks the layout to measure again.
 */
#include "ui/views/MiniChip.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

MiniChip::MiniChip(const QString& content, std::optional<std::string> symbol, const Color& fg, const Color& bg,
                   QWidget* parent)
    : QWidget(parent), content_(content), symbol_(std::move(symbol)), fg_(fg), bg_(bg) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont MiniChip::font() const {
    return KitText::fontFor(styleFont(TextStyle::caption, FontWeight::medium), KitEnvironment::of(this));
}

double MiniChip::symbolSide() const {
    // Relies on a font sized in pixels; QFont gives -1 here for one sized in points.
    return font().pixelSize();
}

QSize MiniChip::sizeHint() const {
    const QFontMetricsF metrics(font());
    double width = metrics.horizontalAdvance(content_);
    if (symbol_) width += symbolSide() + kSpacing;
    // The width is rounded up before the padding is added, so the text keeps its full room: 31.2
    // becomes 32 + 16 = 48.
    return {static_cast<int>(std::ceil(width)) + 2 * kPaddingX,
            static_cast<int>(std::ceil(std::max(metrics.height(), symbolSide()))) + 2 * kPaddingY};
}

bool MiniChip::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return QWidget::event(event);
}

void MiniChip::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::capsule(QRectF(rect())), qcolor(bg_, environment));
    const QColor ink = qcolor(fg_, environment);
    QRectF content = QRectF(rect()).adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    if (symbol_) {
        const double side = symbolSide();
        SymbolImage::paint(painter, QRectF(content.left(), content.center().y() - side / 2, side, side), *symbol_, ink);
        // Moves the text's left edge past the symbol by the same amount that sizeHint adds for it.
        content.setLeft(content.left() + side + kSpacing);
    }
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, content_);
}

}  // namespace vantry
