#pragma once

#include "base/services/OwnedWork.h"

#include "devices/services/DeviceChangeWatcher.h"
#include "devices/services/DevicesServicing.h"
#include "devices/services/SystemDeviceProbes.h"
#include "model/ToastMessage.h"
#include "platform/ProcessControl.h"
#include "platform/qt/StepWaits.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vantry {

class DevicesState;

struct DevicesServiceParts {
    DevicesState* state = nullptr;
    std::shared_ptr<DeviceProbing> probes;
    std::shared_ptr<DeviceChangeObserving> changes;
    std::function<void(std::string text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // The rule of whose process for a process holding a volume (as the
    // latest process scan saw it); none offers no quit.
    std::function<bool(const ProcessToken&)> mayEnd;

    // The machine's probes and watcher.
    static DevicesServiceParts standard(DevicesState& state,
                                        std::function<void(std::string, ToastStyle, std::optional<std::string>)> toast);
};

class DevicesService final : public QObject, public DevicesServicing {
    Q_OBJECT
public:
    explicit DevicesService(DevicesServiceParts parts, QObject* parent = nullptr);
    ~DevicesService() override;

    void start() override;
    void stop() override;
    void scan() override;
    void forgetDevice(const BluetoothDevice& device) override;
    void forgetDevices(const std::vector<BluetoothDevice>& devices) override;
    void ejectVolume(const MountedVolume& volume, std::function<void(std::optional<std::string>)> completion = {}) override;
    void ejectAllExternal(std::function<void(const EjectSweep&)> completion = {}) override;

    bool rescanQueued() const { return rescanQueued_; }

    // The toast's words for a failed unpair: the trimmed error, 120 characters at most.
    static std::string forgetFailureText(const std::string& name, const std::string& error);

private:
    static QCoro::Task<> performScan(QPointer<DevicesService> self);
    static QCoro::Task<> performForget(QPointer<DevicesService> self, BluetoothDevice device);
    static QCoro::Task<> performForgetAll(QPointer<DevicesService> self, std::vector<BluetoothDevice> devices);
    // A forget that could not run opens the Bluetooth settings and says why.
    static QCoro::Task<> openSettingsInstead(QPointer<DevicesService> self, bool available, std::string noAddress);
    static QCoro::Task<> performEject(QPointer<DevicesService> self, MountedVolume volume,
                                      std::function<void(std::optional<std::string>)> completion);
    static QCoro::Task<> performSweep(QPointer<DevicesService> self, std::function<void(const EjectSweep&)> completion);
    void toast(std::string text, ToastStyle style, std::optional<std::string> icon);

    DevicesServiceParts parts_;
    bool rescanQueued_ = false;
    // What each running eject waits for, said on its volume's row.
    StepWaits* ejectWaits_ = nullptr;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
