#include "quicktools/views/ToolboxSection.h"

#include "ui/views/AccessibilityHidden.h"

#include "model/SettingsChoices.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/QuickToolCatalogue.h"
#include "quicktools/services/QuickToolReadings.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "quicktools/views/QuickToolFace.h"
#include "quicktools/views/ToolboxGridLayout.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace vantry {

namespace {

constexpr QuickToolID kOrder[] = {QuickToolID::awake, QuickToolID::mic,   QuickToolID::present,
                                  QuickToolID::files, QuickToolID::dns,   QuickToolID::ip,
                                  QuickToolID::ports, QuickToolID::eject, QuickToolID::strip};

QString sectionWords(const std::string& text) { return ToolboxSection::tr(text.c_str()); }

KitText* heading(const QString& text) {
    auto* label = new KitText(text, FontSpec{11, FontWeight::bold, FontDesign::monospaced}, tokens::inkMuted);
    label->setTracking(0.55);
    label->setUppercase(true);
    return label;
}

CardSurface* flatCard() {
    auto* card = new CardSurface(26);
    KitEnvironment::setOverrides(card, {.cardStyle = CardStyle::flat});
    return card;
}

}  // namespace

ToolboxSection::ToolboxSection(QuickToolsState& quickTools, NetworkTabState& network,
                               QuickToolPopoverContent popoverContent, QWidget* parent)
    : QWidget(parent), quickTools_(quickTools) {
    setObjectName(QStringLiteral("toolboxSection"));
    PageChrome::of(this)->apply({});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new ClearScrollArea(this);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll_);

    auto* page = new QWidget;
    auto* pageRow = new QHBoxLayout(page);
    // The first heading stands clear of the toolbar, as on the other pages.
    pageRow->setContentsMargins(16, kTopPadding, 16, 16);
    // At most 720 wide, at the leading edge; the rest of the width stays empty.
    auto* column = new QWidget;
    column->setMaximumWidth(kMaximumWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pageRow->addWidget(column, 1);
    pageRow->addStretch(0);
    auto* blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(16);

    switchedOn_ = new QWidget;
    switchedOn_->setObjectName(QStringLiteral("switchedOn"));
    auto* onBlock = new QVBoxLayout(switchedOn_);
    onBlock->setContentsMargins(0, 0, 0, 0);
    onBlock->setSpacing(8);
    onBlock->addWidget(heading(tr("Switched on")));
    auto* onCard = flatCard();
    switchedOnCard_ = new QWidget;
    auto* onRows = new QVBoxLayout(switchedOnCard_);
    onRows->setContentsMargins(0, 0, 0, 0);
    onRows->setSpacing(0);
    onCard->contentLayout()->addWidget(switchedOnCard_);
    onBlock->addWidget(onCard);
    blocks->addWidget(switchedOn_);

    auto* elseBlock = new QWidget;
    auto* elseLayout = new QVBoxLayout(elseBlock);
    elseLayout->setContentsMargins(0, 0, 0, 0);
    elseLayout->setSpacing(8);
    elseLayout->addWidget(heading(tr("Everything else")));
    gridNote_ = new KitText(QString(), FontSpec{11}, tokens::inkMuted);
    gridNote_->setWraps(true);
    elseLayout->addWidget(gridNote_);
    elseLayout->addSpacing(2);
    auto* gridCard = flatCard();
    auto* gridHolder = new QWidget;
    gridHolder->setObjectName(QStringLiteral("toolGrid"));
    gridCard->contentLayout()->addWidget(gridHolder);
    grid_ = new ToolboxGridLayout(gridHolder);
    grid_->setContentsMargins(4, 4, 4, 4);
    for (QuickToolID tool : kOrder) {
        auto* control = new QuickToolControl(tool, QuickToolShape::row, quickTools, network, popoverContent, {});
        controls_[tool] = control;
        grid_->addWidget(control);
    }
    elseLayout->addWidget(gridCard);
    blocks->addWidget(elseBlock);
    blocks->addStretch(1);
    scroll_->setWidget(page);

    connect(&quickTools, &QuickToolsState::fieldChanged, this, &ToolboxSection::refresh);
    refresh();
}

std::vector<QuickToolID> ToolboxSection::everythingElse(const std::vector<QuickToolReading>& active,
                                                        const std::vector<QuickToolID>& absent) {
    std::vector<QuickToolID> tools;
    for (QuickToolID tool : kOrder) {
        const bool on = std::any_of(active.begin(), active.end(), [tool](const QuickToolReading& r) { return r.tool == tool; });
        const bool lacking = std::find(absent.begin(), absent.end(), tool) != absent.end();
        if (!on && !lacking) tools.push_back(tool);
    }
    return tools;
}

std::vector<QuickToolID> ToolboxSection::everythingElse() const { return everythingElse(active_, absent_); }

void ToolboxSection::turnOff(QuickToolID tool) {
    AppServices* services = KitEnvironment::of(this).services;
    QuickToolsServicing* tools = services ? services->quickTools : nullptr;
    if (!tools) return;
    switch (tool) {
        case QuickToolID::mic: tools->setMicMuted(false); return;
        case QuickToolID::files: tools->toggleHiddenFiles(); return;
        case QuickToolID::present: tools->setPresentationMode(false); return;
        case QuickToolID::awake: tools->setKeepAwake(false); return;
        default: return;
    }
}

ControlPillButton* ToolboxSection::turnOffButton(QuickToolID tool) const {
    const auto found = turnOff_.find(tool);
    return found == turnOff_.end() ? nullptr : found->second;
}

KitText* ToolboxSection::detailText(QuickToolID tool) const {
    const auto found = details_.find(tool);
    return found == details_.end() ? nullptr : found->second;
}

KitText* ToolboxSection::waitingText(QuickToolID tool) const {
    const auto found = waits_.find(tool);
    return found == waits_.end() || found->second->isHidden() ? nullptr : found->second;
}

// While a switch's act runs long its row says what it waits for in place of
// its detail, as its control in the grid does: turning one off waits as
// visibly as turning it on.
void ToolboxSection::showWaits() {
    for (auto& [tool, words] : waits_) {
        const auto waiting = quickTools_.waitingWords(tool);
        const QString text = waiting ? QString::fromStdString(*waiting) : QString();
        if (words->text() != text) words->setText(text);
        words->setVisible(waiting.has_value());
        if (KitText* detail = detailText(tool)) detail->setVisible(!waiting);
        if (ControlPillButton* button = turnOffButton(tool)) button->setAccessibleDescription(text);
    }
    settleSizes();
}

QuickToolControl* ToolboxSection::control(QuickToolID tool) const {
    const auto found = controls_.find(tool);
    return found == controls_.end() || found->second->isHidden() ? nullptr : found->second;
}

void ToolboxSection::refresh() {
    auto active = activeQuickToolReadings(quickTools_, std::chrono::system_clock::now());
    const bool same = active.size() == active_.size() &&
                      std::equal(active.begin(), active.end(), active_.begin(), [](const auto& a, const auto& b) {
                          return a.tool == b.tool && a.detail == b.detail;
                      });
    // Other fields (the Keep Awake choice, the order) leave the page as it
    // is; a switch's wait is said on its row in place.
    if (built_ && same && absent_ == quickTools_.absentTools()) {
        showWaits();
        return;
    }
    built_ = true;
    active_ = std::move(active);
    absent_ = quickTools_.absentTools();
    rebuildSwitchedOn();
    const auto remaining = everythingElse();
    for (auto& [tool, control] : controls_)
        control->setVisible(std::find(remaining.begin(), remaining.end(), tool) != remaining.end());
    const bool anySwitch = std::any_of(remaining.begin(), remaining.end(), QuickToolCatalogue::isSwitch);
    gridNote_->setText(anySwitch ? tr("Everything you can reach for, and the switches you have left off.")
                                 : tr("One-off jobs. Nothing here stays on after you press it."));
    grid_->invalidate();
    settleSizes();
}

// Sizes cached while the page was being built (nothing on screen yet) are
// not told about rows added since; asking again keeps the card from being
// laid out at its empty height.
void ToolboxSection::settleSizes() {
    for (QWidget* widget = switchedOnCard_; widget && widget != this; widget = widget->parentWidget())
        widget->updateGeometry();
}

void ToolboxSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    settleSizes();
}

void ToolboxSection::rebuildSwitchedOn() {
    QLayout* rows = switchedOnCard_->layout();
    ChildSwap::clear(rows);
    turnOff_.clear();
    details_.clear();
    waits_.clear();
    hairlines_ = 0;
    switchedOn_->setVisible(!active_.empty());
    for (const QuickToolReading& reading : active_) {
        if (!turnOff_.empty()) {
            auto* rule = new QWidget;
            auto* ruleLayout = new QHBoxLayout(rule);
            ruleLayout->setContentsMargins(8, 0, 8, 0);
            ruleLayout->addWidget(new Hairline(tokens::hairline));
            rows->addWidget(rule);
            ++hairlines_;
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("on-") + QString::fromLatin1(rawValue(reading.tool).data()));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(12);
        // Only a picture here: the row's "Turn off" is what a person presses.
        auto* symbol = new QuickToolSymbol(reading.tool, true, 22, 15);
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        hideFromAccessibility(symbol);
        line->addWidget(symbol, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        const QString title = sectionWords(QuickToolCatalogue::longTitle(reading.tool));
        texts->addWidget(new KitText(title, FontSpec{13, FontWeight::medium}, tokens::inkLabel));
        if (reading.detail) {
            auto* detail = new KitText(QString::fromStdString(*reading.detail),
                                       FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted);
            details_[reading.tool] = detail;
            texts->addWidget(detail);
        }
        auto* waiting = new KitText(QString(), FontSpec{11}, tokens::inkMuted);
        waiting->setObjectName(QStringLiteral("onWaiting"));
        waiting->setWraps(true);
        waiting->hide();
        waits_[reading.tool] = waiting;
        texts->addWidget(waiting);
        line->addLayout(texts, 1);
        line->addSpacing(8);
        const QuickToolID tool = reading.tool;
        auto* button = new ControlPillButton(tr("Turn off"), [this, tool] { turnOff(tool); });
        button->setAccessibleName(tr("Turn off %1").arg(title));
        turnOff_[tool] = button;
        line->addWidget(button, 0, Qt::AlignVCenter);
        rows->addWidget(row);
    }
    showWaits();
}

}  // namespace vantry
