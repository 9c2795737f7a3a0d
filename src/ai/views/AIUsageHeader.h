#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

class AIState;
class DeltaPill;
class KitText;
class ProcessState;
class SegmentedMeter;
class StatCard;

// The band at the top of the AI page: today's estimated spend with its trend
// against the rest of the week and the cache hit rate, the burn of the last
// hour and the 5-hour block, the spend by model family, and the AI footprint
// on disk with the live agent count. Reads the AI state's usage and residue
// reports and the process snapshot; starts nothing.
class AIUsageHeader : public QWidget {
    Q_OBJECT
public:
    AIUsageHeader(AIState& ai, ProcessState& process, QWidget* parent = nullptr);

    // What the band shows now (tests).
    KitText* amount() const { return amount_; }
    DeltaPill* trend() const { return trend_; }
    KitText* cacheGauge() const { return cacheGauge_; }
    const std::vector<StatCard*>& stats() const { return stats_; }
    SegmentedMeter* modelMeter() const { return modelMeter_; }
    const std::vector<KitText*>& footprintValues() const { return footprintValues_; }
    int liveAgentCount() const;

private:
    void rebuild();

    AIState& ai_;
    ProcessState& process_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    KitText* amount_ = nullptr;
    DeltaPill* trend_ = nullptr;
    KitText* cacheGauge_ = nullptr;
    std::vector<StatCard*> stats_;
    SegmentedMeter* modelMeter_ = nullptr;
    std::vector<KitText*> footprintValues_;
};

}  // namespace vantry
