#include "ui/views/ToastView.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/GlassFloatSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

ToastView::Style ToastView::style(ToastStyle style) {
    switch (style) {
        case ToastStyle::info: return {"info.circle.fill", tokens::inkBody};
        case ToastStyle::success: return {"checkmark.circle.fill", tokens::greenChipInk};
        case ToastStyle::error: return {"exclamationmark.triangle.fill", tokens::amberText2};
    }
    return {"info.circle.fill", tokens::inkBody};
}

ToastView::ToastView(ToastMessage message, QWidget* parent) : QWidget(parent), message_(std::move(message)) {
    AccessibleControl::installFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

std::string ToastView::symbol() const {
    return message_.icon.value_or(style(message_.style).symbol);
}

GlassLooks::Look ToastView::look() const {
    return GlassLooks::floating(KitEnvironment::of(this).reduceTransparency);
}

QMargins ToastView::shadowRoom() {
    const Shadow shadow{Qt::black, tokens::cardShadow.radius, {0, tokens::cardShadow.y}};
    const int reach = static_cast<int>(ShadowPainter::reach(shadow));
    const int dy = static_cast<int>(tokens::cardShadow.y);
    return {reach, reach - dy, reach, reach + dy};
}

QRectF ToastView::pillRect() const {
    return QRectF(rect().marginsRemoved(shadowRoom()));
}

QFont ToastView::textFont() const {
    return KitText::fontFor(styleFont(TextStyle::callout, FontWeight::semibold), KitEnvironment::of(this));
}

qreal ToastView::symbolSide() const {
    return KitText::fontFor(styleFont(TextStyle::subheadline, FontWeight::semibold), KitEnvironment::of(this))
               .pixelSize() +
           2;
}

QSize ToastView::sizeFor(int available) const {
    const QMargins room = shadowRoom();
    const QFontMetricsF metrics(textFont());
    const qreal chrome = 2 * kPaddingX + symbolSide() + kSpacing + room.left() + room.right();
    const qreal text = std::min<qreal>(metrics.horizontalAdvance(QString::fromStdString(message_.text)),
                                       std::max<qreal>(0, available - chrome));
    const qreal height = std::max(metrics.height(), symbolSide()) + 2 * kPaddingY + room.top() + room.bottom();
    return {static_cast<int>(std::ceil(text + chrome)), static_cast<int>(std::ceil(height))};
}

QSize ToastView::sizeHint() const {
    return sizeFor(QWIDGETSIZE_MAX);
}

QString ToastView::shownText() const {
    const qreal width = pillRect().width() - 2 * kPaddingX - symbolSide() - kSpacing;
    return TextFit::line(QString::fromStdString(message_.text), textFont(), width, TextCut::none, this);
}

QString ToastView::accessibleLabel() const {
    return QString::fromStdString(message_.text);
}

void ToastView::showEvent(QShowEvent*) {
    if (announcements_ == 0) announce();
}

void ToastView::announce() {
    ++announcements_;
    // Qt has no announcement request; an alert from an alert element is how
    // screen readers are told to speak it.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ToastView::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor ink = toQColor(environment.color(style(message_.style).color));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    const double radius = pill.height() / 2;
    const GlassLooks::Look backdrop = look();
    if (backdrop != GlassLooks::Look::glass) {
        ShadowPainter::paint(painter, pill, radius, Shadow::of(tokens::cardShadow, environment));
    }
    GlassFloatSurface::paintBackdrop(painter, pill, radius, backdrop, environment);
    QColor rim = ink;
    rim.setAlphaF(static_cast<float>(kRimOpacity));
    painter.strokePath(ContinuousShape::insetRoundedRect(pill, radius, 0.5), QPen(rim, 0.5));

    const qreal side = symbolSide();
    qreal x = pill.left() + kPaddingX;
    SymbolImage::paint(painter, QRectF(x, pill.center().y() - side / 2, side, side), symbol(), ink);
    x += side + kSpacing;
    painter.setFont(textFont());
    painter.setPen(ink);
    painter.drawText(QRectF(x, pill.top(), pill.right() - kPaddingX - x, pill.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace vantry
