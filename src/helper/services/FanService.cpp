#include "helper/services/FanService.h"

#include "base/services/BackgroundLane.h"
#include "base/services/LocalizedText.h"
#include "helper/services/FanDaemon.h"
#include "model/services/PowerState.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

std::vector<FanCapability> controllableFans(const std::vector<FanCapability>& fans) {
    std::vector<FanCapability> controllable;
    std::copy_if(fans.begin(), fans.end(), std::back_inserter(controllable),
                 [](const FanCapability& fan) { return fan.controllable; });
    return controllable;
}

// Every fan says it is automatic; a fan that cannot tell counts as manual.
bool allReportAutomatic(const std::vector<FanCapability>& fans) {
    return !fans.empty() &&
           std::all_of(fans.begin(), fans.end(), [](const FanCapability& fan) { return fan.manual == false; });
}

// As the permissions service reads it: a socket unit installed but off waits
// for the user to turn it on (the "Enable" ask), not for an approval that
// does not exist here, so it is undetermined rather than refused.
HelperPermission permissionFor(HelperRegistrationStatus status) {
    return status == HelperRegistrationStatus::enabled ? HelperPermission::granted : HelperPermission::notDetermined;
}

bool notRegistered(HelperRegistrationStatus status) {
    return status == HelperRegistrationStatus::notRegistered || status == HelperRegistrationStatus::notFound;
}

}  // namespace

FanService::FanService(FanServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

void FanService::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}

bool FanService::fansAreForced(FanMode mode, const std::vector<FanCapability>& capabilities) {
    return mode != FanMode::automatic || std::any_of(capabilities.begin(), capabilities.end(),
                                                     [](const FanCapability& fan) { return fan.manual == true; });
}

std::int64_t FanService::targetRPM(FanMode mode, const FanCapability& fan) {
    double fraction = 0;
    switch (mode) {
        case FanMode::automatic: return 0;
        case FanMode::cool: fraction = 0.6; break;
        case FanMode::max: fraction = 1.0; break;
    }
    return std::llround(static_cast<double>(fan.minRPM) +
                        fraction * static_cast<double>(fan.maxRPM - fan.minRPM));
}

std::string FanService::failureText(const std::string& error, bool handedBack) {
    return "Fan control failed: " + error +
           (handedBack ? " — your fans are back on their normal setting"
                       : " — and Vantry couldn't put your fans back. Quit and reopen Vantry, or restart your computer.");
}

// MARK: - Refresh

void FanService::refresh() {
    auto* power = parts_.power;
    const FanDaemonState previous = power->fanDaemonState();
    const auto status = parts_.daemon->status();
    const bool enabled = status == HelperRegistrationStatus::enabled;
    power->setHelperApproved(enabled);
    if (!enabled) {
        power->setHelperReachable(false);
    } else if (!verifyingHelperReachability_) {
        verifyingHelperReachability_ = true;
        checkReachability(QPointer(this));
    }
    if (parts_.recordHelperPermission) parts_.recordHelperPermission(permissionFor(status));

    if (status == HelperRegistrationStatus::requiresApproval) {
        power->setFanDaemonState(FanDaemonState::requiresApproval);
    } else if (enabled) {
        QPointer self(this);
        auto apply = [self, previous](const std::vector<FanCapability>& fans) {
            if (self) self->applyCapabilities(fans, previous);
        };
        auto proxy = parts_.daemon->proxy([apply](const std::string&) { apply({}); });
        if (!proxy) {
            apply({});
        } else {
            proxy->send(DaemonOperation::capabilities, nlohmann::json::object(),
                        [self, apply](const nlohmann::json& reply) {
                            // Refused, the fans are not "without control keys": the refusal is said.
                            if (auto refusal = HelperReplies::refusal(reply)) {
                                if (!self) return;
                                self->parts_.power->setFanDaemonState(FanDaemonState::unavailable);
                                self->toast(std::string(HelperReplies::refusalSentence(*refusal)), ToastStyle::error,
                                            "lock.shield");
                                return;
                            }
                            apply(HelperReplies::records<FanCapability>(reply).value_or(std::vector<FanCapability>{}));
                        });
        }
    } else {
        power->setFanDaemonState(FanDaemonState::notRegistered);
    }
}

QCoro::Task<> FanService::checkReachability(QPointer<FanService> self) {
    auto pending = self->parts_.daemon->pingAsync(self->parts_.timings.pingSeconds);
    auto reply = co_await pending;
    if (!self) co_return;
    self->verifyingHelperReachability_ = false;
    const bool answering = reply.has_value();
    auto* power = self->parts_.power;
    if (answering == power->helperReachable()) co_return;
    power->setHelperReachable(answering);
    helperLog().notice("helper reachability → {}", pub(answering ? "yes" : "no"));
    if (answering && self->parts_.helperDidBecomeReachable) self->parts_.helperDidBecomeReachable();
}

void FanService::applyCapabilities(const std::vector<FanCapability>& capabilities, FanDaemonState previous) {
    auto* power = parts_.power;
    power->setFanCapabilities(capabilities);
    if (allReportAutomatic(capabilities)) power->setFanMode(FanMode::automatic);
    auto controllable = controllableFans(capabilities);
    power->setFanDaemonState(controllable.empty() ? FanDaemonState::unavailable : FanDaemonState::enabled);
    if (!controllable.empty()) {
        if (previous != FanDaemonState::enabled) {
            toast(localizedCount("{count, plural, one {Fan control ready · # controllable fan} "
                                 "other {Fan control ready · # controllable fans}}",
                                 static_cast<std::int64_t>(controllable.size())),
                  ToastStyle::success, "fanblades.fill");
        }
    } else if (previous != FanDaemonState::unavailable) {
        toast(localizedText("Daemon connected — but these fans expose no control keys"), ToastStyle::info,
              "fanblades");
    }
}

// MARK: - Modes

void FanService::setMode(FanMode mode) {
    auto fans = controllableFans(parts_.power->fanCapabilities());
    if (fans.empty()) return;
    if (applyingMode_) {
        // Applied when the running sequence has ended; a later pick replaces it.
        queuedMode_ = mode;
        return;
    }
    applyingMode_ = true;
    parts_.power->setFanBusy(true);
    applyMode(QPointer(this), QPointer(parts_.daemon), mode, std::move(fans));
}

QCoro::Task<> FanService::applyMode(QPointer<FanService> self, QPointer<FanDaemon> daemon, FanMode mode,
                                    std::vector<FanCapability> fans) {
    const auto timings = self->parts_.timings;
    std::optional<std::string> error;
    bool handedBack = false;
    std::vector<FanCapability> capabilities;
    if (daemon) {
        for (const auto& fan : fans) {
            auto pending = daemon->setFan(fan.index, mode != FanMode::automatic, targetRPM(mode, fan),
                                          timings.writeSeconds);
            auto written = co_await pending;
            if (!written.ok && !error) error = written.message.value_or("unknown error");
            if (!daemon) break;
        }
    } else {
        error = "Fan daemon unreachable";
    }
    if (error) {
        if (daemon) {
            auto pending = daemon->resetAllToAuto(timings.writeSeconds);
            auto reset = co_await pending;
            handedBack = reset.ok;
        }
        helperLog().error("fan write failed ({}); hand-back {}", pub(*error), pub(handedBack ? "confirmed" : "FAILED"));
    }
    if (daemon) {
        auto pending = daemon->capabilities(timings.capabilitySeconds);
        capabilities = co_await pending;
    }
    if (!self) co_return;

    auto* power = self->parts_.power;
    power->setFanCapabilities(capabilities);
    if (!error) {
        power->setFanMode(mode);
    } else {
        power->setFanMode(allReportAutomatic(capabilities) ? FanMode::automatic : mode);
    }
    if (error) {
        self->toast(failureText(*error, handedBack), ToastStyle::error, "exclamationmark.triangle");
    } else if (mode == FanMode::automatic) {
        self->toast(localizedText("Fans handed back to the system"), ToastStyle::success, "fanblades.fill");
    } else {
        self->toast(localizedText("Fans set to %@", {std::string(shortLabel(mode))}), ToastStyle::success,
                    "fanblades.fill");
    }

    self->applyingMode_ = false;
    auto queued = std::exchange(self->queuedMode_, std::nullopt);
    if (queued) {
        // setMode raises the busy flag again when it starts the queued pick;
        // without controllable fans the pick is dropped like any other.
        self->setMode(*queued);
    }
    if (!self->applyingMode_) power->setFanBusy(false);
    self->refresh();
}

// MARK: - Registration

void FanService::enableHelper(bool userInitiated) { runEnable(QPointer(this), userInitiated); }

QCoro::Task<> FanService::runEnable(QPointer<FanService> self, bool userInitiated) {
    FanDaemon* daemon = self->parts_.daemon;
    auto status = daemon->status();
    if (status != HelperRegistrationStatus::enabled && status != HelperRegistrationStatus::requiresApproval) {
        // The administrator prompt may stay open a long while: never on the main thread.
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [daemon] { return daemon->registerDaemon(); });
        auto registered = co_await pending;
        if (!self) co_return;
        if (!registered && notRegistered(daemon->status())) {
            self->toast(localizedText("Couldn't enable Vantry's privileged helper: %@", {registered.error()}),
                        ToastStyle::error);
            self->refresh();
            co_return;
        }
    }
    if (userInitiated && daemon->status() == HelperRegistrationStatus::requiresApproval) {
        daemon->closeConnection();
        co_await runPromptForApproval(self);
        if (!self) co_return;
    }
    self->refresh();
}

QCoro::Task<bool> FanService::turnOnHelper() {
    QPointer self(this);
    co_await runEnable(self, true);
    co_return self && self->parts_.daemon->status() == HelperRegistrationStatus::enabled;
}

QCoro::Task<> FanService::runPromptForApproval(QPointer<FanService> self) {
    FanDaemon* daemon = self->parts_.daemon;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [daemon] { return daemon->openApproval(); });
    auto approved = co_await pending;
    if (!self) co_return;
    if (!approved) {
        helperLog().error("helper approval failed: {}", pub(approved.error()));
        self->toast(localizedText("Couldn't enable Vantry's privileged helper: %@", {approved.error()}),
                    ToastStyle::error);
    }
    self->scheduleRechecks();
}

void FanService::removeHelper() { runRemove(QPointer(this)); }

QCoro::Task<> FanService::runRemove(QPointer<FanService> self) {
    FanDaemon* daemon = self->parts_.daemon;
    daemon->closeConnection();
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [daemon] { return daemon->unregisterDaemon(); });
    auto removed = co_await pending;
    if (!self) co_return;
    if (!removed) {
        self->toast(localizedText("Couldn't remove the helper: %@", {removed.error()}), ToastStyle::error);
    } else {
        self->toast(localizedText("Removed Vantry's privileged helper."), ToastStyle::success, "checkmark.seal");
    }
    self->refresh();
}

void FanService::scheduleRechecks() { scheduleRefreshes(parts_.timings.rechecks); }

void FanService::scheduleRefreshes(const std::vector<std::chrono::milliseconds>& delays) {
    for (auto delay : delays) QTimer::singleShot(delay, this, [this] { refresh(); });
}

// MARK: - Version check and recovery

void FanService::verifyHelperVersion() {
    if (parts_.daemon->status() != HelperRegistrationStatus::enabled) return;
    runVerify(QPointer(this));
}

QCoro::Task<> FanService::runVerify(QPointer<FanService> self) {
    auto pending = self->parts_.daemon->pingAsync(self->parts_.timings.pingSeconds);
    auto reply = co_await pending;
    if (!self) co_return;
    auto* power = self->parts_.power;
    const bool answering = reply.has_value();
    const bool became = answering && !power->helperReachable();
    power->setHelperReachable(answering);
    if (became && self->parts_.helperDidBecomeReachable) self->parts_.helperDidBecomeReachable();

    if (!reply && self->parts_.daemon->lastRefusal()) {
        // It answered, with a refusal: said as itself, and no helper is replaced for it.
        self->toast(std::string(HelperReplies::refusalSentence(*self->parts_.daemon->lastRefusal())),
                    ToastStyle::error, "lock.shield");
        co_return;
    }
    if (!reply) {
        helperLog().error("helper is registered but did not answer");
        recoverHelper(self);
        self->scheduleRefreshes(self->parts_.timings.recoveryRefreshes);
        co_return;
    }
    if (*reply == kExpectedVersion) co_return;

    self->toast(localizedText("Updating fan helper (v%@ → v%@)…", {*reply, std::string(kExpectedVersion)}),
                ToastStyle::info, "arrow.triangle.2.circlepath");
    FanDaemon* daemon = self->parts_.daemon;
    auto dropAndRecheck = [self, daemon = QPointer(daemon)] {
        if (!daemon) return;
        daemon->dropConnection([self] {
            if (self) self->scheduleRechecks();
        });
    };
    auto proxy = daemon->proxy([dropAndRecheck](const std::string&) { dropAndRecheck(); });
    if (!proxy) {
        daemon->closeConnection();
        self->scheduleRechecks();
        co_return;
    }
    // No time-out: the helper hands every fan back, replies and quits.
    proxy->send(DaemonOperation::terminateForUpdate, nlohmann::json::object(),
                [self, dropAndRecheck](const nlohmann::json& answer) {
                    // Ending the helper asks an administrator; a refusal leaves the old one running.
                    if (auto refusal = HelperReplies::refusal(answer); refusal && self) {
                        self->toast(std::string(HelperReplies::refusalSentence(*refusal)), ToastStyle::error,
                                    "lock.shield");
                    }
                    dropAndRecheck();
                });
}

QCoro::Task<> FanService::recoverHelper(QPointer<FanService> self) {
    FanDaemon* daemon = self->parts_.daemon;
    if (self->attemptedHelperRecovery_ || daemon->status() != HelperRegistrationStatus::enabled) co_return;
    self->attemptedHelperRecovery_ = true;
    helperLog().notice("re-registering the helper to retire a stale resident daemon");
    daemon->closeConnection();
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [daemon]() -> std::expected<void, std::string> {
        auto removed = daemon->unregisterDaemon();
        if (!removed) return removed;
        return daemon->registerDaemon();
    });
    auto done = co_await pending;
    if (!done) helperLog().error("helper re-registration failed: {}", pub(done.error()));
}

}  // namespace vantry
