#include "clean/views/CleanFooter.h"

#include "clean/CleanReviewWording.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/views/CleanViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace vantry {

// MARK: Footer

CleanFooter::CleanFooter(CleanSelectionStore& review, std::function<void()> clean, QWidget* parent)
    : QWidget(parent),
      review_(review),
      bar_(new FloatingActionBar(FloatingBarEmphasis::commit)),
      headline_(new KitText(QString(), styleFont(TextStyle::callout, FontWeight::semibold), tokens::white)),
      detail_(new KitText(QString(), styleFont(TextStyle::caption), tokens::commitBarQuiet)) {
    commit_ = new HoldToConfirmButton(tr("Clean"), std::nullopt, tokens::commitBarPlate, tokens::commitBarPlateInk,
                                      PrimaryPillStyle::Size::bar, std::move(clean));
    commit_->setNamesGesture(true);
    commit_->setToolTip(tr("Removes only what's ticked, exactly as each row says."));

    auto* summary = new CleanAccessibleGroup(QAccessible::StaticText);
    auto* lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(headline_);
    lines->addWidget(detail_);

    QHBoxLayout* row = bar_->contentLayout();
    row->setSpacing(16);
    row->addWidget(summary);
    row->addStretch(1);
    row->addSpacing(24 - 16);
    row->addWidget(commit_, 0, Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(bar_);
    connect(&review_, &CleanSelectionStore::planChanged, this, &CleanFooter::refresh);
    refresh();
}

void CleanFooter::refresh() {
    const CleanPlan& plan = review_.plan();
    headline_->setText(qs(CleanReviewWording::footerHeadline(plan)));
    const auto detail = CleanReviewWording::footerDetail(plan);
    detail_->setText(detail ? qs(*detail) : QString());
    detail_->setVisible(detail.has_value());
    commit_->setLabel(qs(CleanReviewWording::footerCommitLabel(plan)));
    commit_->setEnabled(plan.itemCount != 0);
    if (auto* summary = qobject_cast<CleanAccessibleGroup*>(headline_->parentWidget())) {
        summary->setLabel(detail ? headline_->text() + QStringLiteral(", ") + detail_->text() : headline_->text());
    }
}

// MARK: Select menu

CleanSelectMenu::CleanSelectMenu(CleanSelectionStore& review, QWidget* parent) : KitToolButton(parent), review_(review) {
    setText(tr("Select"));
    followInk(this, "checklist");
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setToolTip(tr("Choose what's ticked. Nothing is removed until you press Clean."));
    auto* menu = new QMenu(this);
    auto add = [this, menu](const QString& title, const char* symbol, const QString& spoken, void (CleanSelectMenu::*run)()) {
        QAction* item = menu->addAction(menuIcon(this, symbol), title);
        item->setIconVisibleInMenu(true);
        item->setData(spoken);
        item->setStatusTip(spoken);
        connect(item, &QAction::triggered, this, run);
    };
    add(tr("All"), "checkmark.circle.fill", tr("Select everything"), &CleanSelectMenu::selectAll);
    add(tr("None"), "circle", tr("Select nothing"), &CleanSelectMenu::selectNone);
    menu->addSeparator();
    add(tr("Recommended"), "wand.and.stars", tr("Back to the suggested selection"), &CleanSelectMenu::recommended);
    setMenu(menu);
}

void CleanSelectMenu::selectAll() {
    MotionTransaction::Scope scope(actionMotion(this, tokens::standardEase));
    review_.selection.setTicked(review_.selectableFindings(), true);
    review_.resync();
}

void CleanSelectMenu::selectNone() {
    MotionTransaction::Scope scope(actionMotion(this, tokens::standardEase));
    review_.selection.setTicked(review_.selectableFindings(), false);
    review_.resync();
}

void CleanSelectMenu::recommended() {
    MotionTransaction::Scope scope(actionMotion(this, tokens::standardEase));
    review_.selection.reset();
    review_.resync();
}

}  // namespace vantry
