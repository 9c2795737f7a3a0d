#pragma once

#include "model/ToastMessage.h"
#include "monitoring/Diagnosis.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class AutopilotAccess;
class MemoryState;

// What the service container exposes of the diagnosis service.
class DiagnoseServicing {
public:
    virtual ~DiagnoseServicing() = default;
    virtual void copyMemoryDiagnosis() = 0;
    // The diagnosis shared as the desktop shares a text: written to a file
    // the user chose (false, and said, when it could not be), or handed to
    // the mail client as a new message's body where xdg-email is installed.
    virtual bool saveMemoryDiagnosis(const std::string& path) = 0;
    virtual bool canEmailMemoryDiagnosis() = 0;
    virtual void emailMemoryDiagnosis() = 0;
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
    // Where a command is on the search path, "" when it is not there
    // (findCommand when left empty).
    std::function<std::string(std::string_view name)> findCommand;
    // Starts a program that lives on by itself, its whole argument vector
    // given (launchDetached when left empty); false when it did not start.
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> launch;
    std::function<void(const std::string&, ToastStyle, std::optional<std::string> symbol)> showToast;
};

// Explains slowness (the diagnosis itself is the pure `diagnose`), copies,
// saves and mails the memory diagnosis text of the latest snapshot, and plays
// the short build-aware demonstration. Main thread.
class DiagnoseService : public QObject, public DiagnoseServicing {
    Q_OBJECT
public:
    explicit DiagnoseService(DiagnoseServiceParts parts, QObject* parent = nullptr);

    void copyMemoryDiagnosis() override;
    bool saveMemoryDiagnosis(const std::string& path) override;
    bool canEmailMemoryDiagnosis() override;
    void emailMemoryDiagnosis() override;
    void startBuildDemo() override;
    void stopBuildDemo() override;

    bool demoRunning() const { return demoRunning_; }

signals:
    void demoFinished();

private:
    static QCoro::Task<> runDemo(QPointer<DiagnoseService> self, std::uint64_t generation);
    void setPhase(int phase);
    void toast(const std::string& text, ToastStyle style, const std::string& symbol);

    DiagnoseServiceParts parts_;
    bool demoRunning_ = false;
    std::uint64_t demoGeneration_ = 0;  // a newer start or a stop cancels a running demo
};

}  // namespace vantry
