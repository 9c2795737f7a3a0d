#include "model/services/MemoryState.h"

#include "base/services/StateFields.h"

#include <QThread>

#include <chrono>

namespace vantry {

MemoryState::MemoryState(QObject* parent) : QObject(parent) {
    snapshot_.timestamp = std::chrono::system_clock::now();
}

void MemoryState::setSnapshot(Snapshot snapshot) {
    snapshot_ = std::move(snapshot);
    emit snapshotChanged();
}

void MemoryState::apply(Snapshot reading) {
    Q_ASSERT(QThread::currentThread() == thread());
    const Snapshot& old = snapshot_;
    double seconds = std::chrono::duration<double>(reading.timestamp - old.timestamp).count();
    if (seconds >= 1 && old.totalGB > 0) {
        double rate = (reading.swapUsedGB - old.swapUsedGB) * 1000 / seconds;
        if (rate < 0) rate = 0;
        setSwapRateMBs(0.5 * rate + 0.5 * swapRateMBs_);
    }
    setSnapshot(std::move(reading));
}

void MemoryState::setKernelPressure(MemoryPressureLevel level) {
    if (assignIfChanged(kernelPressure_, level)) emit kernelPressureChanged();
}

void MemoryState::setTrend(std::vector<TrendPoint> trend) {
    if (assignIfChanged(trend_, std::move(trend))) emit trendChanged();
}

void MemoryState::setApps(std::vector<AppEntry> apps) {
    apps_ = std::move(apps);
    emit appsChanged();
}

void MemoryState::setPrediction(std::optional<Prediction> prediction) {
    if (assignIfChanged(prediction_, std::move(prediction))) emit predictionChanged();
}

void MemoryState::setQuitSuggestion(std::optional<Hog> hog) {
    quitSuggestion_ = std::move(hog);
    emit quitSuggestionChanged();
}

void MemoryState::setSwapRateMBs(double rate) {
    if (assignIfChanged(swapRateMBs_, rate)) emit swapRateChanged();
}

void MemoryState::setConfirm(std::optional<MemoryPlan> plan) {
    confirm_ = std::move(plan);
    emit confirmChanged();
}

void MemoryState::setConfirmSelection(std::set<int> selected) {
    if (!confirm_) return;
    confirm_->selected = std::move(selected);
    emit confirmChanged();
}

}  // namespace vantry
