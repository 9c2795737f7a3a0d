#include "leftovers/views/LeftoverRows.h"

#include "apps/views/RememberedAppIcon.h"
#include "leftovers/LeftoversAnswerFigures.h"
#include "ui/DesignTokens.h"
#include "ui/views/Checkbox.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/RowActionIcons.h"
#include "ui/views/RowMenu.h"
#include "ui/views/RowPlate.h"
#include "ui/views/RowsCard.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"
#include "ui/views/RevealOffer.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <unicode/calendar.h>

#include <memory>

namespace vantry {

namespace {

// One quiet row per item: its name, the line beside it, its size.
RowsCard* quietRows(const std::vector<LeftoverItem>& items, const std::function<std::string(const LeftoverItem&)>& line) {
    auto* card = new RowsCard(18, 4);
    for (const auto& item : items) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 4, 12, 4);
        layout->setSpacing(12);
        auto* name = new KitText(viewText(displayableName(item.title())), FontSpec{13}, tokens::inkMuted);
        name->setElideMode(Qt::ElideMiddle);
        // The reason or date under the name, wrapped where the column is
        // narrow, so neither pushes the size past the card's edge.
        auto* lines = new QVBoxLayout;
        lines->setSpacing(0);
        lines->addWidget(name);
        auto* why = new KitText(viewText(line(item)), FontSpec{13}, tokens::inkMuted);
        why->setWraps(true);
        lines->addWidget(why);
        layout->addLayout(lines, 1);
        auto* size = new KitText(viewText(LeftoversWording::sizeText(item.sizeBytes)), FontSpec{12, FontWeight::medium}.monospacedDigits(),
                                 tokens::inkMuted);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        size->setFixedWidth(72);
        layout->addWidget(size);
        row->setAccessibleName(name->text());
        card->addRow(row);
    }
    return card;
}

std::string detailOf(const LeftoverItem& item, Date now) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return {};
    return LeftoversWording::detailLine(item, now, *calendar);
}

std::optional<std::string> ownerKey(const LeftoverItem& item) {
    const auto* attributed = item.verdict.attributed();
    return attributed ? attributed->owner.ledgerKey : std::nullopt;
}

std::string fallbackSymbol(const LeftoverItem& item) { return item.isInContainers() ? "folder" : "shippingbox"; }

}  // namespace

LeftoverFindingRow::LeftoverFindingRow(LeftoverItem item, LeftoverRowContext context, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), context_(std::move(context)) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    // Firmly attributed rows (a recorded departure or a receipt) stand larger.
    const bool firm = item_.proofClass() == 0;
    const QString title = viewText(displayableName(item_.title()));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, firm ? 8 : 4, 12, firm ? 8 : 4);
    row->setSpacing(12);

    checkbox_ = new Checkbox(CheckState::off, [this] { toggleSelection(); });
    checkbox_->setColors(tokens::brand2, tokens::inkMuted);
    checkbox_->setLabel(title);
    row->addWidget(checkbox_, 0, Qt::AlignVCenter);

    row->addWidget(new RememberedAppIcon(ownerKey(item_), firm ? 32 : 26, fallbackSymbol(item_)), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = new KitText(title, FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
    title_->setElideMode(Qt::ElideRight);
    detail_ = new KitText(viewText(detailOf(item_, context_.now)), FontSpec{13}, tokens::inkBody);
    detail_->setElideMode(Qt::ElideRight);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    row->addSpacing(12);

    // The hover icons and the menu are made on first hover: a list of
    // thousands of rows makes only what the pointer reaches.
    actionsSlot_ = new QHBoxLayout;
    actionsSlot_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(actionsSlot_);

    const auto label = LeftoversWording::sizeLabel(item_);
    const bool promised = label && item_.sizeBytes != 0;
    size_ = new KitText(label ? viewText(*label) : QStringLiteral("\u2013"), FontSpec{12, FontWeight::semibold}.monospacedDigits(),
                        promised ? tokens::inkLabel : tokens::inkMuted);
    size_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size_->setFixedWidth(72);
    row->addWidget(size_, 0, Qt::AlignVCenter);

    menuSlot_ = new QWidget;
    menuSlot_->setFixedWidth(24);
    auto* slotLayout = new QHBoxLayout(menuSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(menuSlot_, 0, Qt::AlignVCenter);

    setAccessibleName(viewText(LeftoversAnswerWording::rowAccessibleLabel(item_, detail_->text().toStdString())));
    refresh();
}

bool LeftoverFindingRow::isPicked() const { return context_.isPicked && context_.isPicked(item_.id); }
bool LeftoverFindingRow::isInspected() const { return context_.inspected.value() == item_.id; }

void LeftoverFindingRow::refresh() {
    checkbox_->setState(isPicked() ? CheckState::on : CheckState::off);
    update();
}

void LeftoverFindingRow::toggleSelection() {
    if (context_.togglePick) context_.togglePick(item_.id);
    refresh();
    emit changed();
}

void LeftoverFindingRow::fillMenu(QMenu& menu) {
    const QString title = viewText(displayableName(item_.title()));
    menu.addAction(tr("What did %1 leave?").arg(title), this, [this] {
        context_.inspected.write(item_.id);
        emit changed();
    });
    addRevealAction(menu, [this] {
        if (context_.reveal) context_.reveal(item_);
    });
    menu.addAction(tr("Keep this, never offer it"), this, [this] {
        if (context_.keep) context_.keep(item_);
    });
    menu.addSeparator();
    menu.addAction(context_.disposal == DisposalPreference::permanent ? tr("Delete for good") : tr("Move to Trash"), this,
                   [this] {
                       if (context_.dispose) context_.dispose(item_);
                   });
}

QStringList LeftoverFindingRow::menuTitles() {
    makeHoverParts();
    QStringList titles;
    for (const QAction* action : menu_->rowMenu()->actions()) titles << (action->isSeparator() ? QString() : action->text());
    return titles;
}

RowActionIcons* LeftoverFindingRow::actionIcons() {
    makeHoverParts();
    return actions_;
}

void LeftoverFindingRow::makeHoverParts() {
    if (actions_) return;
    const QString title = viewText(displayableName(item_.title()));
    std::vector<RowAction> actions{
        {"reveal", tr("Show in Files"), "folder", tr("Show this in Files, where you can see it in place."), false,
         [this] {
             if (context_.reveal) context_.reveal(item_);
         }},
        {"keep", tr("Keep this, never offer it"), "hand.raised",
         tr("Take this off the list for good. It won't be offered again."), true,
         [this] {
             if (context_.keep) context_.keep(item_);
         }},
    };
    offerReveal(actions.front());
    actions_ = new RowActionIcons(std::move(actions), false, title);
    actionsSlot_->addWidget(actions_, 0, Qt::AlignVCenter);
    menu_ = new RowMenu;
    fillMenu(*menu_->rowMenu());
    menu_->setVisible(false);
    menuSlot_->layout()->addWidget(menu_);
}

void LeftoverFindingRow::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    makeHoverParts();
    actions_->setHovering(hovering);
    menu_->setVisible(hovering);
    update();
}

bool LeftoverFindingRow::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter) setHovering(true);
    if (event->type() == QEvent::HoverLeave) setHovering(false);
    return QWidget::event(event);
}

void LeftoverFindingRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RowPlate::paint(painter, QRectF(rect()), hovering_, isInspected() || isPicked(), KitEnvironment::of(this));
}

void LeftoverFindingRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // A click opens this item in the inspector, or closes it when it is open.
    context_.inspected.write(isInspected() ? std::nullopt : std::optional<std::string>(item_.id));
    update();
    emit changed();
}

void LeftoverFindingRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

void LeftoverFindingRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        toggleSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

LeftoversGroup::LeftoversGroup(const QString& heading, const QString& note, const std::vector<LeftoverItem>& items,
                               const LeftoverRowContext& context, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new PageSectionHeader(heading, PageSectionRegister::page, note));
    auto* card = new RowsCard(18, 4);
    for (const auto& item : items) {
        auto* row = new LeftoverFindingRow(item, context);
        connect(row, &LeftoverFindingRow::changed, this, &LeftoversGroup::changed);
        card->addRow(row);
        rows_.push_back(row);
    }
    column->addWidget(card);
}

void LeftoversGroup::refresh() {
    for (auto* row : rows_) row->refresh();
}

LeftoversReportedLine::LeftoversReportedLine(const std::vector<LeftoverItem>& items, Binding<bool> showing, QWidget* parent)
    : QWidget(parent), showing_(std::move(showing)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new SymbolGlyph("circle.dotted", 13, tokens::inkMuted), 0, Qt::AlignTop);
    const auto sentence = LeftoversAnswerWording::reportedLine(static_cast<std::int64_t>(items.size()));
    sentence_ = new KitText(viewText(sentence.value_or("")), FontSpec{13}, tokens::inkMuted);
    sentence_->setWraps(true);
    line->addWidget(sentence_, 1);
    auto* link = new LinkButton(tr(LeftoversWording::showThem), 13, FontWeight::regular);
    connect(link, &QAbstractButton::clicked, this, &LeftoversReportedLine::toggle);
    line->addWidget(link, 0, Qt::AlignTop);
    column->addLayout(line);

    card_ = quietRows(items, [](const LeftoverItem& item) { return LeftoversAnswerWording::reportedReason(item.verdict); });
    card_->setVisible(showing_.value());
    column->addWidget(card_);
}

LeftoversKeptForNow::LeftoversKeptForNow(const std::vector<LeftoverItem>& items, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new PageSectionHeader(tr(LeftoversWording::keptForNowHeading), PageSectionRegister::page,
                                            tr(LeftoversWording::keptForNowNote)));
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    card_ = quietRows(items, [calendar, ok = U_SUCCESS(status)](const LeftoverItem& item) {
        const auto* kept = item.verdict.keptForNow();
        return kept && ok ? LeftoversWording::keptForNowLine(*kept->until, *calendar) : std::string();
    });
    column->addWidget(card_);
}

bool LeftoversReportedLine::isShowing() const { return showing_.value(); }

void LeftoversReportedLine::toggle() {
    showing_.write(!showing_.value());
    card_->setVisible(showing_.value());
}

}  // namespace vantry
