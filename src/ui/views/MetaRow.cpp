/*
 * Paints one line with a label at the left and a value at the right, the value shortened when the
 * row is too narrow for both. Fonts are worked out from the current environment at each use, so
 * measuring and painting agree without any cached state.
 */
#include "ui/views/MetaRow.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/TextFit.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace vantry {

MetaRow::MetaRow(const QString& label, const QString& value, bool mono, const Color& valueColor, QWidget* parent)
    : QWidget(parent), label_(label), value_(value), mono_(mono), valueColor_(valueColor) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MetaRow::setValue(const QString& value) {
    value_ = value;
    // The width hint includes the value's text, so the layout must ask again as well as the row
    // repaint.
    updateGeometry();
    update();
}

QFont MetaRow::labelFont() const {
    return kitFont(TextStyle::callout, KitEnvironment::of(this));
}

QFont MetaRow::valueFont() const {
    return scaledFont(12, FontWeight::medium, mono_ ? FontDesign::monospaced : FontDesign::standard,
                      KitEnvironment::of(this));
}

int MetaRow::labelWidth() const {
    return QFontMetrics(labelFont()).horizontalAdvance(label_);
}

QString MetaRow::shownValue() const {
    // A row 200 wide with a 60-wide label leaves 140 less kSpacing; a row narrower than its label
    // leaves 0, never a negative width.
    const int room = std::max(width() - labelWidth() - kSpacing, 0);
    return TextFit::line(value_, valueFont(), room, TextCut::middle, this);
}

QSize MetaRow::sizeHint() const {
    const QFontMetrics label(labelFont());
    const QFontMetrics value(valueFont());
    return {label.horizontalAdvance(label_) + kSpacing + value.horizontalAdvance(value_),
            std::max(label.height(), value.height()) + 2 * kPaddingY};
}

QSize MetaRow::minimumSizeHint() const {
    // Keeps room for the whole label but none for the value, which can be cut to fit.
    return {labelWidth() + kSpacing, sizeHint().height()};
}

bool MetaRow::event(QEvent* event) {
    // The environment sets the fonts, so a change to it can alter both size hints.
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return QWidget::event(event);
}

void MetaRow::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    const QRectF line = QRectF(rect()).adjusted(0, kPaddingY, 0, -kPaddingY);
    painter.setFont(labelFont());
    painter.setPen(toQColor(environment.color(tokens::inkMuted)));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, label_);
    painter.setFont(valueFont());
    painter.setPen(qcolor(valueColor_, environment));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, shownValue());
}

}  // namespace vantry
