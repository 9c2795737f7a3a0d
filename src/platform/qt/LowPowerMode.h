#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace vantry {

// The system's Low Power Mode and its changes. On Linux it is the power
// profile daemon's active profile (net.hadess.PowerProfiles on the system
// bus): "power-saver" saves power, every other profile does not. Asking
// never waits: until the daemon answers (or without a system bus or the
// daemon) the mode is off. Main thread only.
class LowPowerMode : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMilliseconds = 1000;

    // The one reader of the app, following the daemon.
    static LowPowerMode& shared();

    // A reader that only takes what it is given (`followsDaemon` false) or
    // also asks the daemon and follows its changes.
    explicit LowPowerMode(bool followsDaemon, QObject* parent = nullptr);

    bool isEnabled() const { return enabled_; }

    // Takes the daemon's active profile; tells `changed` when the mode flips.
    void takeProfile(const QString& profile);

signals:
    void changed(bool enabled);

private slots:
    void onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);

private:
    bool enabled_ = false;
    bool taken_ = false;
};

}  // namespace vantry
