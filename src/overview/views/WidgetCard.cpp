#include "overview/views/WidgetCard.h"

#include "overview/views/WidgetEmberLayer.h"
#include "overview/views/WidgetShapes.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace vantry {

WidgetCard::WidgetCard(BentoWidget widget, const WidgetCardLook& look, QWidget* content, QWidget* parent)
    : QWidget(parent), widget_(widget), look_(look) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (content) setContent(content);
}

namespace {

int cardsShown = 0;

}  // namespace

WidgetCard::~WidgetCard() { leaveScreen(); }

void WidgetCard::leaveScreen() {
    if (!std::exchange(shown_, false)) return;
    if (--cardsShown == 0) WidgetShapes::dropPictures();
}

void WidgetCard::setLook(const WidgetCardLook& look) {
    if (look == look_) return;
    look_ = look;
    update();
    for (QWidget* inside : findChildren<QWidget*>()) inside->update();
    // A body lays out again for its card's new look (a headline's size follows the span).
    if (content_) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(content_, &request);
    }
}

void WidgetCard::setWidget(BentoWidget widget) {
    if (widget == widget_) return;
    widget_ = widget;
    update();
}

void WidgetCard::setContent(QWidget* content) {
    if (content == content_) return;
    QWidget* old = std::exchange(content_, content);
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(rect());
        content_->show();
    }
    ChildSwap::retire(old);
}

bool WidgetCard::drawsGlow() const {
    return carriesGlow(widget_) && !KitEnvironment::of(this).reduceTransparency;
}

const WidgetCard* WidgetCard::cardOf(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* card = qobject_cast<const WidgetCard*>(at)) return card;
    }
    return nullptr;
}

WidgetCardLook WidgetCard::lookFor(const QWidget* widget) {
    const WidgetCard* card = cardOf(widget);
    return card ? card->look() : WidgetCardLook{};
}

QPainterPath WidgetCard::clipFor(const QWidget* widget) {
    const WidgetCard* card = cardOf(widget);
    if (!card || card == widget) return card ? shape(QRectF(card->rect())) : QPainterPath();
    const QPoint offset = widget->mapTo(card, QPoint(0, 0));
    return shape(QRectF(card->rect()).translated(-offset));
}

QPainterPath WidgetCard::shape(const QRectF& rect) {
    return ContinuousShape::roundedRect(rect, kCornerRadius);
}

void WidgetCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

void WidgetCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!std::exchange(shown_, true)) ++cardsShown;
}

void WidgetCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    chrome_ = QPixmap();
    chromeKey_.reset();
    leaveScreen();
}

void WidgetCard::paintChrome(QPainter& painter, const ViewEnvironment& environment) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    const QPainterPath path = shape(card);
    painter.fillPath(path, toQColor(environment.color(look_.groundColor())));
    if (!drawsGlow()) return;

    WidgetEmberLayer::paint(painter, path, card, look_.ground, look_.tone, environment.colorScheme);
}

void WidgetCard::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // The state and span change nothing of the ground.
    const WidgetCardLook drawn{look_.ground, look_.tone, WidgetState::resting, {}};
    const ChromeKey key{size(), devicePixelRatioF(), drawn, environment.colorScheme, drawsGlow()};
    if (!chromeKey_ || !(*chromeKey_ == key)) {
        chrome_ = QPixmap((QSizeF(size()) * key.ratio).toSize());
        chrome_.setDevicePixelRatio(key.ratio);
        chrome_.fill(Qt::transparent);
        QPainter layer(&chrome_);
        paintChrome(layer, environment);
        chromeKey_ = key;
        // A ring around a control on the card stands off the card's ground.
        FocusRing::setGrounds(this, {environment.color(look_.groundColor())});
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, chrome_);
}

namespace {

// The continuous corner reaches about 1.53 radii along each edge.
constexpr int kCornerSpan = 46;

// The card's shape inside one corner square, opaque inside and clear
// outside, antialiased: what a corner layer is masked with. Made once per
// corner and pixel ratio.
const QImage& cornerMask(int corner, qreal ratio) {
    static std::map<std::pair<int, int>, QImage> masks;
    const std::pair<int, int> key{corner, static_cast<int>(std::lround(ratio * 100))};
    auto found = masks.find(key);
    if (found != masks.end()) return found->second;
    const int side = static_cast<int>(std::ceil(kCornerSpan * ratio));
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    // A card of 200 keeps the other corners far away.
    constexpr double card = 200;
    const QPointF shift(corner % 2 ? -(card - kCornerSpan) : 0, corner / 2 ? -(card - kCornerSpan) : 0);
    painter.translate(shift);
    painter.fillPath(WidgetCard::shape(QRectF(0, 0, card, card)), Qt::black);
    painter.end();
    return masks.emplace(key, mask).first->second;
}

}  // namespace

namespace {

// The card's corner squares, in the widget's coordinates; empty outside a card.
std::vector<std::pair<int, QRect>> reachedCorners(const QWidget* widget) {
    const WidgetCard* card = WidgetCard::cardOf(widget);
    if (!card || card == widget) return {};
    const QPoint offset = widget->mapTo(card, QPoint(0, 0));
    const QRect cardRect = card->rect().translated(-offset);
    const QRect corners[] = {
        QRect(cardRect.topLeft(), QSize(kCornerSpan, kCornerSpan)),
        QRect(QPoint(cardRect.right() + 1 - kCornerSpan, cardRect.top()), QSize(kCornerSpan, kCornerSpan)),
        QRect(QPoint(cardRect.left(), cardRect.bottom() + 1 - kCornerSpan), QSize(kCornerSpan, kCornerSpan)),
        QRect(QPoint(cardRect.right() + 1 - kCornerSpan, cardRect.bottom() + 1 - kCornerSpan),
              QSize(kCornerSpan, kCornerSpan)),
    };
    std::vector<std::pair<int, QRect>> reached;
    for (int corner = 0; corner < 4; ++corner) {
        if (corners[corner].intersects(widget->rect())) reached.emplace_back(corner, corners[corner]);
    }
    return reached;
}

}  // namespace

void WidgetCard::cutToCard(const QWidget* widget, QImage& picture) {
    const qreal ratio = picture.devicePixelRatio();
    QPainter cut(&picture);
    cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    for (const auto& [corner, square] : reachedCorners(widget)) {
        QImage mask = cornerMask(corner, ratio);
        mask.setDevicePixelRatio(ratio);
        cut.drawImage(QPointF(square.topLeft()), mask);
    }
}

void WidgetCard::paintCut(const QWidget* widget, QPainter& painter, const std::function<void(QPainter&)>& draw) {
    std::vector<int> reached;
    QRegion open(widget->rect());
    std::map<int, QRect> corners;
    for (const auto& [corner, square] : reachedCorners(widget)) {
        reached.push_back(corner);
        corners[corner] = square;
        open -= square;
    }
    if (reached.empty()) {
        draw(painter);
        return;
    }
    painter.save();
    painter.setClipRegion(open, Qt::IntersectClip);
    draw(painter);
    painter.restore();

    const qreal ratio = widget->devicePixelRatioF();
    for (int corner : reached) {
        const QRect square = corners[corner];
        const int side = static_cast<int>(std::ceil(kCornerSpan * ratio));
        QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter inside(&layer);
            inside.setRenderHints(painter.renderHints());
            inside.scale(ratio, ratio);
            inside.translate(-QPointF(square.topLeft()));
            draw(inside);
            inside.resetTransform();
            inside.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            inside.drawImage(0, 0, cornerMask(corner, ratio));
        }
        layer.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(square.topLeft()), layer);
    }
}

}  // namespace vantry
