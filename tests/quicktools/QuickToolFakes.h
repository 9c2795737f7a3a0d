#pragma once

#include "devices/services/DevicesServicing.h"
#include "devices/services/DevicesState.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "network/services/NetworkServicing.h"
#include "network/services/NetworkTabState.h"
#include "quicktools/services/QuickToolActs.h"
#include "support/RecordingQuickTools.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry::test {

// The network service, keeping every socket it was asked to close.
class RecordingNetwork final : public NetworkServicing {
public:
    std::vector<NetworkSocket> closed;
    int refreshes = 0;
    // What a listing does to the state as it starts (the service marks it scanning).
    std::function<void()> onRefresh;
    void refreshSockets() override {
        ++refreshes;
        if (onRefresh) onRefresh();
    }
    void refreshUsage() override {}
    void closePort(NetworkSocket socket) override { closed.push_back(std::move(socket)); }
};

// The devices service, holding each eject's completion until the test ends it.
class PendingDevices final : public DevicesServicing {
public:
    std::function<void(const EjectSweep&)> sweep;
    int sweeps = 0;
    std::vector<std::string> ejected;
    std::function<void(std::optional<std::string>)> single;
    void start() override {}
    void stop() override {}
    void scan() override {}
    void forgetDevice(const BluetoothDevice&) override {}
    void forgetDevices(const std::vector<BluetoothDevice>&) override {}
    void ejectVolume(const MountedVolume& volume, std::function<void(std::optional<std::string>)> completion) override {
        ejected.push_back(volume.id);
        single = std::move(completion);
    }
    void ejectAllExternal(std::function<void(const EjectSweep&)> completion) override {
        ++sweeps;
        sweep = std::move(completion);
    }
};

inline NetworkSocket listening(int port, std::int32_t pid, std::string process, std::optional<std::string> project = {},
                               std::optional<SpawnerKind> spawner = {}) {
    NetworkSocket socket;
    socket.id = std::to_string(pid) + ":*:" + std::to_string(port) + ":listening";
    socket.pid = pid;
    socket.startTime = 1000u + static_cast<std::uint64_t>(pid);
    socket.processName = std::move(process);
    socket.project = std::move(project);
    socket.spawnerKind = spawner;
    socket.port = port;
    socket.state = NetworkState::listening;
    socket.address = "*:" + std::to_string(port);
    return socket;
}

inline MountedVolume volume(std::string id, std::string name, bool ejectable, bool internal, std::int64_t bytes = 0,
                            std::vector<std::string> holders = {}) {
    MountedVolume v;
    v.id = std::move(id);
    v.name = std::move(name);
    v.ejectable = ejectable;
    v.isInternal = internal;
    v.totalBytes = bytes;
    for (auto& holder : holders) v.blockers.push_back({0, 500, std::move(holder), 1});
    return v;
}

// The three states and every service the quick tools reach.
struct QuickToolWorld {
    QuickToolsState quickTools;
    NetworkTabState network;
    DevicesState devices;
    RecordingQuickTools tools;
    RecordingNetwork networkService;
    PendingDevices devicesService;
    AppServices services;
    std::string name = "studio";

    QuickToolWorld() {
        services.quickTools = &tools;
        services.network = &networkService;
        services.devices = &devicesService;
    }
    QuickToolModel model() { return {quickTools, network, devices, [this] { return name; }}; }
    void volumesAre(std::vector<MountedVolume> volumes) { devices.setVolumes(std::move(volumes)); }
};

}  // namespace vantry::test
