#include "ui/views/KitText.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitLocale.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// The tool tip the text set itself for a cut line, so it never replaces one its owner set.
constexpr const char* kCutTip = "vantryCutTip";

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
    return uppercase_ ? sentenceQLocale().toUpper(text_) : text_;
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

void KitText::setMaximumLines(int lines) {
    maximumLines_ = std::max(lines, 0);
    updateGeometry();
    update();
}

void KitText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void KitText::setElideMode(Qt::TextElideMode mode) {
    switch (mode) {
        case Qt::ElideLeft: setCut(TextCut::head); return;
        case Qt::ElideMiddle: setCut(TextCut::middle); return;
        case Qt::ElideRight: setCut(TextCut::tail); return;
        case Qt::ElideNone: break;
    }
    setCut(TextCut::none);
}

void KitText::setCut(TextCut cut) {
    cut_ = cut;
    updateGeometry();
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
    // A declared cut shrinks to its minimum scale, then cuts; any other line
    // needs its whole width at its smallest scale.
    const qreal least = cut_ == TextCut::none
                            ? metrics.horizontalAdvance(shownText()) * std::min(1.0, std::max(minimumScale_, 0.0))
                            : metrics.horizontalAdvance(QStringLiteral("…"));
    return QSize(static_cast<int>(std::ceil(least)), static_cast<int>(std::ceil(metrics.height()))) + extra;
}

int KitText::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = std::max(width - margins.left() - margins.right(), 1);
    const QFont font = baseFont();
    qreal height = TextFit::wrappedHeight(shownText(), font, inner);
    if (maximumLines_ > 0) height = std::min(height, QFontMetricsF(font).height() * maximumLines_);
    return static_cast<int>(std::ceil(height)) + margins.top() + margins.bottom();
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
    bool cut = false;
    if (wraps_) {
        TextFit::drawWrapped(painter, box, static_cast<int>(alignment_), shown, this, maximumLines_, cut_);
        cut = maximumLines_ > 0 && TextFit::wrappedLineCount(shown, font, box.width()) > maximumLines_;
    } else {
        const qreal drawn =
            TextFit::drawLine(painter, box, static_cast<int>(alignment_ | Qt::AlignVCenter), shown, cut_, this);
        cut = drawn < QFontMetricsF(font).horizontalAdvance(shown) - 0.5;
    }
    // A cut text offers its whole text on hover (its accessible name is whole already).
    const QString tip = property(kCutTip).toString();
    if (cut && toolTip() != shown && (toolTip().isEmpty() || toolTip() == tip)) {
        setToolTip(shown);
        setProperty(kCutTip, shown);
    } else if (!cut && !tip.isEmpty() && toolTip() == tip) {
        setToolTip({});
        setProperty(kCutTip, QVariant());
    }
}

}  // namespace vantry
