#include "clean/views/CleanRowActions.h"

#include "clean/CleanReviewLayout.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/RowActionIcons.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QMenu>

namespace vantry {

std::string id(CleanRowAction action) {
    switch (action) {
        case CleanRowAction::preview: return "preview";
        case CleanRowAction::reveal: return "reveal";
        case CleanRowAction::never: return "never";
    }
    return "preview";
}

QString title(CleanRowAction action) {
    switch (action) {
        case CleanRowAction::preview: return QObject::tr("Preview");
        case CleanRowAction::reveal: return QObject::tr("Show in Files");
        case CleanRowAction::never: return QObject::tr("Never Clean This");
    }
    return {};
}

std::string symbolName(CleanRowAction action) {
    switch (action) {
        case CleanRowAction::preview: return "eye";
        case CleanRowAction::reveal: return "folder";
        case CleanRowAction::never: return "hand.raised";
    }
    return "eye";
}

QString help(CleanRowAction action) {
    switch (action) {
        case CleanRowAction::preview: return QObject::tr("Look inside before you decide. Opens nothing.");
        case CleanRowAction::reveal: return QObject::tr("Show this in Files, where you can see it in place.");
        case CleanRowAction::never:
            return QObject::tr("Take this off the list for good. It won't be offered again.");
    }
    return {};
}

bool isDestructive(CleanRowAction action) { return action == CleanRowAction::never; }

CleanRowActions::CleanRowActions(CleanFinding finding, CleanServicing* service, bool isHovering,
                                 std::function<void()> preview, QWidget* parent)
    : QWidget(parent),
      finding_(std::move(finding)),
      service_(service),
      hovering_(isHovering),
      preview_(std::move(preview)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
}

void CleanRowActions::rebuild() {
    ChildSwap::retire(icons_);
    std::vector<RowAction> actions;
    for (CleanRowAction action : {CleanRowAction::reveal, CleanRowAction::never}) {
        actions.push_back(RowAction{id(action), title(action), symbolName(action), help(action), isDestructive(action),
                                    [this, action] { perform(action, finding_, service_, preview_); }});
        if (action == CleanRowAction::reveal) offerReveal(actions.back());
    }
    icons_ = new RowActionIcons(std::move(actions), hovering_, qs(CleanReviewLayout::rowName(finding_)));
    layout()->addWidget(icons_);
}

void CleanRowActions::setHovering(bool hovering) {
    hovering_ = hovering;
    icons_->setHovering(hovering);
}

void CleanRowActions::setFinding(CleanFinding finding) {
    if (finding == finding_) return;
    const bool renamed = CleanReviewLayout::rowName(finding) != CleanReviewLayout::rowName(finding_);
    finding_ = std::move(finding);
    // The icons read the subject in their names.
    if (renamed) rebuild();
}

void CleanRowActions::perform(CleanRowAction action, const CleanFinding& finding, CleanServicing* service,
                              const std::function<void()>& preview) {
    switch (action) {
        case CleanRowAction::preview:
            if (preview) preview();
            return;
        case CleanRowAction::reveal:
            if (service) service->reveal(finding);
            return;
        case CleanRowAction::never: {
            if (!service) return;
            const std::optional<AnimationSpec> motion =
                KitEnvironment::systemReduceMotion() ? std::nullopt : std::optional(tokens::snapSpring);
            MotionTransaction::Scope scope(motion);
            service->keepAlways({finding});
            return;
        }
    }
}

void CleanRowActions::menuItems(QMenu& menu, const std::function<void()>& preview, CleanServicing* service,
                                const CleanFinding& finding) {
    auto add = [&](CleanRowAction action) {
        QAction* item = menu.addAction(menuIcon(&menu, symbolName(action)), title(action));
        QObject::connect(item, &QAction::triggered, &menu,
                         [action, finding, service, preview] { perform(action, finding, service, preview); });
        if (action == CleanRowAction::reveal) offerReveal(*item);
    };
    add(CleanRowAction::preview);
    add(CleanRowAction::reveal);
    menu.addSeparator();
    add(CleanRowAction::never);
}

}  // namespace vantry
