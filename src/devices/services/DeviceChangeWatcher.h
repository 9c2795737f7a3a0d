#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QSocketNotifier;

namespace vantry {

class MountTableWatch;

// What tells the devices service that the machine's devices changed.
class DeviceChangeObserving {
public:
    virtual ~DeviceChangeObserving() = default;
    virtual void start(std::function<void()> onChange) = 0;
    virtual void stop() = 0;
};

// Input devices and accessory batteries arriving or leaving (the kernel's
// uevents for hid, hidraw and power_supply), BlueZ taking or leaving its
// name on the system bus (Bluetooth started or stopped after launch), and
// BlueZ's own notices of a device paired or removed (InterfacesAdded and
// -Removed), connected or not, renamed, or with another battery level
// (PropertiesChanged of Device1 and Battery1; the signal strength a scan
// moves is no change the page shows), told
// once they have settled for 0.5 s, so a burst gives one call; and every
// change of the mount table, told at once. Without the uevent socket only the
// mount table and BlueZ are watched (logged once). Main thread only.
class DeviceChangeWatcher final : public QObject, public DeviceChangeObserving {
    Q_OBJECT
public:
    // `systemBus`: where BlueZ is followed; the machine's system bus when none.
    explicit DeviceChangeWatcher(std::optional<QDBusConnection> systemBus = std::nullopt, QObject* parent = nullptr);
    ~DeviceChangeWatcher() override;

    void start(std::function<void()> onChange) override;
    void stop() override;

    // Whether one uevent message (NUL-separated "KEY=value" fields) is an
    // arrival or removal of a device the page shows.
    static bool isDeviceArrivalOrRemoval(std::string_view message);
    // Whether BlueZ's PropertiesChanged of `interface` changed what the page shows.
    static bool isShownBlueZChange(const QString& interface, const QStringList& properties);

    // Restarts the settle delay, as an event does.
    void noteDeviceEvent();
    bool settling() const { return settle_.isActive(); }

private slots:
    void blueZSignal(const QDBusMessage& message);

private:
    void readUevents();

    std::function<void()> onChange_;
    QDBusConnection systemBus_;
    bool followingBlueZ_ = false;
    QTimer settle_;
    int uevents_ = -1;
    QSocketNotifier* ueventNotifier_ = nullptr;
    std::unique_ptr<MountTableWatch> mounts_;
    QSocketNotifier* mountNotifier_ = nullptr;
};

}  // namespace vantry
