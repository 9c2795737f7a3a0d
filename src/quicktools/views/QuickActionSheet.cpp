#include "quicktools/views/QuickActionSheet.h"

#include "ui/DesignTokens.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"
#include "ui/views/ViewText.h"

#include <QVBoxLayout>

namespace vantry {

QString QuickActionSheet::aboutLabel(const QuickActionSheetContent& content) {
    if (content.aboutLabel) return viewText(*content.aboutLabel);
    return tr("About %1").arg(viewText(content.title).toLower());
}

QuickActionSheet::QuickActionSheet(QuickActionSheetContent content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DetailSheetEyebrow(viewText(content_.title)));
    layout->addSpacing(10);
    layout->addWidget(new DetailSheetHero(viewText(content_.hero), viewTextIfAny(content_.heroDetail)));

    if (!content_.items.empty() && content_.itemsLabel) {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(12);
        for (const auto& item : content_.items) {
            rows->addWidget(new DetailSheetSubject(viewText(item.title), viewTextIfAny(item.detail),
                                                   viewTextIfAny(item.iconPath), viewTextIfAny(item.actionLabel),
                                                   item.action));
        }
        layout->addWidget(new DetailSheetSection(tr(content_.itemsLabel->c_str()), list));
    }

    if (content_.action && content_.actionLabel) {
        auto* action = new DetailSheetAction(viewText(*content_.actionLabel), viewText(content_.outcome), std::nullopt,
                                             content_.actionHolds, content_.action);
        action_ = action->holdButton() ? static_cast<QWidget*>(action->holdButton()) : action->button();
        layout->addWidget(new DetailSheetSection(tr("Quick fix"), action));
    } else if (!content_.outcome.empty()) {
        auto* outcome = new KitText(viewText(content_.outcome), FontSpec{13}, tokens::inkBody);
        outcome->setWraps(true);
        layout->addWidget(new DetailSheetSection(tr("Quick fix"), outcome));
    }

    layout->addWidget(new DetailSheetNote(aboutLabel(content_), viewText(content_.about)));
    if (content_.linkTitle && content_.link)
        layout->addWidget(new DetailSheetLink(viewText(*content_.linkTitle), content_.link));
    layout->addStretch(1);
}

}  // namespace vantry
