#include "clean/views/CleanFindingRow.h"

#include "clean/CleanReviewLayout.h"
#include "clean/CleanReviewWording.h"
#include "clean/CleanWording.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/views/CleanFindingIcon.h"
#include "clean/views/CleanRowActions.h"
#include "clean/views/CleanViewSupport.h"
#include "files/views/InlinePathName.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/Checkbox.h"
#include "ui/views/FocusRing.h"
#include "ui/views/IconOverlayButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"

#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kColumnSpacing = 12;
constexpr int kVerticalPadding = 6;
constexpr int kTrailingColumn = 40;
constexpr int kIconColumn = 32;
constexpr double kIconSize = 24;
constexpr double kPlateRadius = 7;

QString tickAction(bool ticked) { return ticked ? QObject::tr("Untick") : QObject::tr("Tick"); }

}  // namespace

CleanFindingRow::CleanFindingRow(CleanFinding finding, CleanSelectionStore& review, CleanServicing* service,
                                 bool showsEvidence, QWidget* parent)
    : QWidget(parent),
      finding_(std::move(finding)),
      review_(review),
      service_(service),
      showsEvidence_(showsEvidence),
      selectable_(review_.row(finding_).isSelectable),
      plate_(new MotionScope(std::nullopt, 0, this)) {
    AccessibleControl::installFactory();
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::setShape(this, kPlateRadius);
    setMinimumHeight(kMinimumHeight);
    setAttribute(Qt::WA_Hover);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kColumnSpacing);

    if (selectable_) {
        checkbox_ = new Checkbox(CheckState::off, [this] { toggle(); });
        checkbox_->setColors(tokens::brand2, tokens::inkMuted);
        checkbox_->setFixedWidth(Checkbox::kWidth);
        row->addWidget(checkbox_, 0, Qt::AlignVCenter);
    } else {
        row->addSpacing(Checkbox::kWidth);
    }

    icon_ = new CleanFindingIcon(finding_, kIconSize);
    iconButton_ = new IconOverlayButton(icon_, kIconSize, "eye", IconOverlayCommit::click, selectable_, false,
                                        tr("Look inside before you decide. Opens nothing."), QString(), std::nullopt,
                                        [this] { preview(); }, {}, {});
    auto* iconColumn = new QWidget;
    iconColumn->setFixedWidth(kIconColumn);
    auto* iconLayout = new QHBoxLayout(iconColumn);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(iconButton_, 0, Qt::AlignCenter);
    row->addWidget(iconColumn, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new InlinePathName(CleanReviewLayout::rowName(finding_), 13);
    texts->addWidget(name_);
    if (showsEvidence_) {
        evidence_ = new KitText(QString(), styleFont(TextStyle::caption), tokens::inkMuted);
        // One line in a row of fixed height: a long reason ends in an
        // ellipsis and shows whole as the line's tooltip.
        evidence_->setElideMode(Qt::ElideRight);
        texts->addWidget(evidence_);
    }
    row->addLayout(texts, 1);
    row->addSpacing(kColumnSpacing);

    if (selectable_) {
        actions_ = new CleanRowActions(finding_, service_, false, [this] { preview(); });
        row->addWidget(actions_, 0, Qt::AlignVCenter);
    }
    size_ = new KitText(QString(), styleFont(TextStyle::callout).monospacedDigits(), tokens::inkMuted);
    size_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(size_, 0, Qt::AlignVCenter);
    row->addSpacing(kTrailingColumn - kColumnSpacing);

    connect(plate_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    refreshTexts();
    refreshTick();
}

int CleanFindingRow::rowHeight(bool showsEvidence) {
    // Name (13) alone, or name, 2 apart, caption (10), padded 6 above and below.
    return showsEvidence ? 2 * kVerticalPadding + 18 + 2 + 14 : kMinimumHeight;
}

void CleanFindingRow::refreshTexts() {
    const QString name = qs(CleanReviewLayout::rowName(finding_));
    name_->setTitle(CleanReviewLayout::rowName(finding_));
    if (evidence_) {
        evidence_->setText(qs(findingReason(finding_)));
        evidence_->setToolTip(evidence_->text());
    }
    size_->setText(qs(CleanReviewWording::size(finding_.bytes)));
    setToolTip(qs(finding_.path));
    iconButton_->setAccessibleName(tr("Preview, %1").arg(name));
}

void CleanFindingRow::setFinding(CleanFinding finding) {
    if (finding == finding_) return;
    finding_ = std::move(finding);
    icon_->setFinding(finding_);
    if (actions_) actions_->setFinding(finding_);
    refreshTexts();
    refreshTick();
}

bool CleanFindingRow::isTicked() const {
    const CleanRowSelection* row = review_.rowWithID(finding_.id());
    return row ? row->isSelected : review_.selection.isTicked(finding_);
}

void CleanFindingRow::refreshTick() {
    if (!checkbox_) return;
    const CheckState state = isTicked() ? CheckState::on : CheckState::off;
    if (state == checkbox_->state()) return;
    checkbox_->setState(state);
    QAccessible::State changed;
    changed.checked = true;
    AccessibleControl::announceState(this, changed);
}

void CleanFindingRow::toggle() {
    if (!selectable_) return;
    MotionTransaction::Scope scope(actionMotion(this, tokens::standardEase));
    review_.toggle(finding_);
    refreshTick();
}

void CleanFindingRow::preview() { review_.setPreviewing(finding_); }

double CleanFindingRow::plateOpacity() const { return plate_->value(); }

void CleanFindingRow::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    plate_->changeWith(hovering ? 1 : 0, actionMotion(this, tokens::hoverEase));
    if (actions_) actions_->setHovering(hovering);
}

bool CleanFindingRow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter: setHovering(true); break;
        case QEvent::HoverLeave: setHovering(false); break;
        default: break;
    }
    return QWidget::event(event);
}

void CleanFindingRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    if (plate_->value() > 0) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), kPlateRadius, kPlateRadius);
        painter.fillPath(plate, toQColor(environment.color(tokens::surfaceWell.at(plate_->value()))));
    }
    // Every row draws its own top line, starting under the names.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(kTextInset, 0, std::max(0, width() - kTextInset), 1),
                     toQColor(environment.color(tokens::hairline)));
}

void CleanFindingRow::contextMenuEvent(QContextMenuEvent* event) {
    if (!selectable_) return;
    QMenu menu(this);
    CleanRowActions::menuItems(menu, [this] { preview(); }, service_, finding_);
    menu.exec(event->globalPos());
}

void CleanFindingRow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
            toggle();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            preview();
            return;
        default: QWidget::keyPressEvent(event);
    }
}

// Whether it is ticked is its state (checkable, checked), not part of its name.
QString CleanFindingRow::accessibleLabel() const {
    return tr("%1, %2").arg(qs(CleanReviewLayout::rowName(finding_)), qs(CleanReviewWording::size(finding_.bytes)));
}

QStringList CleanFindingRow::accessibleActionNames() const {
    if (!selectable_) return {title(CleanRowAction::preview)};
    return {tickAction(isTicked()), title(CleanRowAction::preview), title(CleanRowAction::reveal),
            title(CleanRowAction::never)};
}

void CleanFindingRow::doAccessibleAction(const QString& action) {
    if (action == tickAction(isTicked())) {
        toggle();
        return;
    }
    for (CleanRowAction each : kCleanRowActions) {
        if (action != title(each)) continue;
        if (each != CleanRowAction::preview && !selectable_) return;
        CleanRowActions::perform(each, finding_, service_, [this] { preview(); });
        return;
    }
}

QAccessible::State CleanFindingRow::accessibleState(QAccessible::State state) const {
    state.checkable = selectable_;
    state.checked = isTicked();
    return state;
}

}  // namespace vantry
