#include "helper/services/EnergyService.h"

#include "base/services/BackgroundLane.h"
#include "base/services/LocalizedText.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"
#include "platform/qt/PowerProfiles.h"

#include <algorithm>

namespace vantry {

namespace {

using Failure = PowerProfiles::Failure;

const Log& powerLog() {
    static const Log log("power");
    return log;
}

// What the power state says in place of the modes.
std::string unreadableReason(Failure::Kind kind) {
    switch (kind) {
        case Failure::Kind::notRunning:
            return localizedText("Energy modes come from the power profiles service (power-profiles-daemon), which is "
                                 "not running on this computer.");
        case Failure::Kind::noAnswer:
            return localizedText("The power profiles service did not answer, so the energy mode could not be read.");
        case Failure::Kind::refused:
        case Failure::Kind::unrecognised:
            return localizedText("The power profiles service gave an answer this app could not read.");
    }
    return {};
}

// Why a change did not take, for the toast after "Couldn't set Energy Mode — ".
std::string changeFailure(Failure::Kind kind) {
    switch (kind) {
        case Failure::Kind::notRunning: return localizedText("the power profiles service is not running");
        case Failure::Kind::noAnswer: return localizedText("the power profiles service did not answer");
        case Failure::Kind::refused: return localizedText("the system did not permit it");
        case Failure::Kind::unrecognised: return localizedText("the power profiles service kept another mode");
    }
    return localizedText("failed");
}

std::vector<std::string> names(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& name : list) out.push_back(name.toStdString());
    return out;
}

std::optional<EnergyReading> readingOf(const PowerProfiles::Reading& reading) {
    return energyReadingOf(reading.active.toStdString(), names(reading.offered));
}

}  // namespace

struct EnergyService::Outcome {
    std::optional<EnergyReading> reading;
    std::optional<Failure> failure;
};

EnergyService::EnergyService(EnergyServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), bus_(parts_.systemBus ? *parts_.systemBus : QDBusConnection::systemBus()) {
    PowerProfiles::registerBusTypes();
    if (bus_.isConnected()) {
        bus_.connect(PowerProfiles::kService, PowerProfiles::kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        // A daemon that starts, stops or restarts after launch is read again.
        PowerProfiles::followDaemon(bus_, this, [this](bool) { refresh(); });
    }
}

void EnergyService::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}

void EnergyService::refresh() { runRefresh(QPointer(this)); }

QCoro::Task<> EnergyService::runRefresh(QPointer<EnergyService> self) {
    auto pending = self->offMain_.run(QualityOfService::utility,
                                      [bus = self->bus_, timeout = self->parts_.timings.callMilliseconds] {
                                          Outcome outcome;
                                          auto read = PowerProfiles::read(bus, timeout);
                                          if (!read) {
                                              outcome.failure = read.error();
                                          } else if (!(outcome.reading = readingOf(*read))) {
                                              outcome.failure = Failure{Failure::Kind::unrecognised, {}};
                                          }
                                          return outcome;
                                      });
    auto outcome = co_await pending;
    if (!self) co_return;
    self->apply(outcome);
}

void EnergyService::apply(const Outcome& outcome) {
    auto* power = parts_.power;
    if (outcome.failure) {
        powerLog().error("the power profiles service could not be read ({}), so no energy mode is offered",
                         pub(outcome.failure->busError.toStdString()));
        power->setEnergyModes({});
        power->setEnergyUnavailable(unreadableReason(outcome.failure->kind));
        return;
    }
    if (!outcome.reading) return;
    power->setEnergyUnavailable({});
    power->setEnergyModes(outcome.reading->modes);
    power->setEnergyMode(outcome.reading->active);
    powerLog().notice("energy mode {} of {} offered", pub(rawValue(outcome.reading->active)),
                      pub(std::to_string(outcome.reading->modes.size())));
}

void EnergyService::setMode(EnergyMode mode) {
    auto* power = parts_.power;
    const auto& offered = power->energyModes();
    if (std::find(offered.begin(), offered.end(), mode) == offered.end()) return;
    power->setEnergyMode(mode);
    power->setEnergyBusy(true);
    runSetMode(QPointer(this), mode);
}

QCoro::Task<> EnergyService::runSetMode(QPointer<EnergyService> self, EnergyMode mode) {
    if (!self) co_return;
    const QString profile = QString::fromUtf8(profileOfEnergyMode(mode).data(),
                                              static_cast<qsizetype>(profileOfEnergyMode(mode).size()));
    struct Change {
        std::optional<Failure> failed;
        Outcome after;
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated,
                                      [bus = self->bus_, timeout = self->parts_.timings.callMilliseconds, profile] {
                                          Change change;
                                          if (auto set = PowerProfiles::setActive(bus, profile, timeout); !set)
                                              change.failed = set.error();
                                          // Read back: the mode said is the mode in force.
                                          auto read = PowerProfiles::read(bus, timeout);
                                          if (read) change.after.reading = readingOf(*read);
                                          if (!read) change.after.failure = read.error();
                                          if (!change.failed && !read) change.failed = read.error();
                                          if (!change.failed && read->active != profile)
                                              change.failed = Failure{Failure::Kind::unrecognised, {}};
                                          return change;
                                      });
    auto change = co_await pending;
    if (!self) co_return;
    self->parts_.power->setEnergyBusy(false);
    if (!change.failed) {
        powerLog().notice("energy mode set to {} on every supply", pub(rawValue(mode)));
        self->toast(energyDoneText(mode), ToastStyle::success, "bolt.fill");
    } else {
        powerLog().error("energy mode write failed: {}", pub(change.failed->busError.isEmpty()
                                                                  ? std::string("the profile read back differs")
                                                                  : change.failed->busError.toStdString()));
        self->toast(localizedText("Couldn't set Energy Mode — %@", {changeFailure(change.failed->kind)}),
                    ToastStyle::error, "exclamationmark.triangle");
    }
    // After a failure the mode in force goes back on screen.
    self->apply(change.after);
}

void EnergyService::onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList&) {
    if (interfaceName != PowerProfiles::kInterface) return;
    auto* power = parts_.power;
    if (auto offered = changed.find(PowerProfiles::kProfiles); offered != changed.end()) {
        const auto profiles = PowerProfiles::profileNames(*offered);
        const std::string active = changed.value(PowerProfiles::kActiveProfile).toString().toStdString();
        if (auto reading = energyReadingOf(active, names(profiles))) power->setEnergyModes(reading->modes);
    }
    if (auto active = changed.find(PowerProfiles::kActiveProfile); active != changed.end()) {
        if (auto mode = energyModeOfProfile(active->toString().toStdString())) {
            power->setEnergyUnavailable({});
            if (power->energyModes().empty()) {
                refresh();
                return;
            }
            power->setEnergyMode(*mode);
        }
    }
}

}  // namespace vantry
