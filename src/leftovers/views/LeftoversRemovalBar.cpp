#include "leftovers/views/LeftoversRemovalBar.h"

#include "ui/DesignTokens.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

LeftoversRemovalBar::LeftoversRemovalBar(const LeftoversWording::RemovalBarWording& wording,
                                         DisposalPreference disposal, Actions actions, QWidget* parent)
    : FloatingActionBar(FloatingBarEmphasis::neutral, parent) {
    auto* layout = contentLayout();
    layout->setSpacing(12);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    headline_ = new KitText(QString::fromStdString(wording.headline), FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
    note_ = new KitText(QString::fromStdString(wording.note), FontSpec{13, FontWeight::regular}, tokens::inkBody);
    column->addWidget(headline_);
    column->addWidget(note_);
    layout->addWidget(texts, 1);
    layout->addSpacing(12);
    all_ = new PillButton(tr("All"), PillButton::Weight::outlined, tokens::brand2, false, std::move(actions.all));
    none_ = new PillButton(tr("None"), PillButton::Weight::outlined, tokens::brand2, false, std::move(actions.none));
    layout->addWidget(all_);
    layout->addWidget(none_);
    hold_ = new HoldToConfirmButton(QString::fromStdString(wording.action),
                                    disposal == DisposalPreference::trash ? "trash" : "trash.slash", tokens::surfaceCard,
                                    tokens::brand2, PrimaryPillStyle::Size::bar, std::move(actions.remove));
    hold_->setNamesGesture(true);
    layout->addWidget(hold_);
}

}  // namespace vantry
