#include "ai/views/AISectionView.h"

#include "ai/services/AIServicing.h"
#include "ai/views/AIPlate.h"
#include "ai/views/AIResidueView.h"
#include "ai/views/AIUsageHeader.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace vantry {

AISectionView::AISectionView(AIPageContext context, QWidget* parent) : QWidget(parent), context_(std::move(context)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    header_ = new AIUsageHeader(*context_.fleet.ai, *context_.fleet.process);
    column_->addWidget(header_);

    auto* lensRow = new QHBoxLayout;
    lensRow->setContentsMargins(16, 12, 16, 0);
    lensRow->setSpacing(8);
    auto lensButton = [this, lensRow](Lens lens, const QString& title) {
        VantryButtonStyle style;
        style.radius = 999;
        auto* button = new VantryButton(style);
        auto* plate = new AIPlate(Qt::Horizontal, std::nullopt, 999, {16, 8, 16, 8}, 0);
        plate->contentLayout()->addWidget(new KitText(title, styleFont(TextStyle::callout, FontWeight::medium), tokens::inkMuted));
        button->setContent(plate);
        // The switch's labels are the lens names as they stand.
        button->setText(title);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QAbstractButton::clicked, this, [this, lens] {
            QTimer::singleShot(0, this, [this, lens] { setLens(lens); });
        });
        lensRow->addWidget(button);
        return button;
    };
    live_ = lensButton(Lens::live, QStringLiteral("Live"));
    footprint_ = lensButton(Lens::footprint, QStringLiteral("Footprint"));
    lensRow->addStretch(1);
    column_->addLayout(lensRow);
    lens_ = Lens::footprint;
    setLens(Lens::live);
}

void AISectionView::setLens(Lens lens) {
    if (panel_ && lens_ == lens) return;
    lens_ = lens;
    ChildSwap::retire(panel_);
    if (lens == Lens::live) {
        panel_ = new DesktopFleetView(context_.fleet);
    } else {
        panel_ = new AIResidueView(*context_.fleet.ai, context_.browseTranscripts);
    }
    column_->addWidget(panel_, 1);
    refreshSwitch();
}

void AISectionView::refreshSwitch() {
    for (auto [lens, button] : {std::pair{Lens::live, live_}, std::pair{Lens::footprint, footprint_}}) {
        const bool current = lens == lens_;
        auto* plate = static_cast<AIPlate*>(button->content());
        plate->setFill(current ? std::optional<Color>(Color(tokens::inkBody).opacity(0.12)) : std::nullopt);
        if (auto* label = plate->findChild<KitText*>()) label->setColor(current ? tokens::inkBody : tokens::inkMuted);
    }
}

void AISectionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->ai) services->ai->refreshResidue();
}

}  // namespace vantry
