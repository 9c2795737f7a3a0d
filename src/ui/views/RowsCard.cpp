/*
 * Stacks list rows in a holder widget inside a card surface. The holder carries the flat card
 * style for what lies within it.
 */
#include "ui/views/RowsCard.h"

#include "ui/views/KitEnvironment.h"

#include <QVBoxLayout>
#include <cmath>

namespace vantry {

RowsCard::RowsCard(double cornerRadius, double inset, QWidget* parent)
    : CardSurface(cornerRadius, std::nullopt, parent), inset_(inset), holder_(new QWidget) {
    EnvironmentOverrides flat;
    flat.cardStyle = CardStyle::flat;
    // Set on the holder and not on the card, so the card keeps the style around it.
    KitEnvironment::setOverrides(holder_, flat);
    rows_ = new QVBoxLayout(holder_);
    // Layout margins are whole pixels: an inset of 7.5 becomes 8, while inset() still returns 7.5.
    const int margin = static_cast<int>(std::lround(inset));
    rows_->setContentsMargins(0, margin, 0, margin);
    rows_->setSpacing(0);
    // A card taller than its rows keeps them at the top.
    rows_->setAlignment(Qt::AlignTop);
    contentLayout()->addWidget(holder_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void RowsCard::addRow(QWidget* row) {
    rows_->addWidget(row);
}

}  // namespace vantry
