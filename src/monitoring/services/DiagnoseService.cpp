#include "monitoring/services/DiagnoseService.h"

#include "model/BuildPhase.h"
#include "monitoring/MemoryDiagnosisText.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "base/services/OwnedPause.h"
#include "base/SystemErrorText.h"
#include "base/services/LocalizedText.h"
#include "platform/Log.h"
#include "platform/AtomicFile.h"
#include "platform/DetachedLaunch.h"
#include "processes/CommandPresence.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QCoro/QCoroTimer>

namespace vantry {

namespace {

constexpr const char* kMailCommand = "xdg-email";

const Log& diagnosticsLog() {
    static const Log log("diagnostics");
    return log;
}

}  // namespace

DiagnoseService::DiagnoseService(DiagnoseServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.putOnPasteboard)
        parts_.putOnPasteboard = [](const QString& text) {
            if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(text);
        };
    if (!parts_.findCommand) parts_.findCommand = [](std::string_view name) { return findCommand(name); };
    if (!parts_.launch) {
        parts_.launch = [](const std::string& program, const std::vector<std::string>& arguments) {
            return launchDetached(program, arguments, std::nullopt).has_value();
        };
    }
}

void DiagnoseService::copyMemoryDiagnosis() {
    if (!parts_.memory) return;
    parts_.putOnPasteboard(QString::fromStdString(memoryDiagnosisText(parts_.memory->snapshot())));
}

bool DiagnoseService::saveMemoryDiagnosis(const std::string& path) {
    if (!parts_.memory || path.empty()) return false;
    // It names the user's processes: written for the user alone, as the feedback report is.
    const auto written = writeFileAtomically(path, memoryDiagnosisText(parts_.memory->snapshot()), 0600);
    if (written) return true;
    diagnosticsLog().error("the memory diagnosis could not be saved: {}", systemErrorText(written.error()));
    toast(localizedText("The diagnosis couldn't be saved: %@.", {systemErrorText(written.error())}), ToastStyle::error,
          "xmark.octagon");
    return false;
}

bool DiagnoseService::canEmailMemoryDiagnosis() { return !parts_.findCommand(kMailCommand).empty(); }

void DiagnoseService::emailMemoryDiagnosis() {
    if (!parts_.memory) return;
    const std::string program = parts_.findCommand(kMailCommand);
    // No address and no subject: the mail client opens a new message with the text as its body.
    if (!program.empty() &&
        parts_.launch(program, {kMailCommand, "--utf8", "--body", memoryDiagnosisText(parts_.memory->snapshot())})) {
        return;
    }
    diagnosticsLog().error("the mail client could not be handed the memory diagnosis");
    toast(localizedText("The mail client couldn't be started."), ToastStyle::error, "xmark.octagon");
}

void DiagnoseService::toast(const std::string& text, ToastStyle style, const std::string& symbol) {
    if (parts_.showToast) parts_.showToast(text, style, symbol);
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
