/*
 * Paints a label over a value on a tinted rounded plate and leaves the value's text and its
 * rolling to a RollingDigits child. setValue() hands that child the new text with the open motion
 * transaction, and the child's changed signal repaints the card. The size hint and the painting
 * take their fonts from the same two helpers and the current environment, so the space asked for
 * matches what is drawn.
 */
#include "ui/views/StatCard.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/TextFit.h"

#include <QFontMetrics>
#include <QPainter>

namespace vantry {

namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 12;
constexpr int kSpacing = 2;

QFont labelFont(const ViewEnvironment& environment) {
    return kitFont(TextStyle::subheadline, environment);
}

QFont valueFont(const ViewEnvironment& environment) {
    FontSpec face = styleFont(TextStyle::title2, FontWeight::bold).monospacedDigits();
    // The text scale is multiplied in here because this call of kitFont() is given only the face,
    // unlike the one in labelFont(), which passes the environment.
    face.pixelSize *= environment.textScale;
    return kitFont(face);
}

}  // namespace

StatCard::StatCard(const QString& label, const QString& value, const Color& valueColor, const Color& tint,
                   QWidget* parent)
    : QWidget(parent), label_(label), valueColor_(valueColor), tint_(tint), value_(new RollingDigits(this)) {
    AccessibleControl::installFactory();
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The first value is set with no transaction, so it stands at once instead of rolling in.
    value_->setText(value, std::nullopt);
    connect(value_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
}

void StatCard::setValue(const QString& value) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // Under Reduce Motion an open transaction is withheld, so the new digits replace the old ones
    // without rolling.
    value_->setText(value, environment.reduceMotion ? std::nullopt : MotionTransaction::current());
}

QString StatCard::value() const {
    return value_->text();
}

bool StatCard::isRolling() const {
    return value_->isRolling();
}

QSize StatCard::sizeHint() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QFontMetrics label(labelFont(environment));
    const QFontMetrics value(valueFont(environment));
    const int width = std::max(label.horizontalAdvance(label_), value.horizontalAdvance(value_->text()));
    // With a label 15 high and a value 22 high this gives 15 + 2 + 22 + 24 = 63 pixels.
    // paintEvent() places its two lines with the same constants, so the two must change together.
    return {width + 2 * kPaddingX, label.height() + kSpacing + value.height() + 2 * kPaddingY};
}

QSize StatCard::minimumSizeHint() const {
    return sizeHint();
}

void StatCard::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), kCornerRadius),
                     qcolor(tint_.opacity(kTintOpacity), environment));

    const QFont label = labelFont(environment);
    const QFont value = valueFont(environment);
    const QFontMetrics labelMetrics(label);
    const QRectF labelRect(kPaddingX, kPaddingY, width() - 2 * kPaddingX, labelMetrics.height());
    painter.setFont(label);
    painter.setPen(toQColor(environment.color(tokens::inkMuted)));
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(label_, labelMetrics, static_cast<int>(labelRect.width()), TextCut::none, this));

    const QRectF valueRect(kPaddingX, labelRect.bottom() + kSpacing, labelRect.width(), QFontMetrics(value).height());
    value_->paint(painter, valueRect, Qt::AlignLeft, value, qcolor(valueColor_, environment));
}

}  // namespace vantry
