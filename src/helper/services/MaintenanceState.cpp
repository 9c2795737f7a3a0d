#include "helper/services/MaintenanceState.h"

#include "base/services/StateFields.h"

namespace vantry {

MaintenanceState::MaintenanceState(QObject* parent) : QObject(parent) {}

void MaintenanceState::setTasks(std::vector<MaintenanceTask> tasks) {
    if (tasks == tasks_) return;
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
