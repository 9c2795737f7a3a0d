#pragma once

#include "model/AppEntry.h"
#include "model/MemoryPlan.h"
#include "model/Prediction.h"
#include "model/Snapshot.h"
#include "model/TrendPoint.h"
#include "platform/MemoryCondition.h"

#include <QObject>

#include <optional>
#include <set>
#include <vector>

namespace vantry {

// The latest memory reading and what the memory service derived from it.
// Main thread only; fields with value equality notify only on a change.
class MemoryState : public QObject {
    Q_OBJECT
public:
    explicit MemoryState(QObject* parent = nullptr);

    const Snapshot& snapshot() const { return snapshot_; }
    void setSnapshot(Snapshot snapshot);
    // Stores a new reading and updates the smoothed swap growth rate.
    void apply(Snapshot reading);

    MemoryPressureLevel kernelPressure() const { return kernelPressure_; }
    void setKernelPressure(MemoryPressureLevel level);

    const std::vector<TrendPoint>& trend() const { return trend_; }
    void setTrend(std::vector<TrendPoint> trend);

    const std::vector<AppEntry>& apps() const { return apps_; }
    void setApps(std::vector<AppEntry> apps);

    const std::optional<Prediction>& prediction() const { return prediction_; }
    void setPrediction(std::optional<Prediction> prediction);

    const std::optional<Hog>& quitSuggestion() const { return quitSuggestion_; }
    void setQuitSuggestion(std::optional<Hog> hog);

    // MB per second, exponentially smoothed.
    double swapRateMBs() const { return swapRateMBs_; }
    void setSwapRateMBs(double rate);

    const std::optional<MemoryPlan>& confirm() const { return confirm_; }
    void setConfirm(std::optional<MemoryPlan> plan);
    // The rescue sheet ticks items of the pending plan in place.
    void setConfirmSelection(std::set<int> selected);

signals:
    void snapshotChanged();
    void kernelPressureChanged();
    void trendChanged();
    void appsChanged();
    void predictionChanged();
    void quitSuggestionChanged();
    void swapRateChanged();
    void confirmChanged();

private:
    Snapshot snapshot_;
    MemoryPressureLevel kernelPressure_ = MemoryPressureLevel::unknown;
    std::vector<TrendPoint> trend_;
    std::vector<AppEntry> apps_;
    std::optional<Prediction> prediction_;
    std::optional<Hog> quitSuggestion_;
    double swapRateMBs_ = 0;
    std::optional<MemoryPlan> confirm_;
};

}  // namespace vantry
