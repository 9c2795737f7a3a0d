#pragma once

#include "monitoring/Diagnosis.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace vantry {

class AutopilotAccess;
class MemoryState;

// What the service container exposes of the diagnosis service.
class DiagnoseServicing {
public:
    virtual ~DiagnoseServicing() = default;
    virtual void copyMemoryDiagnosis() = 0;
    virtual void startBuildDemo() = 0;
    virtual void stopBuildDemo() = 0;
};

struct DiagnoseServiceParts {
    MemoryState* memory = nullptr;
    AutopilotAccess* autopilot = nullptr;
    // Replaces the clipboard's contents with the text (the system clipboard
    // when left empty).
    std::function<void(const QString&)> putOnPasteboard;
    std::chrono::milliseconds warmingFor{1300};
    std::chrono::milliseconds runningFor{1700};
};

// Explains slowness (the diagnosis itself is the pure `diagnose`), copies
// the memory diagnosis text, and plays the short build-aware demonstration.
// Main thread.
class DiagnoseService : public QObject, public DiagnoseServicing {
    Q_OBJECT
public:
    explicit DiagnoseService(DiagnoseServiceParts parts, QObject* parent = nullptr);

    void copyMemoryDiagnosis() override;
    void startBuildDemo() override;
    void stopBuildDemo() override;

    bool demoRunning() const { return demoRunning_; }

signals:
    void demoFinished();

private:
    static QCoro::Task<> runDemo(QPointer<DiagnoseService> self, std::uint64_t generation);
    void setPhase(int phase);

    DiagnoseServiceParts parts_;
    bool demoRunning_ = false;
    std::uint64_t demoGeneration_ = 0;  // a newer start or a stop cancels a running demo
};

}  // namespace vantry
