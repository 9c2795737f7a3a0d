#include "ui/views/SettingsRow.h"

#include "ui/views/ChildSwap.h"
#include "ui/views/KitText.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

SettingsRow::SettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* accessory,
                         bool accessoryFills, QWidget* parent)
    : QWidget(parent), accessory_(accessory), fills_(accessoryFills) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    row_->setSpacing(kSpacing);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new KitText(title, styleFont(TextStyle::headline), tokens::inkLabel);
    title_->setWraps(true);
    growsWithLines(title_);
    texts->addWidget(title_);
    if (subtitle) {
        subtitle_ = wrappedText(*subtitle, styleFont(TextStyle::callout), tokens::inkMuted);
        texts->addWidget(subtitle_);
    }
    // The gap: exactly 12 before a filling control, at least 12 (the texts
    // take the slack) before one that keeps its size, with the row's spacing
    // on either side. A layout puts no spacing next to a spacer, so the
    // spacer carries one of those.
    row_->addLayout(texts, fills_ ? 0 : 1);
    row_->addSpacing(2 * kSpacing);
    if (accessory_) row_->addWidget(accessory_, fills_ ? 1 : 0, Qt::AlignVCenter);
}

void SettingsRow::setAccessory(QWidget* accessory) {
    ChildSwap::retire(accessory_);
    accessory_ = accessory;
    if (accessory_) row_->addWidget(accessory_, fills_ ? 1 : 0, Qt::AlignVCenter);
}

}  // namespace vantry
