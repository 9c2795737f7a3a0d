#include "app/services/DesktopIntegration.h"

#include "base/SystemErrorText.h"

#include "app/HangAnnouncement.h"
#include "app/MenuCommands.h"
#include "app/services/AppIntents.h"
#include "app/services/ApplicationControl.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/services/ServiceCalls.h"
#include "app/services/StatusItemControlling.h"
#include "app/services/VantryModel.h"
#include "base/services/BackgroundLane.h"
#include "helper/services/MaintenanceState.h"
#include "model/AppDefaults.h"
#include "model/services/MemoryState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "monitoring/RestartReceipt.h"
#include "platform/AppLoginItem.h"
#include "platform/DetachedLaunch.h"
#include "platform/SettingsPane.h"
#include "platform/qt/SystemRestart.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "system/services/VitalsState.h"

#include <QCoreApplication>

#include <unistd.h>

#include <climits>

namespace vantry {

namespace {

// Where this program runs from, for the login item to start.
std::string runningExecutable() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) return std::string(path, static_cast<std::size_t>(length));
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace

DesktopIntegration::DesktopIntegration(DesktopIntegrationParts parts)
    : parts_(std::move(parts)), model_(*parts_.model), application_(*parts_.application) {}

DesktopIntegration::~DesktopIntegration() = default;

// MARK: - Hang announcement

QCoro::Task<> DesktopIntegration::announceHangReports(QPointer<DesktopIntegration> self) {
    if (!self) co_return;
    auto stream = self->parts_.hangs().reports();
    const HangThresholds thresholds = HangThresholds::standard();
    bool announced = false;
    while (true) {
        auto next = stream->next();
        const auto report = co_await next;
        if (!report || !self) co_return;
        if (announced) continue;
        auto announcement = hangAnnouncement(*report, thresholds);
        if (!announcement) continue;
        self->diagnosticsLog_.error("{}", announcement->logLine);
        self->model_.showToast(announcement->toast, ToastStyle::info, announcement->icon);
        announced = true;
    }
}

// MARK: - Launch at login

AppLoginItem& DesktopIntegration::loginItem() {
    if (!parts_.loginItem) {
        parts_.loginItem =
            std::make_shared<AutostartLoginItem>(DesktopApplications::Folders::current(), runningExecutable());
    }
    return *parts_.loginItem;
}

QCoro::Task<> DesktopIntegration::syncLaunchAtLogin(QPointer<DesktopIntegration> self) {
    if (!self) co_return;
    self->loginItem();
    std::shared_ptr<AppLoginItem> item = self->parts_.loginItem;
    auto reading = self->offMain_.run(QualityOfService::userInitiated,
                              [item] { return item->status() == AppLoginItem::Status::enabled; });
    const bool enabled = co_await reading;
    if (!self) co_return;
    if (enabled == self->model_.settings().launchAtLogin()) co_return;
    self->model_.settings().setLaunchAtLogin(enabled);
    self->launchLog_.debug("launch at login \u2192 {}", enabled ? "on" : "off");
}

void DesktopIntegration::setLaunchAtLogin(bool enabled) {
    auto& item = loginItem();
    auto changed = enabled ? item.registerItem() : item.unregisterItem();
    if (!changed) {
        launchLog_.error("Vantry's autostart entry could not be changed: {}", userMessage(changed.error()));
        application_.showAlert("Couldn't change Launch at Login", userMessage(changed.error()));
    }
    // After a failure too, the setting shows what is really there.
    model_.settings().setLaunchAtLogin(item.status() == AppLoginItem::Status::enabled);
}

// MARK: - Relaunch

void DesktopIntegration::relaunch() {
    const std::string executable = runningExecutable();
    const std::vector<std::string> arguments{executable, "--after-pid", std::to_string(::getpid())};
    bool started = false;
    if (parts_.launch) {
        started = parts_.launch(executable, arguments);
    } else {
        auto launched = launchDetached(executable, arguments, std::nullopt);
        if (!launched) launchLog_.error("The new copy of Vantry did not start: {}", systemErrorText(launched.error()));
        started = launched.has_value();
    }
    if (!started) {
        model_.showToast("Couldn't reopen Vantry \u2014 quit and open it again.", ToastStyle::error,
                          "exclamationmark.triangle");
        return;
    }
    launchLog_.notice("A new copy of Vantry was started; this one quits.");
    parts_.requestQuit();
}

// MARK: - Settings panels and restart

void DesktopIntegration::openSystemSettingsPane(SystemSettingsLink link) {
    parts_.recordBreadcrumb(Breadcrumb::Kind::userAction, Breadcrumb::Subject::permissions);
    const SettingsPane pane = settingsPane(link);
    if (parts_.panes->open(pane)) return;
    // The desktop has no panel for it, and no settings root to fall back to.
    windowsLog_.notice("no pane matched for {}", pub(extensionIdentifier(pane)));
}

bool DesktopIntegration::canOpenSystemSettingsPane(SystemSettingsLink link) const {
    return parts_.panes->canOpen(settingsPane(link));
}

SystemRestarting& DesktopIntegration::restarter() {
    if (!parts_.restart) parts_.restart = std::make_shared<LogindRestart>();
    return *parts_.restart;
}

void DesktopIntegration::restartMac() {
    model_.maintenance().setPendingFontRestart(false);
    const Snapshot snapshot = model_.memory().snapshot();
    if (snapshot.totalGB > 0) {
        if (const auto bootTime = model_.vitals().now().bootTime) {
            RestartReadings readings;
            readings.freeGB = snapshot.freeGB;
            readings.swapGB = snapshot.swapUsedGB;
            const MemoryPressureLevel kernel = model_.memory().kernelPressure();
            readings.pressure = kernel != MemoryPressureLevel::unknown ? kernel : snapshot.pressureLevel;
            readings.bootTime = *bootTime;
            readings.takenAt = std::chrono::system_clock::now();
            RestartReadings::save(readings, *PreferenceDomain::standard());
        }
    }
    QPointer self(this);
    restarter().restart([self](std::optional<RestartError> error) {
        if (!error || !self) return;
        self->launchLog_.error("The restart was not carried out: {}", userMessage(*error));
        self->model_.showToast("Couldn't restart the computer. " + std::string(userMessage(*error)), ToastStyle::error,
                                "exclamationmark.triangle");
    });
}

// MARK: - Global shortcuts

void DesktopIntegration::registerGlobalShortcuts() {
    if (shortcuts_) return;
    auto backends = parts_.shortcutBackends ? *parts_.shortcutBackends : GlobalShortcutRegistrar::Backends::live();
    shortcuts_ = std::make_unique<GlobalShortcutRegistrar>(AppDefaults::storePointer(), std::move(backends));
    QPointer self(this);
    shortcuts_->registerHandler(QStringLiteral("openVantry"), QStringLiteral("Open Vantry"), [self] {
        if (self) self->parts_.openWindow(VantryWindow::dashboard);
    });
    shortcuts_->registerHandler(QStringLiteral("toggleAwake"), QStringLiteral("Turn Keep Awake on or off"), [self] {
        if (self) self->parts_.setKeepAwake(!self->model_.quickTools().awakeEnabled());
    });
    shortcuts_->start();
}

}  // namespace vantry
