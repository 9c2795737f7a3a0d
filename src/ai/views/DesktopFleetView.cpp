#include "ai/views/DesktopFleetView.h"

#include "ai/services/AIServicing.h"
#include "ai/services/AIState.h"
#include "ai/views/AIPlate.h"
#include "ai/views/FleetRows.h"
#include "ai/views/FleetSplitLine.h"
#include "model/services/AppServices.h"
#include "processes/MemoryHogFinders.h"
#include "processes/services/ProcessServicing.h"
#include "processes/services/ProcessState.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/Hairline.h"
#include "ui/views/KeptFocus.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/QuietTextButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/ViewText.h"
#include "ui/views/VitalEyebrow.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace vantry {
namespace {

constexpr DesktopFleetView::Mode kModes[] = {DesktopFleetView::Mode::grouped, DesktopFleetView::Mode::flat,
                                             DesktopFleetView::Mode::split};

QVBoxLayout* fleetColumn(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// A card of rows with no space between them.
CardSurface* rowsCard() {
    auto* card = new CardSurface(30);
    card->contentLayout()->setSpacing(0);
    card->contentLayout()->setContentsMargins(0, 0, 0, 0);
    return card;
}

QWidget* stat(int value, const QString& label, const Color& color) {
    auto* pair = new QWidget;
    auto* line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new KitText(QString::number(value), styleFont(TextStyle::title3, FontWeight::semibold), color));
    line->addWidget(new KitText(label, styleFont(TextStyle::subheadline), tokens::inkMuted));
    pair->setAccessibleName(QString::number(value) + QStringLiteral(" ") + label);
    return pair;
}

QWidget* sectionHeader(const char* symbol, const QString& label, ColorToken color, const QString& note) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 16, 8);
    line->setSpacing(8);
    line->addWidget(new VitalEyebrow(symbol, nullptr, label, color));
    line->addWidget(new KitText(note, styleFont(TextStyle::caption), tokens::inkMuted));
    line->addStretch(1);
    return row;
}

ClearScrollArea* scrolled(QWidget* content) {
    auto* scroll = new ClearScrollArea;
    scroll->setWidget(content);
    return scroll;
}



}  // namespace

// Rows made only as they scroll into view: a batch at first (at least as many
// as were made before a rebuild), then another whenever the end comes near.
class LazyRows {
public:
    static constexpr std::size_t kBatch = 12;

    LazyRows(QVBoxLayout* layout, std::vector<std::function<QWidget*()>> makers)
        : layout_(layout), makers_(std::move(makers)) {}
    std::size_t made() const { return made_; }
    void makeAtLeast(std::size_t count) {
        const std::size_t end = std::min(makers_.size(), std::max(count, made_ + kBatch));
        // Before the stretch that closes the column.
        for (; made_ < end; ++made_) layout_->insertWidget(layout_->count() - 1, makers_[made_]());
    }
    // Follows the scroll area: near its end, the next batch.
    static void follow(const std::shared_ptr<LazyRows>& rows, QScrollArea* scroll) {
        QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, [rows, scroll](int value) {
            if (value >= scroll->verticalScrollBar()->maximum() - scroll->viewport()->height()) rows->makeAtLeast(0);
        });
    }

private:
    QVBoxLayout* layout_;
    std::vector<std::function<QWidget*()>> makers_;
    std::size_t made_ = 0;
};

QString DesktopFleetView::modeTitle(Mode mode) {
    switch (mode) {
        case Mode::grouped: return tr("Grouped");
        case Mode::flat: return tr("By state");
        case Mode::split: return tr("Split");
    }
    return {};
}

DesktopFleetView::DesktopFleetView(FleetPageContext context, QWidget* parent) : QWidget(parent), context_(std::move(context)) {
    if (!context_.adopted)
        context_.adopted = [user = context_.user](const TrackedProcess& process, const std::vector<TrackedProcess>& all) {
            return isAdoptedOrphan(process, all, static_cast<uid_t>(user));
        };
    if (!context_.now) context_.now = [] { return std::chrono::system_clock::now(); };
    column_ = fleetColumn(this, 12, {16, 16, 16, 16});
    connect(context_.process, &ProcessState::snapshotChanged, this, &DesktopFleetView::rebuild);
    connect(context_.process, &ProcessState::orphansChanged, this, &DesktopFleetView::rebuild);
    connect(context_.ai, &AIState::installedAgentsChanged, this, &DesktopFleetView::rebuild);
    connect(context_.ai, &AIState::agentUsageChanged, this, &DesktopFleetView::rebuild);
    rebuild();
}

void DesktopFleetView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    prepareOnAppear();
}

void DesktopFleetView::prepareOnAppear() {
    if (!selected_ && !data_.instances.empty()) selected_ = data_.instances.front().lead.pid;
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->ai) {
        services->ai->refreshAgentUsage();
        services->ai->refreshInstalledAgents();
    }
    if (mode_ == Mode::split) rebuild();
}

void DesktopFleetView::setMode(Mode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    rebuild();
}

void DesktopFleetView::select(std::int32_t leadPid) {
    selected_ = leadPid;
    rebuild();
}

void DesktopFleetView::setSelectedProduct(std::optional<std::string> product) {
    if (product && product->empty()) product.reset();
    selectedProduct_ = std::move(product);
    rebuild();
}

void DesktopFleetView::askReapAll() {
    confirmReapAll_ = true;
    rebuild();
}

void DesktopFleetView::cancelReapAll() {
    confirmReapAll_ = false;
    rebuild();
}

// Only what the latest scan still shows as that orphan: a pid that names
// another process now, or a helper a live parent took back, is left alone.
bool DesktopFleetView::stillOrphaned(const AgentOrphan& orphan) const {
    return std::ranges::any_of(data_.orphans, [&](const AgentOrphan& now) { return now.token() == orphan.token(); });
}

void DesktopFleetView::reapAllOrphans(const std::vector<AgentOrphan>& orphans) {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->processes) {
        std::vector<ProcessToken> tokens;
        for (const AgentOrphan& orphan : orphans)
            if (stillOrphaned(orphan)) tokens.push_back(orphan.token());
        if (!tokens.empty()) services->processes->reapOrphans(std::move(tokens));
    }
    confirmReapAll_ = false;
    rebuild();
}

void DesktopFleetView::reapOrphan(const AgentOrphan& orphan) {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->processes && stillOrphaned(orphan)) services->processes->reapOrphanGroup(orphan.token());
}

QString DesktopFleetView::usageToolTip() const {
    const auto& usage = context_.ai->agentUsage();
    return usage ? viewText(fleetUsageTooltip(*usage, currentLocale())) : QString();
}

void DesktopFleetView::rebuild() {
    FleetPageData::Input input;
    const auto& snapshot = context_.process->snapshot();
    if (snapshot) input.processes = snapshot->processes();
    input.orphaned = context_.process->orphans();
    input.installed = context_.ai->installedAgents();
    input.selectedProduct = selectedProduct_;
    input.user = context_.user;
    input.now = context_.now();
    const std::vector<TrackedProcess>& all = input.processes;
    input.adopted = [this, &all](const TrackedProcess& process) { return context_.adopted(process, all); };
    data_ = FleetPageData::derive(input);

    // Keep where each list was scrolled to, and as many rows, across the rebuild.
    lazyMade_ = 0;
    if (auto rows = lazyRows_.lock()) lazyMade_ = rows->made();
    std::vector<int> offsets;
    if (content_)
        for (QScrollArea* scroll : content_->findChildren<QScrollArea*>())
            offsets.push_back(scroll->verticalScrollBar()->value());
    // The keyboard stays on its control across the rebuild (every snapshot).
    KeptFocus kept(this);
    for (QWidget* old : {header_, pickers_, content_})
        ChildSwap::retire(old);
    providerPicker_ = nullptr;
    layoutPicker_ = nullptr;
    header_ = buildHeader();
    column_->addWidget(header_);

    pickers_ = new QWidget;
    auto* pickerColumn = fleetColumn(pickers_, 12);
    if (!data_.products.empty()) {
        QStringList labels{tr("All  %1").arg(data_.instances.size() + data_.installedNotRunning.size())};
        int current = 0;
        for (std::size_t i = 0; i < data_.products.size(); ++i) {
            const std::string& product = data_.products[i];
            labels << tr("%1  %2").arg(viewText(product)).arg(data_.productCount[product]);
            if (selectedProduct_ == product) current = static_cast<int>(i) + 1;
        }
        // A filter whose product has gone highlights nothing until "All" is chosen.
        if (selectedProduct_ && current == 0) current = -1;
        const std::vector<std::string> products = data_.products;
        providerPicker_ = new ModeStrip(tr("Provider"), labels, current, false, [this, products](int index) {
            setSelectedProduct(index <= 0 ? std::nullopt : std::optional(products[static_cast<std::size_t>(index - 1)]));
        });
        auto* providerRow = new QScrollArea;
        providerRow->setFrameShape(QFrame::NoFrame);
        providerRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        providerRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        providerRow->setWidgetResizable(false);
        providerRow->setAttribute(Qt::WA_TranslucentBackground);
        providerRow->viewport()->setAutoFillBackground(false);
        providerRow->setWidget(providerPicker_);
        providerRow->setFixedHeight(providerPicker_->sizeHint().height());
        pickerColumn->addWidget(providerRow);
    }
    QStringList modes;
    for (Mode mode : kModes) modes << modeTitle(mode);
    layoutPicker_ = new ModeStrip(tr("Layout"), modes, static_cast<int>(mode_), false,
                                  [this](int index) { setMode(kModes[index]); });
    pickerColumn->addWidget(layoutPicker_, 0, Qt::AlignLeft);
    column_->addWidget(pickers_);

    if (data_.shownInstances.empty() && data_.shownOrphans.empty() && data_.shownInstalled.empty()) {
        content_ = buildEmpty();
    } else {
        switch (mode_) {
            case Mode::grouped: content_ = buildGrouped(); break;
            case Mode::flat: content_ = buildFlat(); break;
            case Mode::split: content_ = buildSplit(); break;
        }
    }
    column_->addWidget(content_, 1);
    // Shown now rather than at the layout's next turn: the old ones went at
    // once, and a press landing in between (the page rebuilds at every
    // snapshot) would find nothing there to take it.
    for (QWidget* fresh : {header_, pickers_, content_}) fresh->show();
    kept.restore();
    const auto scrolls = content_->findChildren<QScrollArea*>();
    if (!offsets.empty() && offsets.size() == static_cast<std::size_t>(scrolls.size())) {
        QTimer::singleShot(0, content_, [scrolls, offsets] {
            for (qsizetype i = 0; i < scrolls.size(); ++i) scrolls[i]->verticalScrollBar()->setValue(offsets[static_cast<std::size_t>(i)]);
        });
    }
}

QWidget* DesktopFleetView::buildHeader() {
    auto* card = new CardSurface(30);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(16);
    card->contentLayout()->addLayout(line);
    // The counts and the usage go on one line while it holds them, and onto
    // more where the page is narrow; the reap control keeps the end.
    auto* counts = new QWidget;
    auto* flow = new ChipFlow(16, 8, counts);
    flow->setContentsMargins(0, 0, 0, 0);
    line->addWidget(counts, 1);
    flow->addWidget(new VitalEyebrow("sparkles", nullptr, tr("AGENTS"), tokens::violet));
    flow->addWidget(stat(static_cast<int>(data_.instances.size()), tr("agents"), tokens::inkLabel));
    if (const int active = data_.activeCount(); active > 0) flow->addWidget(stat(active, tr("active"), tokens::greenChipInk));
    if (const int idle = data_.idleCount(); idle > 0) flow->addWidget(stat(idle, tr("idle"), tokens::inkMuted));
    if (!data_.orphans.empty()) {
        flow->addWidget(stat(static_cast<int>(data_.orphans.size()), tr("orphans"), tokens::amberText2));
        flow->addWidget(new KitText(viewText(formatSizeGB(data_.orphanFootprintGB())),
                                    FontSpec{pixelSize(TextStyle::subheadline), FontWeight::regular, FontDesign::monospaced},
                                    tokens::inkMuted));
    }
    const auto& usage = context_.ai->agentUsage();
    if (usage && usage->todayTokens >= 1) {
        const std::string locale = currentLocale();
        auto* summary = new QWidget;
        auto* row = new QHBoxLayout(summary);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* figures = new QHBoxLayout;
        figures->setSpacing(4);
        figures->addWidget(new KitText(viewText(formatTokenCount(usage->todayTokens, locale)),
                                       FontSpec{pixelSize(TextStyle::headline), FontWeight::semibold, FontDesign::monospaced},
                                       tokens::inkLabel));
        figures->addWidget(new KitText(tr("tok"), styleFont(TextStyle::subheadline), tokens::inkMuted));
        figures->addWidget(new KitText(tr("~%1 today").arg(viewText(formatUSD(usage->todayUSD, locale))),
                                       styleFont(TextStyle::subheadline), tokens::inkMuted));
        if (const auto share = fleetCacheShare(*usage))
            figures->addWidget(new KitText(tr("· cache %1%").arg(*share), styleFont(TextStyle::subheadline), tokens::inkMuted));
        row->addLayout(figures);
        if (usage->lastHourUSD >= 0.005) {
            auto* pill = new AIPlate(Qt::Horizontal, Color(tokens::violet).opacity(0.12), 999, {8, 2, 8, 2}, 0);
            pill->contentLayout()->addWidget(new KitText(tr("~%1/hr").arg(viewText(formatUSD(usage->lastHourUSD, locale))),
                                                         FontSpec{pixelSize(TextStyle::caption), FontWeight::semibold,
                                                                  FontDesign::monospaced},
                                                         tokens::violetText));
            row->addWidget(pill);
        }
        summary->setToolTip(usageToolTip());
        summary->setAccessibleName(tr("%1 tokens today, about %2 estimated")
                                       .arg(usage->todayTokens)
                                       .arg(viewText(formatUSD(usage->todayUSD, locale))));
        flow->addWidget(summary);
    }
    if (!data_.orphans.empty()) {
        if (!confirmReapAll_) {
            VantryButtonStyle style;
            auto* reap = new VantryButton(style);
            auto* label = new QWidget;
            auto* labelLine = new QHBoxLayout(label);
            labelLine->setContentsMargins(8, 4, 8, 4);
            labelLine->setSpacing(4);
            labelLine->addWidget(new SymbolGlyph("circle.dashed", pixelSize(TextStyle::callout), tokens::inkBody));
            labelLine->addWidget(new KitText(tr("Reap orphans"), styleFont(TextStyle::callout, FontWeight::semibold),
                                             tokens::inkBody));
            reap->setContent(label);
            reap->setText(tr("Reap orphans"));
            reap->setObjectName(QStringLiteral("reapOrphans"));
            reap->setToolTip(tr("End all orphaned agent processes and the trees they lead"));
            reap->setCursor(Qt::PointingHandCursor);
            connect(reap, &QAbstractButton::clicked, this, [this] {
                QTimer::singleShot(0, this, [this] { askReapAll(); });
            });
            line->addWidget(reap);
        } else {
            line->addWidget(new KitText(tr("Reap %1?").arg(data_.orphans.size()),
                                        styleFont(TextStyle::callout, FontWeight::medium), tokens::inkBody));
            VantryButtonStyle style;
            auto* all = new VantryButton(style);
            auto* allLabel = new QWidget;
            auto* allLine = new QHBoxLayout(allLabel);
            allLine->setContentsMargins(8, 4, 8, 4);
            allLine->addWidget(new KitText(tr("Reap all"), styleFont(TextStyle::callout, FontWeight::semibold), tokens::redText));
            all->setContent(allLabel);
            all->setText(tr("Reap all"));
            all->setObjectName(QStringLiteral("reapAll"));
            const std::vector<AgentOrphan> listed = data_.orphans;
            connect(all, &QAbstractButton::clicked, this, [this, listed] {
                QTimer::singleShot(0, this, [this, listed] { reapAllOrphans(listed); });
            });
            line->addWidget(all);
            auto* cancel = new QuietTextButton(tr("Cancel"), [this] {
                QTimer::singleShot(0, this, [this] { cancelReapAll(); });
            });
            cancel->setObjectName(QStringLiteral("cancelReapAll"));
            line->addWidget(cancel);
        }
    }
    return card;
}

QWidget* DesktopFleetView::instanceCard(const FleetInstance& instance, bool alwaysCost) {
    auto* card = rowsCard();
    const bool bearsCost = alwaysCost || data_.costBearingLeads.contains(instance.lead.pid);
    const auto cost = bearsCost ? FleetPageData::projectUsage(instance, context_.ai->agentUsage()) : std::nullopt;
    card->contentLayout()->addWidget(new FleetLeadRow(instance, cost, context_.home));
    for (const TrackedProcess& child : instance.children) card->contentLayout()->addWidget(new FleetChildRow(child));
    return card;
}

QWidget* DesktopFleetView::orphansCard() {
    auto* card = rowsCard();
    card->contentLayout()->addWidget(sectionHeader("circle.dashed", tr("ORPHANS"), tokens::amberText2, tr("parent gone")));
    card->contentLayout()->addWidget(new Hairline);
    for (const AgentOrphan& orphan : data_.shownOrphans) {
        card->contentLayout()->addWidget(new FleetOrphanRow(orphan, [self = QPointer(this), orphan] {
            if (self) self->reapOrphan(orphan);
        }));
    }
    return card;
}

QWidget* DesktopFleetView::installedCard() {
    auto* card = rowsCard();
    card->contentLayout()->addWidget(
        sectionHeader("shippingbox", tr("INSTALLED"), tokens::inkMuted, tr("on disk · not running")));
    card->contentLayout()->addWidget(new Hairline);
    for (const InstalledAgent& agent : data_.shownInstalled) card->contentLayout()->addWidget(new FleetInstalledRow(agent));
    return card;
}

QWidget* DesktopFleetView::buildGrouped() {
    auto* content = new QWidget;
    auto* stack = fleetColumn(content, 12);
    stack->addStretch(1);
    std::vector<std::function<QWidget*()>> makers;
    for (const FleetInstance& instance : data_.shownInstances)
        makers.push_back([this, instance] { return instanceCard(instance, false); });
    if (!data_.shownOrphans.empty()) makers.push_back([this] { return orphansCard(); });
    if (!data_.shownInstalled.empty()) makers.push_back([this] { return installedCard(); });
    auto rows = std::make_shared<LazyRows>(stack, std::move(makers));
    rows->makeAtLeast(lazyMade_);
    lazyRows_ = rows;
    auto* scroll = scrolled(content);
    LazyRows::follow(rows, scroll);
    return scroll;
}

QWidget* DesktopFleetView::buildFlat() {
    auto* content = new QWidget;
    auto* stack = fleetColumn(content, 12);
    auto* list = rowsCard();
    list->contentLayout()->addStretch(1);
    std::vector<std::function<QWidget*()>> makers;
    for (const FleetFlatRow& row : FleetFlatRow::ranked(data_.shownOrphans, data_.shownInstances)) {
        if (const auto* orphan = std::get_if<AgentOrphan>(&row.kind)) {
            makers.push_back([this, orphan = *orphan]() -> QWidget* {
                return new FleetOrphanRow(orphan, [self = QPointer(this), orphan] {
                    if (self) self->reapOrphan(orphan);
                });
            });
        } else {
            makers.push_back([this, row]() -> QWidget* {
                const auto& [process, state] = std::get<std::pair<TrackedProcess, FleetState>>(row.kind);
                return new FleetFlatProcessRow(process, state, context_.home);
            });
        }
    }
    // An empty list keeps a card's height; a full one its rows' own, so a
    // short page scrolls them rather than squeezing them.
    if (makers.empty()) list->setMinimumHeight(24);
    auto rows = std::make_shared<LazyRows>(list->contentLayout(), std::move(makers));
    rows->makeAtLeast(lazyMade_);
    lazyRows_ = rows;
    stack->addWidget(list);
    if (!data_.shownInstalled.empty()) stack->addWidget(installedCard());
    stack->addStretch(1);
    auto* scroll = scrolled(content);
    LazyRows::follow(rows, scroll);
    return scroll;
}

QWidget* DesktopFleetView::buildSplit() {
    auto* split = new FleetSplitLine;
    auto* line = new QHBoxLayout(split);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(FleetSplitLine::kGap);

    auto* sidebarContent = new QWidget;
    auto* sidebarColumn = fleetColumn(sidebarContent, 0);
    auto* sidebarCard = new CardSurface(30);
    auto* rows = sidebarCard->contentLayout();
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(4);
    for (const FleetInstance& instance : data_.shownInstances) {
        VantryButtonStyle style;
        style.showsHover = false;
        style.scaleOnPress = false;
        auto* button = new VantryButton(style);
        button->setContent(new FleetSidebarRow(instance, selected_ == instance.lead.pid, context_.home));
        button->setText(viewText(instance.lead.spawner.name));
        const std::int32_t pid = instance.lead.pid;
        connect(button, &QAbstractButton::clicked, this, [this, pid] {
            QTimer::singleShot(0, this, [this, pid] { select(pid); });
        });
        rows->addWidget(button);
    }
    if (!data_.shownOrphans.empty()) {
        rows->addSpacing(4);
        rows->addWidget(new Hairline);
        rows->addSpacing(4);
        auto* summary = new QWidget;
        auto* summaryLine = new QHBoxLayout(summary);
        summaryLine->setContentsMargins(12, 8, 12, 8);
        summaryLine->setSpacing(8);
        summaryLine->addWidget(new SymbolGlyph("circle.dashed", pixelSize(TextStyle::subheadline), tokens::amberText2));
        summaryLine->addWidget(new KitText(tr("Orphans"), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkBody));
        summaryLine->addStretch(1);
        summaryLine->addWidget(new KitText(QString::number(data_.shownOrphans.size()),
                                           FontSpec{pixelSize(TextStyle::subheadline), FontWeight::regular,
                                                    FontDesign::monospaced},
                                           tokens::inkMuted));
        rows->addWidget(summary);
    }
    sidebarColumn->addWidget(sidebarCard);
    sidebarColumn->addStretch(1);
    auto* sidebar = scrolled(sidebarContent);
    sidebar->setFixedWidth(260);
    line->addWidget(sidebar, 0);

    auto* detailContent = new QWidget;
    auto* detailColumn = fleetColumn(detailContent, 0);
    const FleetInstance* shown = nullptr;
    for (const FleetInstance& instance : data_.shownInstances)
        if (selected_ == instance.lead.pid) {
            shown = &instance;
            break;
        }
    if (shown) {
        splitDetail_ = "instance";
        detailColumn->addWidget(instanceCard(*shown, true));
    } else if (!data_.shownOrphans.empty()) {
        splitDetail_ = "orphans";
        detailColumn->addWidget(orphansCard());
    } else if (!data_.shownInstalled.empty()) {
        splitDetail_ = "installed";
        detailColumn->addWidget(installedCard());
    } else {
        splitDetail_ = "placeholder";
        auto* note = new KitText(tr("Select an agent"), styleFont(TextStyle::callout), tokens::inkMuted);
        note->setAlignment(Qt::AlignCenter);
        note->setContentsMargins(0, 24, 0, 24);
        detailColumn->addSpacing(24);
        detailColumn->addWidget(note);
        detailColumn->addSpacing(24);
    }
    detailColumn->addStretch(1);
    auto* detail = scrolled(detailContent);
    detail->setHoldsContentWidth(true);
    line->addWidget(detail, 1);
    split->hold(sidebar, detail);
    return split;
}

QWidget* DesktopFleetView::buildEmpty() {
    auto* empty = new QWidget;
    auto* stack = fleetColumn(empty, 8);
    stack->addStretch(1);
    stack->addWidget(new SymbolGlyph("sparkles", pixelSize(TextStyle::largeTitle), tokens::inkMuted), 0, Qt::AlignHCenter);
    auto* lead = new KitText(tr("No AI agents running"), styleFont(TextStyle::body, FontWeight::medium), tokens::inkBody);
    lead->setAlignment(Qt::AlignCenter);
    stack->addWidget(lead);
    auto* hint = new KitText(tr("Start Claude Code, Cursor, Ollama, or an MCP server and it appears here."),
                             styleFont(TextStyle::subheadline), tokens::inkMuted);
    hint->setWraps(true);
    hint->setAlignment(Qt::AlignCenter);
    stack->addWidget(hint);
    stack->addStretch(1);
    return empty;
}

}  // namespace vantry
