#include "clean/views/CleanSectionCard.h"

#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanCardRowList.h"
#include "clean/views/CleanCardSignals.h"
#include "clean/views/CleanTargetArtwork.h"
#include "clean/views/CleanViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/CardSurface.h"
#include "ui/views/Checkbox.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr VantryButtonStyle kInfoStyle{6, false, true, 0};

// The symbol button after a card's title: "info.circle" in "ink-muted".
class InfoButton : public VantryButton {
public:
    explicit InfoButton(std::function<void()> action) : VantryButton(kInfoStyle) {
        auto* glyph = new SymbolGlyph("info.circle", pixelSize(TextStyle::callout), tokens::inkMuted);
        setContent(glyph);
        setToolTip(tr("What this is, what removing it costs, and how to get one back."));
        setText(tr("About this"));
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
};

}  // namespace

// MARK: Header

CleanSectionCardHeader::CleanSectionCardHeader(const CleanReviewSection& section, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    AccessibleControl::installFactory();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    tickColumn_ = new QWidget;
    tickColumn_->setFixedWidth(Checkbox::kWidth);
    auto* tickLayout = new QHBoxLayout(tickColumn_);
    tickLayout->setContentsMargins(0, 0, 0, 0);
    checkbox_ = new Checkbox(CheckState::off, [this] {
        if (actions_.toggleTicks) actions_.toggleTicks();
    });
    checkbox_->setColors(tokens::brand2, tokens::inkMuted);
    tickLayout->addWidget(checkbox_);
    row->addWidget(tickColumn_, 0, Qt::AlignVCenter);

    auto* icon = CleanArtworkIcon::forSection(section.target, section.kind, 32);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    title_ = new KitText(QString(), tokens::headline15, tokens::inkLabel);
    titleRow->addWidget(title_);
    about_ = new InfoButton([this] {
        if (actions_.showAbout) actions_.showAbout();
    });
    titleRow->addWidget(about_);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    signals_ = new CleanCardSignals(section);
    texts->addWidget(signals_);
    row->addLayout(texts, 1);
    row->addSpacing(12 - 12);

    size_ = new CleanSizeFigure(0);
    row->addWidget(size_, 0, Qt::AlignVCenter);

    auto* trailing = new QWidget;
    trailing->setFixedWidth(40);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(8);
    trailingRow->addStretch(1);
    menu_ = new RowMenu;
    QAction* never = menu_->rowMenu()->addAction(menuIcon(this, "hand.raised"), tr("Never Offer These Again"));
    connect(never, &QAction::triggered, this, [this] {
        if (actions_.askNever) actions_.askNever();
    });
    trailingRow->addWidget(menu_, 0, Qt::AlignVCenter);
    chevron_ = new SymbolGlyph("chevron.right", pixelSize(TextStyle::caption), tokens::inkMuted);
    trailingRow->addWidget(chevron_, 0, Qt::AlignVCenter);
    row->addWidget(trailing, 0, Qt::AlignVCenter);

    setCursor(Qt::PointingHandCursor);
    // By the keyboard the header is its card's disclosure: Space or Return
    // opens and closes the card.
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::setShape(this, 10);
    setSection(section);
}

void CleanSectionCardHeader::setSection(const CleanReviewSection& section) {
    titleText_ = qs(section.title);
    title_->setText(titleText_);
    checkbox_->setLabel(titleText_);
    signals_->setSection(section);
}

void CleanSectionCardHeader::setSummary(int selectableCount, int selectedCount, std::int64_t totalBytes) {
    selectableCount_ = selectableCount;
    selectedCount_ = selectedCount;
    // A card with nothing tickable keeps the column, empty.
    checkbox_->setVisible(selectableCount >= 1);
    CheckState state = CheckState::off;
    if (selectedCount > 0 && selectedCount < selectableCount) state = CheckState::mixed;
    if (selectableCount >= 1 && selectedCount == selectableCount) state = CheckState::on;
    checkbox_->setState(state);
    size_->setBytes(totalBytes);
}

bool CleanSectionCardHeader::allTicked() const {
    return selectableCount_ >= 1 && selectedCount_ == selectableCount_;
}

void CleanSectionCardHeader::setExpanded(bool expanded) {
    if (expanded != expanded_) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        AccessibleControl::announceState(this, changed);
    }
    expanded_ = expanded;
    // The chevron points down while the card is open.
    chevron_->setSymbol(expanded ? "chevron.down" : "chevron.right");
}

void CleanSectionCardHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (actions_.setExpanded) actions_.setExpanded(!expanded_);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CleanSectionCardHeader::keyPressEvent(QKeyEvent* event) {
    const bool opens = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!opens || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat() && actions_.setExpanded) actions_.setExpanded(!expanded_);
}

QString CleanSectionCardHeader::accessibleLabel() const {
    return tr("%1, %2").arg(titleText_, signals_->count() ? signals_->count()->text() : QString());
}

QString CleanSectionCardHeader::accessibleValue() const { return expanded_ ? tr("Expanded") : tr("Collapsed"); }

QStringList CleanSectionCardHeader::accessibleActionNames() const {
    return {expanded_ ? tr("Collapse") : tr("Expand"), allTicked() ? tr("Deselect all") : tr("Select all"),
            tr("Never offer these again"), tr("About this")};
}

void CleanSectionCardHeader::doAccessibleAction(const QString& action) {
    if (action == tr("Collapse") || action == tr("Expand")) {
        if (actions_.setExpanded) actions_.setExpanded(!expanded_);
    } else if (action == tr("Deselect all") || action == tr("Select all")) {
        if (actions_.toggleTicks) actions_.toggleTicks();
    } else if (action == tr("Never offer these again")) {
        if (actions_.askNever) actions_.askNever();
    } else if (action == tr("About this")) {
        if (actions_.showAbout) actions_.showAbout();
    }
}

QAccessible::State CleanSectionCardHeader::accessibleState(QAccessible::State state) const {
    state.expandable = true;
    state.expanded = expanded_;
    state.collapsed = !expanded_;
    return state;
}

// MARK: Card

CleanSectionCard::CleanSectionCard(CleanReviewSection section, CleanSelectionStore& review, CleanServicing* service,
                                   QWidget* parent)
    : QWidget(parent),
      section_(std::move(section)),
      review_(review),
      service_(service),
      expanded_(!startsCollapsed(section_.target)),
      surface_(new CardSurface(kCornerRadius)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface_);
    auto* column = surface_->contentLayout();
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);

    CleanSectionCardHeader::Actions actions;
    actions.setExpanded = [this](bool expanded) { setExpanded(expanded); };
    actions.toggleTicks = [this] { toggleTicks(); };
    actions.askNever = [this] { askNever(); };
    actions.showAbout = [this] {
        if (auto full = review_.cardFindings(section_.id)) {
            CleanReviewSection about = section_;
            about.findings = *full;
            review_.setAboutSection(std::move(about));
        } else {
            review_.setAboutSection(section_);
        }
    };
    header_ = new CleanSectionCardHeader(section_, std::move(actions));
    header_->setExpanded(expanded_);
    column->addWidget(header_);
    refreshSummary();
    refreshRows();
}

std::vector<CleanFinding> CleanSectionCard::cardFindings() const {
    if (const auto* full = review_.cardFindings(section_.id)) return *full;
    return section_.findings;
}

void CleanSectionCard::setSection(CleanReviewSection section) {
    section_ = std::move(section);
    header_->setSection(section_);
    refreshSummary();
    if (rows_) rows_->setSection(section_, showingAll_);
}

void CleanSectionCard::refreshSummary() {
    const CleanSectionSelection& card = review_.card(section_);
    header_->setSummary(card.summary.selectableCount, card.summary.selectedCount, card.summary.totalBytes);
}

void CleanSectionCard::refreshRows() {
    auto* column = surface_->contentLayout();
    if (expanded_ && !rows_) {
        rows_ = new CleanCardRowList(section_, showingAll_, review_, service_, [this] { flipShowingAll(); });
        // Shown at once: a fading effect on the list would nest the rows'
        // own hover effects inside it, which Qt cannot paint.
        column->addWidget(rows_);
    } else if (!expanded_ && rows_) {
        CleanCardRowList* leaving = rows_;
        rows_ = nullptr;
        column->removeWidget(leaving);
        ChildSwap::retire(leaving);
    }
}

void CleanSectionCard::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    MotionTransaction::Scope scope(actionMotion(this, expanded ? tokens::expandSpring : tokens::quickEase));
    expanded_ = expanded;
    header_->setExpanded(expanded_);
    refreshRows();
}

void CleanSectionCard::askNever() {
    if (confirmingNever_) return;
    MotionTransaction::Scope scope(actionMotion(this, tokens::expandSpring));
    confirmingNever_ = true;
    confirmation_ = new InlineConfirm(
        tr("These stop being offered, in this look and every one after it. Nothing is removed, and you can put them "
           "back in Settings."),
        tr("Never Offer These"), [this] { cancelNever(); }, [this] { confirmNever(); });
    auto* column = surface_->contentLayout();
    column->insertWidget(1, confirmation_);
    MotionTransition::insert(confirmation_, Transition::fade());
}

void CleanSectionCard::cancelNever() {
    if (!confirmingNever_) return;
    MotionTransaction::Scope scope(actionMotion(this, tokens::quickEase));
    confirmingNever_ = false;
    InlineConfirm* leaving = confirmation_;
    confirmation_ = nullptr;
    surface_->contentLayout()->removeWidget(leaving);
    ChildSwap::retire(leaving);
}

void CleanSectionCard::confirmNever() {
    if (!confirmingNever_) return;
    confirmingNever_ = false;
    InlineConfirm* leaving = confirmation_;
    confirmation_ = nullptr;
    surface_->contentLayout()->removeWidget(leaving);
    ChildSwap::retire(leaving);
    const std::vector<CleanFinding> findings = cardFindings();
    if (findings.empty() || !service_) return;
    MotionTransaction::Scope scope(actionMotion(this, tokens::snapSpring));
    service_->keepAlways(findings);
}

void CleanSectionCard::toggleTicks() {
    std::vector<CleanFinding> findings;
    for (const CleanFinding& finding : cardFindings()) {
        if (finding.target != CleanTarget::purgeableSpace) findings.push_back(finding);
    }
    if (findings.empty()) return;
    const bool untick = header_->allTicked();
    MotionTransaction::Scope scope(actionMotion(this, tokens::standardEase));
    review_.selection.setTicked(findings, !untick);
    review_.resync();
}

void CleanSectionCard::flipShowingAll() {
    MotionTransaction::Scope scope(actionMotion(this, showingAll_ ? tokens::quickEase : tokens::expandSpring));
    showingAll_ = !showingAll_;
    if (rows_) rows_->setSection(section_, showingAll_);
}

}  // namespace vantry
