/*
 * Draws a large figure, its unit and an optional trailing text on one baseline, with the figure's
 * digits drawn by a NumericRoll. A new value passes through shownValue, which may pad it to the
 * widest value seen since the first show, and then to the roll, whose changes trigger repaints.
 * sizeHint and paintEvent add up the same fonts and gaps, so they must change together or the text
 * is cut off.
 */
#include "ui/views/HeroReadout.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/NumericRoll.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>

namespace vantry {

namespace {

// A figure space is as wide as a digit in fonts with monospaced digits, so padding with it
// reserves a digit's room.
constexpr QChar kFigureSpace(0x2007);
constexpr double kTracking = -0.5;

}  // namespace

double HeroReadout::figureSize(Stop stop) {
    switch (stop) {
        case Stop::display: return 52;
        case Stop::centered: return 46;
        case Stop::page: return 40;
    }
    return 46;
}

double HeroReadout::unitSize(Stop stop) {
    switch (stop) {
        case Stop::display: return 24;
        case Stop::centered: return 20;
        case Stop::page: return 19;
    }
    return 20;
}

HeroReadout::HeroReadout(const QString& value, const QString& unit, Stop stop, std::optional<double> numericValue,
                         bool holdsWidth, std::optional<QString> trailing, QWidget* parent)
    : QWidget(parent),
      value_(value),
      unit_(unit),
      stop_(stop),
      numericValue_(numericValue),
      holdsWidth_(holdsWidth),
      trailing_(std::move(trailing)),
      figure_(new NumericRoll(this)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    figure_->setFigure(shownValue(), numericValue_, true);
    connect(figure_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
}

int HeroReadout::characterCount(const QString& text) {
    // Counts what a reader sees as characters, not UTF-16 units: a letter followed by a combining
    // accent is one.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (graphemes.toNextBoundary() != -1) ++count;
    return count;
}

QString HeroReadout::shownValue(const QString& value, const QString& widest, bool holdsWidth) {
    if (!holdsWidth) return value;
    // With "1000" as the widest, "85" gets two figure spaces in front. A value longer than the
    // widest gets none, since the difference is held at 0.
    const int padding = std::max(characterCount(widest) - characterCount(value), 0);
    return QString(padding, kFigureSpace) + value;
}

void HeroReadout::setValue(const QString& value, std::optional<double> numericValue) {
    value_ = value;
    numericValue_ = numericValue;
    // This comes before the figure is set, so a longer value raises the held width at once. Values
    // set before the first show do not count, and a placeholder reserves no room.
    if (shown_ && characterCount(value_) > characterCount(widest_)) widest_ = value_;
    figure_->setFigure(shownValue(), numericValue_, KitEnvironment::of(this).reduceMotion);
    // Assistive technology is told the plain value and unit, without the padding.
    QAccessibleValueChangeEvent change(this, accessibleLabel());
    QAccessible::updateAccessibility(&change);
    updateGeometry();
    growNow();
}

void HeroReadout::growNow() {
    // A figure that gains a digit rolls at once: the line takes its new
    // width now, not at the next layout pass, so no frame cuts its unit.
    const int wanted = sizeHint().width();
    for (QWidget* holder = parentWidget(); holder && width() < wanted; holder = holder->parentWidget()) {
        if (!holder->layout()) break;
        // One layout can only share out the width its own holder has, so the climb goes on through
        // the parents until the line is wide enough or a holder has no layout.
        holder->layout()->activate();
    }
}

void HeroReadout::setUnit(const QString& unit, std::optional<QString> trailing) {
    if (unit == unit_ && trailing == trailing_) return;
    unit_ = unit;
    trailing_ = std::move(trailing);
    updateGeometry();
    growNow();
    update();
}

void HeroReadout::setHoldsWidth(bool holdsWidth) {
    if (holdsWidth == holdsWidth_) return;
    holdsWidth_ = holdsWidth;
    // Passes true where setValue passes Reduce Motion: the padding changes here, not the value, so
    // there is nothing to roll.
    figure_->setFigure(shownValue(), numericValue_, true);
    updateGeometry();
}

bool HeroReadout::isRolling() const {
    return figure_->isRolling();
}

QString HeroReadout::accessibleLabel() const {
    QString label = value_ + QLatin1Char(' ') + unit_;
    if (trailing_) label += QLatin1Char(' ') + *trailing_;
    return label;
}

QFont HeroReadout::figureFont() const {
    QFont font = kitFont(FontSpec{figureSize(stop_), FontWeight::bold}.monospacedDigits());
    font.setLetterSpacing(QFont::AbsoluteSpacing, kTracking);
    return font;
}

QFont HeroReadout::unitFont(bool semibold) const {
    return kitFont(FontSpec{unitSize(stop_), semibold ? FontWeight::semibold : FontWeight::regular});
}

QSize HeroReadout::sizeHint() const {
    const QFontMetricsF figure(figureFont());
    const QFontMetricsF unit(unitFont(true));
    // The unit is measured in semibold, as it is painted. The sum is rounded up, 120.2 to 121, so
    // the last glyph is not clipped.
    double width = figure.horizontalAdvance(shownValue()) + spacing() + unit.horizontalAdvance(unit_);
    if (trailing_) width += spacing() + QFontMetricsF(unitFont(false)).horizontalAdvance(*trailing_);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(figure.ascent() + figure.descent()))};
}

bool HeroReadout::event(QEvent* event) {
    // Only the first show sets the widest value; a later one would otherwise shrink the width held
    // so far.
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        widest_ = value_;
    }
    return QWidget::event(event);
}

void HeroReadout::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QFont figure = figureFont();
    const QFontMetricsF figureMetrics(figure);
    // The smaller texts share the figure's ascent as baseline, so they stand on its line and not
    // at its top or middle.
    const double baseline = figureMetrics.ascent();
    const double figureWidth = figureMetrics.horizontalAdvance(shownValue());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Right alignment keeps the last digit beside the unit while the roll's width differs from the
    // final figure's.
    figure_->paint(painter, QRectF(0, 0, figureWidth, figureMetrics.height()), Qt::AlignRight, figure,
                   toQColor(environment.color(tokens::inkLabel)));
    double x = figureWidth + spacing();
    const QFont unit = unitFont(true);
    painter.setFont(unit);
    painter.setPen(toQColor(environment.color(tokens::inkMuted)));
    painter.drawText(QPointF(x, baseline), unit_);
    if (trailing_) {
        x += QFontMetricsF(unit).horizontalAdvance(unit_) + spacing();
        painter.setFont(unitFont(false));
        painter.setPen(toQColor(environment.color(tokens::inkBody)));
        painter.drawText(QPointF(x, baseline), *trailing_);
    }
}

}  // namespace vantry
