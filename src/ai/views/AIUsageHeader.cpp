#include "ai/views/AIUsageHeader.h"

#include "ai/AIUsageFigures.h"
#include "ai/services/AIState.h"
#include "ai/views/AIPlate.h"
#include "base/ByteUnits.h"
#include "processes/services/ProcessState.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/DeltaPill.h"
#include "ui/views/KitText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/SegmentedMeter.h"
#include "ui/views/StatCard.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {
namespace {

// One footprint tile: symbol, label over value, on the tint at 8 %.
AIPlate* footprintTile(const QString& label, const char* symbol, ColorToken tint, const QString& value,
                       KitText** valueText) {
    auto* tile = new AIPlate(Qt::Horizontal, Color(tint).opacity(0.08), 12, {12, 8, 12, 8}, 8);
    tile->contentLayout()->addWidget(new SymbolGlyph(symbol, pixelSize(TextStyle::callout), tint));
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* caption = new KitText(label, styleFont(TextStyle::caption, FontWeight::bold), tokens::inkMuted);
    caption->setTracking(0.3);
    column->addWidget(caption);
    *valueText = new KitText(value, styleFont(TextStyle::headline).monospacedDigits(), tokens::inkBody);
    column->addWidget(*valueText);
    tile->contentLayout()->addWidget(texts);
    tile->contentLayout()->addStretch(1);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tile->setAccessibleName(label + QStringLiteral(" ") + value);
    return tile;
}

}  // namespace

AIUsageHeader::AIUsageHeader(AIState& ai, ProcessState& process, QWidget* parent)
    : QWidget(parent), ai_(ai), process_(process) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 12, 16, 0);
    column_->setSpacing(0);
    connect(&ai, &AIState::agentUsageChanged, this, &AIUsageHeader::rebuild);
    connect(&ai, &AIState::residueChanged, this, &AIUsageHeader::rebuild);
    connect(&process, &ProcessState::snapshotChanged, this, &AIUsageHeader::rebuild);
    rebuild();
}

int AIUsageHeader::liveAgentCount() const {
    const auto& snapshot = process_.snapshot();
    if (!snapshot) return 0;
    int count = 0;
    for (const TrackedProcess& process : snapshot->processes())
        if (process.agent.isAgent) ++count;
    return count;
}

void AIUsageHeader::rebuild() {
    ChildSwap::retire(content_);
    amount_ = nullptr;
    trend_ = nullptr;
    cacheGauge_ = nullptr;
    stats_.clear();
    modelMeter_ = nullptr;
    footprintValues_.clear();
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const std::string locale = currentLocale();
    const auto& usage = ai_.agentUsage();

    // Today's spend and the cache gauge.
    auto* spend = new QHBoxLayout;
    spend->setSpacing(12);
    auto* spendColumn = new QVBoxLayout;
    spendColumn->setSpacing(2);
    spendColumn->addWidget(new SectionLabel(tr("AI Spend · Today")));
    auto* amountLine = new QHBoxLayout;
    amountLine->setSpacing(8);
    amount_ = new KitText(usage ? viewText(AIUsageFigures::formatMoney(usage->todayUSD, locale)) : QStringLiteral("—"),
                          styleFont(TextStyle::largeTitle, FontWeight::bold).monospacedDigits(), tokens::inkLabel);
    amountLine->addWidget(amount_, 0, Qt::AlignBottom);
    amountLine->addWidget(new KitText(tr("est."), styleFont(TextStyle::subheadline), tokens::inkMuted), 0, Qt::AlignBottom);
    if (usage) {
        if (const auto change = AIUsageFigures::spendTrend(*usage)) {
            trend_ = new DeltaPill(*change, false, true);
            amountLine->addWidget(trend_, 0, Qt::AlignBottom);
        }
    }
    amountLine->addStretch(1);
    spendColumn->addLayout(amountLine);
    spend->addLayout(spendColumn, 1);
    spend->addSpacing(8);
    if (usage) {
        if (const auto ratio = AIUsageFigures::cacheHitRatio(*usage)) {
            const int percent = static_cast<int>(*ratio * 100.0);
            auto* gauge = new QWidget;
            auto* gaugeColumn = new QVBoxLayout(gauge);
            gaugeColumn->setContentsMargins(0, 0, 0, 0);
            gaugeColumn->setSpacing(1);
            auto* caption = new KitText(tr("CACHE HIT"), styleFont(TextStyle::caption, FontWeight::bold), tokens::inkMuted);
            caption->setTracking(0.3);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gaugeColumn->addWidget(caption, 0, Qt::AlignRight);
            cacheGauge_ = new KitText(QString::number(percent) + QStringLiteral("%"),
                                      styleFont(TextStyle::title2, FontWeight::bold).monospacedDigits(),
                                      *ratio >= 0.5 ? tokens::greenChipInk : tokens::inkBody);
            gaugeColumn->addWidget(cacheGauge_, 0, Qt::AlignRight);
            gauge->setAccessibleName(tr("Cache hit %1 percent").arg(percent));
            spend->addWidget(gauge, 0, Qt::AlignTop);
        }
    }
    column->addLayout(spend);

    if (usage) {
        auto* statsRow = new QHBoxLayout;
        statsRow->setSpacing(8);
        stats_.push_back(new StatCard(tr("Tokens today"), viewText(AIUsageFigures::formatTokens(usage->todayTokens, locale)),
                                      tokens::inkLabel, tokens::brand2));
        stats_.push_back(new StatCard(tr("Burn / hr"), viewText(AIUsageFigures::formatMoney(usage->lastHourUSD, locale)),
                                      tokens::inkLabel, tokens::amber));
        stats_.push_back(new StatCard(tr("5-hr block"), viewText(AIUsageFigures::formatMoney(usage->block5hUSD, locale)),
                                      tokens::inkLabel, tokens::cyan1));
        for (StatCard* card : stats_) statsRow->addWidget(card, 1);
        column->addLayout(statsRow);

        const auto families = AIUsageFigures::familiesByCost(*usage);
        if (!families.empty()) {
            auto* card = new CardSurface(30);
            card->setAccessibleName(tr("Spend by model"));
            auto* block = card->contentLayout();
            block->setContentsMargins(16, 12, 16, 12);
            block->setSpacing(8);
            std::vector<SegmentedMeter::Segment> segments;
            auto* legend = new QHBoxLayout;
            legend->setSpacing(16);
            for (const auto& [family, cost] : families) {
                const ColorToken color = AIUsageFigures::familyColor(family);
                const std::string money = AIUsageFigures::formatMoney(cost, locale);
                segments.push_back({cost, color, family + " · " + money});
                auto* entry = new QHBoxLayout;
                entry->setSpacing(4);
                entry->addWidget(new SymbolGlyph("circle.fill", 7, color));
                entry->addWidget(new KitText(viewText(family), styleFont(TextStyle::subheadline, FontWeight::medium), tokens::inkBody));
                entry->addWidget(new KitText(viewText(money), styleFont(TextStyle::subheadline, FontWeight::semibold).monospacedDigits(),
                                             tokens::inkMuted));
                legend->addLayout(entry);
            }
            legend->addStretch(1);
            modelMeter_ = new SegmentedMeter(std::move(segments), 10, 7, 1.5);
            block->addWidget(modelMeter_);
            block->addLayout(legend);
            column->addWidget(card);
        }
    }

    // The footprint on disk and the live agents.
    const auto& residue = ai_.residue();
    std::int64_t total = 0;
    if (residue)
        for (const AIResidueItem& item : residue->items) total += item.sizeBytes;
    const QString footprint = residue ? viewText(formatSizeGB(static_cast<double>(total) / kBytesPerGB)) : QStringLiteral("—");
    const QString idle =
        residue ? viewText(formatSizeGB(static_cast<double>(residue->reclaimableBytes()) / kBytesPerGB)) : QStringLiteral("—");
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    KitText* value = nullptr;
    tiles->addWidget(footprintTile(tr("AI FOOTPRINT"), "sparkles", tokens::brand2, footprint, &value), 1);
    footprintValues_.push_back(value);
    tiles->addWidget(footprintTile(tr("IDLE ON DISK"), "arrow.down.circle", tokens::amber, idle, &value), 1);
    footprintValues_.push_back(value);
    tiles->addWidget(footprintTile(tr("LIVE AGENTS"), "bolt.fill", tokens::cyan1, QString::number(liveAgentCount()), &value), 1);
    footprintValues_.push_back(value);
    column->addLayout(tiles);
    column_->addWidget(content_);
}

}  // namespace vantry
