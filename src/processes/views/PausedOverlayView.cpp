#include "processes/views/PausedOverlayView.h"

#include "ui/DesignTokens.h"
#include "ui/views/AboutView.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WrappedText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr int kIcon = 58;

// The card behind the texts: a translucent dark rounded plate with a faint
// white rim and a deep shadow (the material the platform would blur).
class OverlayCard : public QWidget {
public:
    OverlayCard() { setAttribute(Qt::WA_TranslucentBackground); }
    QWidget* capsule = nullptr;  // drawn as a white capsule

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = ContinuousShape::roundedRect(plate, 26);
        painter.fillPath(shape, QColor(28, 28, 32, 224));
        painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
        painter.drawPath(shape);
        if (!capsule) return;
        const QRectF pill = QRectF(capsule->geometry());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
};

// The card's cell: it asks the card's height at a width the card can take.
// Qt asks a widget that has a layout at the cell's whole width, past the
// lone card's fixed one, and the sentence would wrap into fewer lines there
// than the card draws.
class CardCell : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    int heightForWidth(int width) const override {
        return QWidgetItem::heightForWidth(std::clamp(width, widget()->minimumWidth(), widget()->maximumWidth()));
    }
};

constexpr double kBadge = 22;
constexpr double kBadgeShift = 5;

// An icon drawn at 58 pixels with a small shadow; this app's own carries a
// pause badge at its lower right corner.
class OverlayIcon : public QWidget {
public:
    OverlayIcon(QIcon icon, bool badge) : icon_(std::move(icon)), badge_(badge) {
        // Room for the badge, which stands half out of the icon's corner.
        const int room = badge ? static_cast<int>(kBadge / 2 + kBadgeShift) : 0;
        setFixedSize(kIcon + room, kIcon + room);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, 0, kIcon, kIcon);
        ShadowPainter::paint(painter, box.adjusted(4, 4, -4, -4), 12, Shadow{QColor(0, 0, 0, 64), 6, QPointF(0, 2)});
        icon_.paint(&painter, box.toRect());
        if (!badge_) return;
        const QRectF glyph(kIcon - kBadge / 2 + kBadgeShift, kIcon - kBadge / 2 + kBadgeShift, kBadge, kBadge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(glyph.adjusted(3, 3, -3, -3));
        SymbolImage::paint(painter, glyph, "pause.circle.fill",
                           toQColor(KitEnvironment::of(this).color(tokens::violet)));
    }

private:
    QIcon icon_;
    bool badge_;
};

}  // namespace

PausedOverlayView::PausedOverlayView(QString appName, std::optional<QIcon> appIcon, bool coversWindow,
                                     std::function<void()> onResume, QWidget* parent)
    : QWidget(parent), coversWindow_(coversWindow) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* centre = new QGridLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* card = new OverlayCard;
    card_ = card;
    if (!coversWindow_) card_->setFixedWidth(kCardWidth);
    card_->setParent(this);
    centre->addItem(new CardCell(card_), 0, 0, 1, 1, Qt::AlignCenter);

    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(12);
    auto* icons = new QHBoxLayout;
    icons->setSpacing(16);
    icons->addStretch(1);
    // The badge hangs past this app's icon: as much room before the pair
    // keeps the icons themselves centred.
    icons->addSpacing(static_cast<int>(kBadge / 2 + kBadgeShift));
    if (appIcon && !appIcon->isNull()) icons->addWidget(new OverlayIcon(*appIcon, false), 0, Qt::AlignTop);
    icons->addWidget(new OverlayIcon(AboutView::appIcon(), true), 0, Qt::AlignTop);
    icons->addStretch(1);
    column->addLayout(icons);

    auto* title = new KitText(tr("Paused by Vantry"), styleFont(TextStyle::title, FontWeight::bold), tokens::white);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    const QString sentence = coversWindow_ ? tr("%1 is frozen to save power.")
                                           : tr("%1 is frozen to save power. It won't respond until you resume it.");
    explanation_ = new KitText(sentence.arg(appName), styleFont(TextStyle::body), tokens::white.at(0.85));
    // The lone card is of a set width, the sentence wraps in it; over a
    // window the card takes the sentence's natural width.
    if (!coversWindow_) growsWithLines(explanation_);
    explanation_->setAlignment(Qt::AlignCenter);
    column->addWidget(explanation_);
    column->addSpacing(4);

    resume_ = new VantryButton(VantryButtonStyle{999, true, true, 0});
    resume_->setText(tr("Resume"));
    resume_->setAccessibleName(tr("Resume %1").arg(appName));
    resume_->setCursor(Qt::PointingHandCursor);
    auto* label = new QWidget;
    label->setAttribute(Qt::WA_StyledBackground, false);
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(20, 8, 20, 8);
    labelRow->setSpacing(8);
    labelRow->addWidget(new SymbolGlyph("play.fill", 12, tokens::black));
    labelRow->addWidget(new KitText(tr("Resume"), styleFont(TextStyle::headline), tokens::black));
    resume_->setContent(label);
    connect(resume_, &QAbstractButton::clicked, this, [onResume = std::move(onResume)] {
        if (onResume) onResume();
    });
    column->addWidget(resume_, 0, Qt::AlignHCenter);
    card->capsule = resume_;
}

void PausedOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (coversWindow_) painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(255 * kDim)));
    ShadowPainter::paint(painter, QRectF(card_->geometry()), 26, Shadow{QColor(0, 0, 0, 82), 24, QPointF(0, 12)});
}

}  // namespace vantry
