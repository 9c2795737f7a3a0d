#include "quicktools/views/QuickActionSheet.h"

#include "ui/DesignTokens.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"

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
        rows->setSpacing(12);
        for (const auto& item : content_.items) {
            rows->addWidget(new DetailSheetSubject(text(item.title), text(item.detail), text(item.iconPath),
                                                   text(item.actionLabel), item.action));
        }
        layout->addWidget(new DetailSheetSection(tr(content_.itemsLabel->c_str()), list));
    }

    if (content_.action && content_.actionLabel) {
        auto* action = new DetailSheetAction(text(*content_.actionLabel), text(content_.outcome), std::nullopt,
                                             content_.actionHolds, content_.action);
        action_ = action->holdButton() ? static_cast<QWidget*>(action->holdButton()) : action->button();
        layout->addWidget(new DetailSheetSection(tr("Quick fix"), action));
    } else if (!content_.outcome.empty()) {
        auto* outcome = new KitText(text(content_.outcome), FontSpec{13}, tokens::inkBody);
        outcome->setWraps(true);
        layout->addWidget(new DetailSheetSection(tr("Quick fix"), outcome));
    }

    layout->addWidget(new DetailSheetNote(aboutLabel(content_), text(content_.about)));
    if (content_.linkTitle && content_.link) layout->addWidget(new DetailSheetLink(text(*content_.linkTitle), content_.link));
    layout->addStretch(1);
}

}  // namespace vantry
