#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <expected>
#include <functional>

namespace vantry {

// The power profile daemon (power-profiles-daemon, net.hadess.PowerProfiles
// on the system bus): the profile in force and the profiles it offers
// ("power-saver", "balanced", and "performance" where the hardware has it).
// One profile holds for every power source. The daemon asks polkit itself
// when a profile is set, so nothing here needs root. Each call blocks for at
// most `timeoutMilliseconds`; run it away from the main thread.
namespace PowerProfiles {

inline const QString kService = QStringLiteral("net.hadess.PowerProfiles");
inline const QString kPath = QStringLiteral("/net/hadess/PowerProfiles");
inline const QString kInterface = QStringLiteral("net.hadess.PowerProfiles");
inline const QString kActiveProfile = QStringLiteral("ActiveProfile");
inline const QString kProfiles = QStringLiteral("Profiles");

struct Reading {
    QString active;
    QStringList offered;  // in the daemon's order
    friend bool operator==(const Reading&, const Reading&) = default;
};

struct Failure {
    enum class Kind {
        notRunning,    // nothing owns the daemon's name (or no system bus)
        noAnswer,      // the daemon did not answer in time
        refused,       // the daemon (polkit) did not permit the change
        unrecognised,  // an answer of a shape this reader does not know
    };
    Kind kind = Kind::unrecognised;
    QString busError;  // the D-Bus error name, for the log
    friend bool operator==(const Failure&, const Failure&) = default;
};

std::expected<Reading, Failure> read(const QDBusConnection& bus, int timeoutMilliseconds);
std::expected<void, Failure> setActive(const QDBusConnection& bus, const QString& profile, int timeoutMilliseconds);

// The names of a "Profiles" value (an array of dictionaries, each with a
// "Profile" entry), as the bus hands it over; empty when it is not that.
QStringList profileNames(const QVariant& value);

// Registers the bus type of the "Profiles" value; a stand-in daemon calls
// it before it answers with one.
void registerBusTypes();

// Runs `changed` (on `context`'s thread) whenever the daemon takes its name
// on `bus` or leaves it: a daemon started after the app, or stopped, is
// followed without a restart.
void followDaemon(const QDBusConnection& bus, QObject* context, std::function<void(bool running)> changed);

}  // namespace PowerProfiles

}  // namespace vantry
