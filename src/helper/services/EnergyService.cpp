#include "helper/services/EnergyService.h"

#include "base/services/BackgroundLane.h"
#include "base/services/LocalizedText.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/PrivilegedMaintenance.h"
#include "helper/services/FanDaemon.h"
#include "model/services/PowerState.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"

namespace vantry {

namespace {

const Log& powerLog() {
    static const Log log("power");
    return log;
}

std::string rawOrNone(const std::optional<EnergyMode>& mode) {
    return mode ? std::string(rawValue(*mode)) : std::string("none");
}

}  // namespace

EnergyService::EnergyService(EnergyServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.commands) parts_.commands = systemCommandRunner();
}

void EnergyService::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}

void EnergyService::refresh() { runRefresh(QPointer(this)); }

QCoro::Task<> EnergyService::runRefresh(QPointer<EnergyService> self) {
    auto commands = self->parts_.commands;
    auto pending = self->offMain_.run(QualityOfService::utility, [commands] {
        std::string whyNot;
        auto reading = readEnergy(*commands, &whyNot);
        if (!reading && !whyNot.empty()) {
            powerLog().error("pmset could not be read, so the power profile on screen is left as it was: {}",
                             pub(whyNot));
        }
        return reading;
    });
    auto reading = co_await pending;
    if (!self) co_return;
    self->apply(reading);
}

void EnergyService::apply(const std::optional<EnergyReading>& reading) {
    if (!reading) return;
    auto* power = parts_.power;
    profiles_ = reading->profiles;
    power->setEnergyModes(reading->modes);
    power->setEnergyMode(reading->shownMode());
    powerLog().notice("energy mode battery={} ac={} active={}", pub(rawOrNone(profiles_.battery)),
                      pub(rawOrNone(profiles_.ac)),
                      pub(reading->active ? std::string(rawValue(*reading->active)) : std::string("unknown")));
}

void EnergyService::setMode(EnergyMode mode) {
    std::string taskID = "energy." + std::to_string(powerMode(mode));
    const auto& allowList = maintenanceAllowList();
    auto found = allowList.find(taskID);
    if (found == allowList.end()) return;
    parts_.power->setEnergyMode(mode);
    parts_.power->setEnergyBusy(true);
    const bool daemonEnabled = parts_.daemon->status() == HelperRegistrationStatus::enabled;
    const bool bothSupplies = profiles_.hasBattery && profiles_.hasAC;
    runSetMode(QPointer(this), mode, taskID, found->second, daemonEnabled, bothSupplies);
}

QCoro::Task<> EnergyService::runSetMode(QPointer<EnergyService> self, EnergyMode mode, std::string taskID,
                                        std::string command, bool daemonEnabled, bool bothSupplies) {
    if (!self) co_return;
    std::optional<PromptResult> outcome;
    if (daemonEnabled) {
        auto pending = self->parts_.daemon->runMaintenanceAsync({taskID}, self->parts_.timings.daemonSeconds);
        auto results = co_await pending;
        if (!self) co_return;
        for (const auto& result : results) {
            if (result.id != taskID) continue;
            outcome = PromptResult{result.ok, result.ok ? std::nullopt : std::optional<std::string>(result.output)};
            break;
        }
    }
    if (!outcome) {
        auto commands = self->parts_.commands;
        auto pending = self->offMain_.run(QualityOfService::userInitiated,
                                  [commands, command, seconds = self->parts_.timings.promptSeconds] {
                                      return runWithAdminPrompt(*commands, command, seconds);
                                  });
        outcome = co_await pending;
        if (!self) co_return;
    }
    self->parts_.power->setEnergyBusy(false);
    if (outcome->succeeded) {
        powerLog().notice("energy mode set to {} on every supply", pub(rawValue(mode)));
        self->toast(energyDoneText(mode, bothSupplies), ToastStyle::success, "bolt.fill");
    } else {
        powerLog().error("energy mode write failed: {}", pub(outcome->detail.value_or("no detail")));
        self->toast(localizedText("Couldn't set Energy Mode — %@", {outcome->detail.value_or("failed")}),
                    ToastStyle::error, "exclamationmark.triangle");
    }
    self->refresh();
}

EnergyService::PromptResult EnergyService::runWithAdminPrompt(CommandRunner& commands, const std::string& command,
                                                              double timeoutSeconds) {
    auto result = PrivilegedMaintenance::runAdminPrompt(commands, command, timeoutSeconds);
    PromptResult outcome{result.exit == 0, std::nullopt};
    if (PrivilegedMaintenance::promptOutcome(ShellResult{"", result.err, 1}) ==
        PrivilegedMaintenance::Outcome::cancelled) {
        outcome.detail = PrivilegedMaintenance::kCancelledAtPrompt;
    } else if (result.exit != 0) {
        outcome.detail = result.err;
    }
    return outcome;
}

}  // namespace vantry
