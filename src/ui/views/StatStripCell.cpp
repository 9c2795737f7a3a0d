/*
 * Measures and paints one label, value and optional caption, and exposes them to assistive
 * technology as a single element. Each line has a base font, from which the cell's height is
 * built, and a drawn font, which is the base font shrunk to the inner width. The value's text
 * lives in a RollingDigits child that paints it while it rolls; once settled, the cell draws the
 * text itself. Whether the cell acts as a button depends on the TapAction found on it, which the
 * accessible role, action names and press handling all consult.
 */
#include "ui/views/StatStripCell.h"

#include "ui/MotionTransaction.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitLocale.h"
#include "ui/views/KitText.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/TapAction.h"
#include "ui/views/TextFit.h"

#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

constexpr double kLabelTracking = 0.6;
constexpr double kLabelShrink = 0.8;
constexpr double kValueShrink = 0.6;
constexpr double kCaptionShrink = 0.8;

int lineHeight(const QFont& font) {
    // Rounded up to whole pixels, so a font 12.3 high gets a line of 13 and is not clipped.
    return static_cast<int>(std::ceil(QFontMetricsF(font).height()));
}

}  // namespace

StatStripCell::StatStripCell(const QString& label, const QString& value, std::optional<QString> caption,
                             const Color& tint, bool mono, std::function<void()> action, QWidget* parent)
    : QWidget(parent),
      label_(label),
      caption_(std::move(caption)),
      tint_(tint),
      mono_(mono),
      value_(new RollingDigits(this)) {
    AccessibleControl::installFactory();
    // As tall as its width needs: a caption may take a second line.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With no transaction the first value appears at once; only setValue() can start a roll.
    value_->setText(value, std::nullopt);
    connect(value_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
    TapAction::attach(this, std::move(action));
}

void StatStripCell::setValue(const QString& value) {
    value_->setText(value, KitEnvironment::of(this).reduceMotion ? std::nullopt : MotionTransaction::current());
    // sizeHint() measures the value's text, so the layout has to ask again after a change.
    updateGeometry();
}

void StatStripCell::setCaption(std::optional<QString> caption) {
    caption_ = std::move(caption);
    // A caption that comes or goes also switches hasHeightForWidth(), so the layout must be told
    // as well as the painting.
    updateGeometry();
    update();
}

QString StatStripCell::value() const {
    return value_->text();
}

bool StatStripCell::isRolling() const {
    return value_->isRolling();
}

bool StatStripCell::isButton() const {
    return TapAction::of(this) != nullptr;
}

QFont StatStripCell::labelFont() const {
    QFont font = KitText::fontFor({10, FontWeight::semibold}, KitEnvironment::of(this));
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLabelTracking);
    return font;
}

QFont StatStripCell::valueFont() const {
    const FontSpec face = mono_ ? FontSpec{pixelSize(TextStyle::callout), FontWeight::regular, FontDesign::monospaced}
                                : styleFont(TextStyle::title3, FontWeight::semibold);
    return KitText::fontFor(face, KitEnvironment::of(this));
}

QFont StatStripCell::captionFont() const {
    return KitText::fontFor(styleFont(TextStyle::caption), KitEnvironment::of(this));
}

qreal StatStripCell::innerWidth() const {
    // A cell narrower than its two 8-pixel paddings has no room for text, and the width stops at
    // zero instead of turning negative.
    return std::max(0, width() - 2 * kPaddingX);
}

QFont StatStripCell::drawnLabelFont() const {
    // Fitted in capitals, as paintEvent() draws it, since the stored label can have a different
    // width.
    return KitText::fitted(labelFont(), sentenceQLocale().toUpper(label_), innerWidth(), kLabelShrink);
}

QFont StatStripCell::drawnValueFont() const {
    return KitText::fitted(valueFont(), value_->text(), innerWidth(), kValueShrink);
}

QFont StatStripCell::drawnCaptionFont() const { return captionFontAt(innerWidth()); }

// The width is a parameter because heightForWidth() asks about widths other than the cell's
// current one, while drawnCaptionFont() passes the current one.
QFont StatStripCell::captionFontAt(qreal inner) const {
    return KitText::fitted(captionFont(), caption_.value_or(QString()), inner, kCaptionShrink);
}

// Built from the unshrunk fonts, so the height does not change with how far the label or value
// shrinks to fit.
int StatStripCell::headHeight() const { return lineHeight(labelFont()) + kSpacing + lineHeight(valueFont()); }

int StatStripCell::heightForWidth(int width) const {
    if (!caption_) return headHeight();
    // Held to at least 1, so the caption is never wrapped into a zero or negative width.
    const qreal inner = std::max(1, width - 2 * kPaddingX);
    const qreal caption = TextFit::wrappedHeight(*caption_, captionFontAt(inner), inner);
    // A caption shrunk onto one line still gets a full unshrunk line, which keeps the height at
    // least that of sizeHint(). With a head of 35, a caption line of 13 and a wrapped caption 23.4
    // high, the result is 35 + 3 + 24 = 62.
    return headHeight() + kSpacing + std::max(lineHeight(captionFont()), static_cast<int>(std::ceil(caption)));
}

QString StatStripCell::spokenLabel(const QString& label, const QString& value, const std::optional<QString>& caption) {
    // The multi-argument arg() fills all places in one pass, so a label or value that itself
    // contains "%1" is left as it is. Translators can reorder the parts.
    if (caption) return tr("%1: %2, %3").arg(label, value, *caption);
    return tr("%1: %2").arg(label, value);
}

QSize StatStripCell::sizeHint() const {
    int height = headHeight();
    if (caption_) height += kSpacing + lineHeight(captionFont());
    // The preferred width fits the widest line at its unshrunk size and takes the caption as one
    // line; heightForWidth() handles the wrapping. A widest line of 40.2 gives 41 + 16 = 57
    // pixels.
    const qreal widest = std::max({QFontMetricsF(labelFont()).horizontalAdvance(sentenceQLocale().toUpper(label_)),
                                   QFontMetricsF(valueFont()).horizontalAdvance(value_->text()),
                                   caption_ ? QFontMetricsF(captionFont()).horizontalAdvance(*caption_) : 0.0});
    return {static_cast<int>(std::ceil(widest)) + 2 * kPaddingX, height};
}

QSize StatStripCell::minimumSizeHint() const {
    // Only the paddings are demanded in width, so a crowded row can squeeze the cell and let its
    // texts shrink.
    return {2 * kPaddingX, sizeHint().height()};
}

QAccessible::Role StatStripCell::accessibleRole() const {
    return isButton() ? QAccessible::Button : QAccessible::StaticText;
}

QString StatStripCell::accessibleLabel() const {
    return spokenLabel(label_, value_->text(), caption_);
}

QStringList StatStripCell::accessibleActionNames() const {
    return isButton() ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList{};
}

void StatStripCell::doAccessibleAction(const QString& action) {
    // Without a TapAction there is nothing to trigger, and action names other than press are
    // ignored.
    if (TapAction* tap = TapAction::of(this); tap && action == QAccessibleActionInterface::pressAction())
        tap->trigger();
}

void StatStripCell::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF inner(kPaddingX, 0, innerWidth(), height());
    const QColor muted = toQColor(environment.color(tokens::inkMuted));

    auto drawLine = [&](const QFont& font, const QString& text, qreal y, const QColor& color) {
        const QRectF line(inner.left(), y, inner.width(), lineHeight(font));
        // A long figure (a version) shrinks to its cell rather than losing characters.
        const QFont fitted = KitText::fitted(font, text, inner.width(), 0.6);
        painter.setFont(fitted);
        painter.setPen(color);
        painter.drawText(line, Qt::AlignCenter, TextFit::line(text, fitted, inner.width(), TextCut::none, this));
        // QRectF::bottom() is the top plus the height, with no pixel taken off as in QRect, so the
        // caller can add the spacing directly.
        return line.bottom();
    };

    qreal y = drawLine(drawnLabelFont(), sentenceQLocale().toUpper(label_), 0, muted) + kSpacing;
    const QFont value = drawnValueFont();
    // The line's height comes from the unshrunk font, so the caption below stays in place however
    // far the value shrinks.
    const QRectF valueLine(inner.left(), y, inner.width(), lineHeight(valueFont()));
    const QColor valueColor = qcolor(tint_, environment);
    if (value_->isRolling()) {
        painter.save();
        // The clip keeps digits in motion from painting over the label above or the caption below.
        painter.setClipRect(valueLine);
        value_->paint(painter, valueLine, Qt::AlignCenter, value, valueColor);
        painter.restore();
    } else {
        // Settled, the value is one line: shrunk as far as it may, then cut at its end.
        painter.setFont(value);
        painter.setPen(valueColor);
        painter.drawText(valueLine, Qt::AlignCenter, TextFit::line(value_->text(), value, inner.width(), TextCut::tail, this));
    }
    y = valueLine.bottom() + kSpacing;
    if (caption_) {
        // Shrunk as far as it may, the caption wraps rather than lose characters.
        painter.setFont(drawnCaptionFont());
        painter.setPen(muted);
        // The caption gets all the height that is left, which heightForWidth() has sized for its
        // wrapped lines.
        TextFit::drawWrapped(painter, QRectF(inner.left(), y, inner.width(), height() - y), Qt::AlignHCenter | Qt::AlignTop,
                             *caption_, this);
    }
}

}  // namespace vantry
