#include "ui/views/CountUpGB.h"

#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/RollingDigits.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

CountUpGB::CountUpGB(double gb, double size, const Color& tint, const QString& unit, QWidget* parent)
    : QWidget(parent), gb_(gb), size_(size), tint_(tint), unit_(unit), figure_(new RollingDigits(this)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    figure_->setText(figureText(0), std::nullopt);
    connect(figure_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
}

QString CountUpGB::figureText(double gb) {
    return QString::fromStdString(formatNumber(gb, 1));
}

void CountUpGB::setGB(double gb) {
    gb_ = gb;
    if (started_) figure_->setText(figureText(gb_), std::nullopt);
    updateGeometry();
    update();
}

QString CountUpGB::shownText() const {
    return figure_->text();
}

bool CountUpGB::isRolling() const {
    return figure_->isRolling();
}

QString CountUpGB::accessibleLabel() const {
    return tr("%1 gigabytes",
              "VoiceOver label for a freed-space figure. The placeholder is a localized decimal "
              "number; the unit is spoken as a word, not the GB symbol.")
        .arg(figureText(gb_));
}

QFont CountUpGB::figureFont() const {
    return KitText::fontFor(FontSpec{size_, FontWeight::bold}.monospacedDigits(), KitEnvironment::of(this));
}

QFont CountUpGB::unitFont() const {
    return kitFont(unitStyle(size_), FontWeight::semibold, KitEnvironment::of(this));
}

QSize CountUpGB::sizeHint() const {
    const QFontMetricsF figure(figureFont());
    const QFontMetricsF unit(unitFont());
    // Room for the amount's own figure, whatever is drawn on the way there.
    const double figureWidth =
        std::max(figure.horizontalAdvance(figureText(gb_)), figure.horizontalAdvance(shownText()));
    const double ascent = std::max(figure.ascent(), unit.ascent());
    const double descent = std::max(figure.descent(), unit.descent());
    return {static_cast<int>(std::ceil(figureWidth + kSpacing + unit.horizontalAdvance(unit_))),
            static_cast<int>(std::ceil(ascent + descent))};
}

bool CountUpGB::event(QEvent* event) {
    if (event->type() == QEvent::Show && !started_) {
        started_ = true;
        figure_->setText(figureText(gb_), KitEnvironment::systemReduceMotion()
                                              ? std::nullopt
                                              : std::optional<AnimationSpec>(tokens::slowEase));
    }
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return QWidget::event(event);
}

void CountUpGB::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QFont figure = figureFont();
    const QFont unit = unitFont();
    const QFontMetricsF figureMetrics(figure);
    const QFontMetricsF unitMetrics(unit);
    const double baseline = std::max(figureMetrics.ascent(), unitMetrics.ascent());
    const double figureWidth = figureMetrics.horizontalAdvance(shownText());
    const QColor ink = qcolor(tint_, environment);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    figure_->paint(painter, QRectF(0, baseline - figureMetrics.ascent(), figureWidth, figureMetrics.height()),
                   Qt::AlignLeft, figure, ink);
    painter.setFont(unit);
    painter.setPen(ink);
    painter.drawText(QPointF(figureWidth + kSpacing, baseline), unit_);
}

}  // namespace vantry
