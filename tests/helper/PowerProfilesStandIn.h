#pragma once

#include "platform/qt/PowerProfiles.h"
#include "support/PrivateBus.h"
#include "support/RecordedBusService.h"

#include <QDBusVariant>
#include <QList>
#include <QVariantMap>

#include <memory>
#include <mutex>

namespace vantry::test {

// A power profile daemon on a private bus, in the shape the real one has:
// the properties ActiveProfile and Profiles (an array of {"Profile": name,
// "Driver": ...}) through org.freedesktop.DBus.Properties, a Set of
// ActiveProfile that takes only an offered profile and tells
// PropertiesChanged, and the daemon's own refusal when `refusing` is set.
class PowerProfilesStandIn {
public:
    PowerProfilesStandIn(const QString& address, QStringList offered, QString active)
        : service_(std::make_unique<RecordedBusService>(address, PowerProfiles::kService, PowerProfiles::kPath)),
          offered_(std::move(offered)), active_(std::move(active)) {
        PowerProfiles::registerBusTypes();
        auto& answers = service_->object().answers;
        answers["GetAll"] = [this](const QDBusMessage& call) { return call.createReply(QVariantList{properties()}); };
        answers["Get"] = [this](const QDBusMessage& call) {
            const QString name = call.arguments().value(1).toString();
            return call.createReply(QVariantList{QVariant::fromValue(QDBusVariant(properties().value(name)))});
        };
        answers["Set"] = [this](const QDBusMessage& call) { return set(call); };
    }

    // The service stops answering first: a call still being answered reads
    // the profiles, which go after it.
    ~PowerProfilesStandIn() { service_.reset(); }
    PowerProfilesStandIn(const PowerProfilesStandIn&) = delete;
    PowerProfilesStandIn& operator=(const PowerProfilesStandIn&) = delete;

    bool registered() const { return service_->registered(); }
    QString active() const {
        std::lock_guard lock(mutex_);
        return active_;
    }
    int sets() const {
        std::lock_guard lock(mutex_);
        return sets_;
    }
    void refuse() {
        std::lock_guard lock(mutex_);
        refusing_ = true;
    }
    // A change made elsewhere (the desktop's own menu), told to the bus.
    void changeElsewhere(const QString& profile) {
        {
            std::lock_guard lock(mutex_);
            active_ = profile;
        }
        announce(profile);
    }

private:
    QVariantMap properties() const {
        std::lock_guard lock(mutex_);
        QList<QVariantMap> profiles;
        for (const QString& name : offered_)
            profiles.push_back({{QStringLiteral("Profile"), name}, {QStringLiteral("Driver"), QStringLiteral("platform_profile")}});
        return {{PowerProfiles::kActiveProfile, active_}, {PowerProfiles::kProfiles, QVariant::fromValue(profiles)}};
    }

    QDBusMessage set(const QDBusMessage& call) {
        const auto arguments = call.arguments();
        const QString property = arguments.value(1).toString();
        const QString profile = arguments.value(2).value<QDBusVariant>().variant().toString();
        {
            std::lock_guard lock(mutex_);
            ++sets_;
            if (refusing_)
                return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                             QStringLiteral("Not authorized"));
            if (property != PowerProfiles::kActiveProfile || !offered_.contains(profile))
                return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                             QStringLiteral("Invalid profile"));
            active_ = profile;
        }
        announce(profile);
        return call.createReply();
    }

    void announce(const QString& profile) {
        QDBusMessage signal = QDBusMessage::createSignal(PowerProfiles::kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << PowerProfiles::kInterface << QVariantMap{{PowerProfiles::kActiveProfile, profile}} << QStringList();
        service_->send(signal);
    }

    std::unique_ptr<RecordedBusService> service_;
    mutable std::mutex mutex_;
    QStringList offered_;
    QString active_;
    int sets_ = 0;
    bool refusing_ = false;
};

}  // namespace vantry::test
