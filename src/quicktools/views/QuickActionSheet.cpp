#include "quicktools/views/QuickActionSheet.h"

#include "ui/DesignTokens.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

std::optional<QString> text(const std::optional<std::string>& value) {
    return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
}

}  // namespace

QString QuickActionSheet::aboutLabel(const QuickActionSheetContent& content) {
    if (content.aboutLabel) return text(*content.aboutLabel);
    return tr("About %1").arg(text(content.title).toLower());
}

QuickActionSheet::QuickActionSheet(QuickActionSheetContent content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DetailSheetEyebrow(text(content_.title)));
    layout->addSpacing(10);
    layout->addWidget(new DetailSheetHero(text(content_.hero), text(content_.heroDetail)));

    if (!content_.items.empty() && content_.itemsLabel) {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(10);
        for (const auto& item : content_.items) {
            rows->addWidget(new DetailSheetSubject(text(item.title), text(item.detail), text(item.iconPath),
                                                   text(item.actionLabel), item.action));
        }
        layout->addWidget(new DetailSheetSection(text(*content_.itemsLabel), list));
    }

    if (content_.action && content_.actionLabel) {
        auto* fix = new QWidget;
        auto* column = new QVBoxLayout(fix);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        const std::function<void()> action = content_.action;
        if (content_.actionHolds) {
            action_ = new HoldToConfirmButton(text(*content_.actionLabel), std::nullopt, tokens::amber,
                                              tokens::inkLabel, PrimaryPillStyle::Size::row, action);
        } else {
            action_ = new PillButton(text(*content_.actionLabel), PillButton::Weight::filled, tokens::brand2, false,
                                     action);
        }
        column->addWidget(action_, 0, Qt::AlignLeft);
        auto* outcome = new KitText(text(content_.outcome), styleFont(TextStyle::callout), tokens::inkBody);
        outcome->setWraps(true);
        column->addWidget(outcome);
        layout->addWidget(new DetailSheetSection(tr("Quick fix"), fix));
    } else if (!content_.outcome.empty()) {
        layout->addWidget(new DetailSheetNote(tr("Quick fix"), text(content_.outcome)));
    }

    layout->addWidget(new DetailSheetNote(aboutLabel(content_), text(content_.about)));
    if (content_.linkTitle && content_.link) layout->addWidget(new DetailSheetLink(text(*content_.linkTitle), content_.link));
    layout->addStretch(1);
}

}  // namespace vantry
