#include "ui/views/KitText.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MiddleElision.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

constexpr int kWrapFlags = Qt::TextWordWrap;

}  // namespace

KitText::KitText(const QString& text, const FontSpec& font, const Color& color, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KitText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

QString KitText::shownText() const {
    return uppercase_ ? QLocale().toUpper(text_) : text_;
}

void KitText::setFontSpec(const FontSpec& font) {
    font_ = font;
    updateGeometry();
    update();
}

void KitText::setColor(const Color& color) {
    color_ = color;
    update();
}

void KitText::setTracking(double pixels) {
    tracking_ = pixels;
    updateGeometry();
    update();
}

void KitText::setUppercase(bool uppercase) {
    uppercase_ = uppercase;
    updateGeometry();
    update();
}

void KitText::setMinimumScale(double scale) {
    minimumScale_ = scale;
    updateGeometry();
    update();
}

void KitText::setWraps(bool wraps) {
    wraps_ = wraps;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    policy.setHorizontalPolicy(wraps ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // A fixed height would be the one line measured before the width was known.
    policy.setVerticalPolicy(wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    updateGeometry();
}

void KitText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void KitText::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    update();
}

QFont KitText::fontFor(const FontSpec& font, const ViewEnvironment& environment) {
    FontSpec scaled = font;
    scaled.pixelSize = scaledPixelSize(font.pixelSize, environment.textScale);
    return kitFont(scaled);
}

QFont KitText::fitted(const QFont& font, const QString& text, qreal width, double minimumScale) {
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || minimumScale >= 1 || natural <= 0) return font;
    const qreal base = font.pixelSize();
    const double scale = std::max(minimumScale, width / natural);
    QFont smaller = font;
    smaller.setPixelSize(std::max(1, static_cast<int>(std::floor(base * scale))));
    smaller.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
    return smaller;
}

QFont KitText::baseFont() const {
    QFont font = fontFor(font_, KitEnvironment::of(this));
    if (tracking_ != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking_);
    return font;
}

QFont KitText::drawnFont() const {
    const QFont font = baseFont();
    return wraps_ ? font : fitted(font, shownText(), contentsRect().width(), minimumScale_);
}

QSize KitText::sizeHint() const {
    const QFontMetricsF metrics(baseFont());
    const QMargins margins = contentsMargins();
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (wraps_ && width() > extra.width()) return QSize(width(), heightForWidth(width()));
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(shownText()))),
                 static_cast<int>(std::ceil(metrics.height()))) +
           extra;
}

QSize KitText::minimumSizeHint() const {
    const QFontMetricsF metrics(baseFont());
    const QMargins margins = contentsMargins();
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (wraps_) return QSize(0, static_cast<int>(std::ceil(metrics.height()))) + extra;
    // Shrinks to its minimum scale, then cuts.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))),
                 static_cast<int>(std::ceil(metrics.height()))) +
           extra;
}

int KitText::heightForWidth(int width) const {
    const QFontMetricsF metrics(baseFont());
    const QMargins margins = contentsMargins();
    const int inner = std::max(width - margins.left() - margins.right(), 1);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, inner, 100000), kWrapFlags, shownText());
    return static_cast<int>(std::ceil(box.height())) + margins.top() + margins.bottom();
}

void KitText::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = drawnFont();
    painter.setFont(font);
    painter.setPen(qcolor(color_, environment));
    const QString shown = shownText();
    const QRectF box(contentsRect());
    if (wraps_) {
        painter.drawText(box, static_cast<int>(alignment_) | kWrapFlags, shown);
        return;
    }
    const QFontMetricsF metrics(font);
    const QString line = elideMode_ == Qt::ElideMiddle ? elidedInTheMiddle(shown, metrics, box.width())
                                                       : metrics.elidedText(shown, elideMode_, box.width());
    painter.drawText(box, static_cast<int>(alignment_ | Qt::AlignVCenter), line);
}

}  // namespace vantry
