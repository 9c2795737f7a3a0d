#include "monitoring/services/DiagnoseService.h"

#include "model/BuildPhase.h"
#include "monitoring/MemoryDiagnosisText.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "base/services/OwnedPause.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QCoro/QCoroTimer>

namespace vantry {

DiagnoseService::DiagnoseService(DiagnoseServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.putOnPasteboard)
        parts_.putOnPasteboard = [](const QString& text) {
            if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(text);
        };
}

void DiagnoseService::copyMemoryDiagnosis() {
    if (!parts_.memory) return;
    parts_.putOnPasteboard(QString::fromStdString(memoryDiagnosisText(parts_.memory->snapshot())));
}

void DiagnoseService::setPhase(int phase) {
    if (!parts_.autopilot) return;
    auto value = static_cast<BuildPhase>(phase);
    if (parts_.autopilot->buildPhase() != value) parts_.autopilot->setBuildPhase(value);
}

void DiagnoseService::startBuildDemo() {
    demoRunning_ = true;
    std::uint64_t generation = ++demoGeneration_;
    setPhase(static_cast<int>(BuildPhase::warming));
    runDemo(QPointer(this), generation);
}

void DiagnoseService::stopBuildDemo() {
    ++demoGeneration_;
    demoRunning_ = false;
    setPhase(static_cast<int>(BuildPhase::watching));
}

QCoro::Task<> DiagnoseService::runDemo(QPointer<DiagnoseService> self, std::uint64_t generation) {
    auto warming = self->parts_.warmingFor;
    auto running = self->parts_.runningFor;
    if (!co_await pauseFor(self, warming)) co_return;
    if (!self || self->demoGeneration_ != generation) co_return;
    self->setPhase(static_cast<int>(BuildPhase::running));
    if (!co_await pauseFor(self, running)) co_return;
    if (!self || self->demoGeneration_ != generation) co_return;
    self->setPhase(static_cast<int>(BuildPhase::doneIdle));
    emit self->demoFinished();
}

}  // namespace vantry
