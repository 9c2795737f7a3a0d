#pragma once

#include "model/MaintenanceTask.h"

#include <QObject>

#include <string>
#include <vector>

namespace vantry {

// The tune-up as the views read it: the offered tasks and the run flags.
// Main thread only; every setter notifies only on a change.
class MaintenanceState : public QObject {
    Q_OBJECT
public:
    explicit MaintenanceState(QObject* parent = nullptr);

    const std::vector<MaintenanceTask>& tasks() const { return tasks_; }
    void setTasks(std::vector<MaintenanceTask> tasks);
    // The first task with the id: its status, and its message when given.
    // False when no task has the id.
    bool setStatus(const std::string& id, MaintenanceStatus status, const std::string* message);
    // The user's choice for one task.
    void setEnabled(const std::string& id, bool enabled);

    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);
    bool running() const { return running_; }
    void setRunning(bool running);
    bool dryRun() const { return dryRun_; }
    void setDryRun(bool dryRun);
    // A font repair waits for the computer to restart.
    bool pendingFontRestart() const { return pendingFontRestart_; }
    void setPendingFontRestart(bool pending);

signals:
    void tasksChanged();
    void flagsChanged();

private:
    std::vector<MaintenanceTask> tasks_;
    bool scanning_ = false;
    bool running_ = false;
    bool dryRun_ = false;
    bool pendingFontRestart_ = false;
};

}  // namespace vantry
