/*
 * Paints a page as one inset rounded card and cuts its content to the same outline. The widget
 * fills the card shape itself, while a child laid over that area holds the content under a mask.
 * Both take their shape from `kMargin` and `kCornerRadius`, so fill and cut coincide as long as
 * the two keep using the same constants.
 */
#include "ui/views/BrowseCard.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QBitmap>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

// The card's content, masked to the card's rounded shape so what reaches
// past it is cut there.
class CardClip : public QWidget {
public:
    explicit CardClip(QWidget* parent) : QWidget(parent) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        // The mask is in widget pixels, so each resize rebuilds it: bits left at color0 are
        // hidden, color1 bits show.
        QBitmap shape(size());
        shape.fill(Qt::color0);
        QPainter painter(&shape);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), BrowseCard::kCornerRadius), Qt::color1);
        painter.end();
        setMask(shape);
    }
};

}  // namespace

BrowseCard::BrowseCard(QWidget* parent) : QWidget(parent), card_(new CardClip(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->setSpacing(0);
    outer->addWidget(card_);
    layout_ = new QVBoxLayout(card_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

// A 300 by 200 widget gives a 276 by 176 card at (12, 12).
QRect BrowseCard::cardRect() const {
    return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

void BrowseCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(cardRect()), kCornerRadius),
                     toQColor(KitEnvironment::of(this).color(tokens::surfaceCard)));
}

}  // namespace vantry
