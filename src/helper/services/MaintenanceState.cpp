#include "helper/services/MaintenanceState.h"

#include "base/services/StateFields.h"

namespace vantry {

namespace {

bool sameTask(const MaintenanceTask& a, const MaintenanceTask& b) {
    return a.id == b.id && a.title == b.title && a.detail == b.detail && a.icon == b.icon &&
           a.requiresAdmin == b.requiresAdmin && a.reversible == b.reversible && a.enabled == b.enabled &&
           a.status == b.status && a.message == b.message;
}

}  // namespace

MaintenanceState::MaintenanceState(QObject* parent) : QObject(parent) {}

void MaintenanceState::setTasks(std::vector<MaintenanceTask> tasks) {
    bool same = tasks.size() == tasks_.size();
    for (std::size_t index = 0; same && index < tasks.size(); ++index) same = sameTask(tasks[index], tasks_[index]);
    if (same) return;
    tasks_ = std::move(tasks);
    emit tasksChanged();
}

bool MaintenanceState::setStatus(const std::string& id, MaintenanceStatus status, const std::string* message) {
    for (auto& task : tasks_) {
        if (task.id != id) continue;
        bool changed = assignIfChanged(task.status, status);
        if (message) changed = assignIfChanged(task.message, *message) || changed;
        if (changed) emit tasksChanged();
        return true;
    }
    return false;
}

void MaintenanceState::setEnabled(const std::string& id, bool enabled) {
    for (auto& task : tasks_) {
        if (task.id != id) continue;
        if (assignIfChanged(task.enabled, enabled)) emit tasksChanged();
        return;
    }
}

void MaintenanceState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit flagsChanged();
}
void MaintenanceState::setRunning(bool running) {
    if (assignIfChanged(running_, running)) emit flagsChanged();
}
void MaintenanceState::setDryRun(bool dryRun) {
    if (assignIfChanged(dryRun_, dryRun)) emit flagsChanged();
}

void MaintenanceState::setPendingFontRestart(bool pending) {
    if (assignIfChanged(pendingFontRestart_, pending)) emit flagsChanged();
}

}  // namespace vantry
