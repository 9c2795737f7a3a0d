/*
 * Paints a question as a bubble against the right edge that grows in height as the text wraps.
 * bubbleRect() holds the geometry: heightForWidth() reports its height to the layout and
 * paintEvent() draws into the same rectangle, so the space reserved and the space painted agree.
 * The text is fixed at construction, so only a change of width, font or environment can alter the
 * size.
 */
#include "ask/views/AskQuestionBubble.h"

#include "ask/views/AskEvidenceTile.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"

#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

// Measuring and drawing must use the same flags, or the lines would break in other places than
// those the height was worked out for.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

}  // namespace

AskQuestionBubble::AskQuestionBubble(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Hides QWidget::font(), so the measuring and painting here go by the kit's body font and not by
// the widget's own.
QFont AskQuestionBubble::font() const { return kitFont(TextStyle::body, KitEnvironment::of(this)); }

QRectF AskQuestionBubble::bubbleRect(int width) const {
    const QFontMetricsF metrics(font());
    // At a width of 400 the text has 400 - 24 - 32 = 344. Below 56 nothing is left, and the bound
    // stops it at 0.
    const double room = std::max(0.0, static_cast<double>(width - kLeadingGap - 2 * kSidePadding));
    // The height of 1e6 stands for no limit, so only the width shapes the wrapping.
    const QRectF textBox = metrics.boundingRect(QRectF(0, 0, room, 1e6), kTextFlags, text_);
    // Rounding up could pass the room by a fraction, which would eat into the leading gap, so the
    // room is the limit.
    const double textWidth = std::min(room, std::ceil(textBox.width()));
    const double bubbleWidth = textWidth + 2 * kSidePadding;
    // Leaves 10 above and below the text: one line of 18 gives 38, and two give 56.
    const double bubbleHeight = std::max<double>(kMinHeight, std::ceil(textBox.height()) + 2 * 10);
    // In a width of 400, text 101 wide makes a bubble of 133 that starts at 267.
    return {width - bubbleWidth, 0, bubbleWidth, bubbleHeight};
}

QSize AskQuestionBubble::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Asks for enough width to keep the question on one line. A layout may give less, and
    // heightForWidth() then answers for the wrapped text.
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 2 * kSidePadding + kLeadingGap;
    return {width, heightForWidth(width)};
}

int AskQuestionBubble::heightForWidth(int width) const { return static_cast<int>(std::ceil(bubbleRect(width).height())); }

bool AskQuestionBubble::event(QEvent* event) {
    // Another font changes where the lines break, so both the width hint and the height for a
    // width are out of date.
    if (changesMeasure(event)) updateGeometry();
    return QWidget::event(event);
}

QString AskQuestionBubble::accessibleLabel() const { return tr("You asked: %1").arg(text_); }

void AskQuestionBubble::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble = bubbleRect(width());
    painter.fillPath(ContinuousShape::roundedRect(bubble, 18), toQColor(environment.color(ColorToken("surface-fill"))));
    painter.strokePath(ContinuousShape::insetRoundedRect(bubble, 18, 1), QPen(qcolor(Color("hairline"), environment), 1));
    painter.setFont(font());
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    const QFontMetricsF metrics(font());
    const QRectF textBox = bubble.adjusted(kSidePadding, 0, -kSidePadding, 0);
    // Measured again at the bubble's inner width, because the bubble may be taller than its text
    // needs. Text 15 high in the least height of 38 starts 11.5 down.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, textBox.width(), 1e6), kTextFlags, text_);
    const double top = bubble.top() + (bubble.height() - needed.height()) / 2;
    painter.drawText(QRectF(textBox.left(), top, textBox.width(), needed.height() + 1), kTextFlags, text_);
}

}  // namespace vantry
