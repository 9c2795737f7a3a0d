/*
 * Measures and paints a section's title and optional subtitle. The static heightFor() works
 * without a widget, and heightForWidth() passes it the header's own subtitle and environment.
 * paintEvent() uses the same fonts and paddings, so a change to one needs the same change in the
 * other.
 */
#include "ui/views/CollectionSectionHeader.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

CollectionSectionHeader::CollectionSectionHeader(const QString& title, const std::optional<QString>& subtitle,
                                                 QWidget* parent)
    : QWidget(parent), title_(title), subtitle_(subtitle) {
    AccessibleControl::installFactory();
}

QString CollectionSectionHeader::accessibleLabel() const {
    return subtitle_ ? title_ + QStringLiteral(", ") + *subtitle_ : title_;
}

// With a headline 20 high and no subtitle this is 4 + 2 + 20 = 26; a subtitle that wraps to 30
// adds 2 + 30 and makes it 58.
double CollectionSectionHeader::heightFor(const std::optional<QString>& subtitle, double width,
                                          const ViewEnvironment& environment) {
    double total = kPaddingTop + kPaddingBottom + QFontMetricsF(kitFont(TextStyle::headline, environment)).height();
    // The wrapping width is kept at 1 or more, as a header 40 wide would otherwise leave 40 - 48 =
    // -8.
    if (subtitle)
        total += kSpacing + TextFit::wrappedHeight(*subtitle, kitFont(TextStyle::subheadline, environment),
                                                   std::max<double>(width - 2 * kPaddingX, 1));
    // Rounded up so that the cast to int in heightForWidth() cuts nothing off.
    return std::ceil(total);
}

int CollectionSectionHeader::heightForWidth(int width) const {
    return static_cast<int>(heightFor(subtitle_, width, KitEnvironment::of(this)));
}

void CollectionSectionHeader::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(environment.ground()));
    const QFont titleFont = kitFont(TextStyle::headline, environment);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal width = std::max<qreal>(this->width() - 2 * kPaddingX, 0);
    painter.setFont(titleFont);
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    QRectF line(kPaddingX, kPaddingTop, width, titleMetrics.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, TextFit::line(title_, titleMetrics, width, TextCut::none, this));
    if (!subtitle_) return;
    const QFont subtitleFont = kitFont(TextStyle::subheadline, environment);
    painter.setFont(subtitleFont);
    painter.setPen(toQColor(environment.color(tokens::inkMuted)));
    // The subtitle gets what is left: at a height of 58 with a title 20 high it starts at 26 and
    // has 58 - 2 - 24 - 2 = 30.
    const QRectF below(kPaddingX, line.bottom() + kSpacing, width, height() - kPaddingBottom - line.bottom() - kSpacing);
    TextFit::drawWrapped(painter, below, Qt::AlignLeft | Qt::AlignTop, *subtitle_, this);
}

}  // namespace vantry
