#include "checkup/views/CheckupSection.h"

#include "checkup/views/CheckupActions.h"
#include "checkup/views/CheckupArtwork.h"
#include "ui/DesignTokens.h"
#include "ui/services/ChipTierWord.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitText.h"
#include "ui/views/StatusChip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

CheckupCard::CheckupCard(const CheckResult& result, const CheckupActions& actions, const CheckupOpened& opened,
                         QWidget* parent)
    : CheckupFindingView(parent), result_(result) {
    const QString title = checkupTitle(result);
    const QString detail = qtext(result.reading.detail);
    const ChipTier tier = result.chipTier();

    content_ = new CheckupAccessibleGroup(QAccessible::Grouping, true);
    content_->setLabel(title);
    content_->setValue(qtext(result.reading.value) + QStringLiteral(", ") + chipTierWord(tier));
    content_->setAccessibleDescription(detail);
    auto* card = new CardSurface(18);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    card->contentLayout()->addLayout(row);
    row->addWidget(new CheckupArtwork(result, 36), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    auto* titleText = new KitText(title, tokens::headline15, tokens::inkLabel);
    titleText->setWraps(true);
    auto* detailText = new KitText(detail, tokens::text13, tokens::inkBody);
    detailText->setWraps(true);
    column->addWidget(titleText);
    column->addWidget(detailText);
    row->addLayout(column, 1);
    if (auto label = actions.label(result.verdict.action)) {
        button_ = makeCheckupActionButton(*label, result.verdict.action, actions, tokens::brand2,
                                          PrimaryPillStyle::Size::row);
        row->addWidget(button_, 0, Qt::AlignVCenter);
    }
    chip_ = new StatusChip(qtext(result.reading.value), tier);
    row->addWidget(chip_, 0, Qt::AlignVCenter);
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(card);

    opener_ = checkupOpener(content_, result, opened, 18, title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(opener_);
}

CheckupSection::CheckupSection(CheckCategory category, const std::vector<CheckResult>& results,
                               const CheckupActions& actions, const CheckupOpened& opened, QWidget* parent)
    : QWidget(parent),
      category_(category),
      label_(new CheckupGroupLabel(qtext(checkCategoryTitle(category)), std::nullopt)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(label_);
    for (const CheckResult& result : results) {
        auto* card = new CheckupCard(result, actions, opened);
        cards_.push_back(card);
        column->addWidget(card);
    }
}

}  // namespace vantry
