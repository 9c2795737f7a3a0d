/*
 * Shows the Devices page inside the whole main window, made from a fresh VantryModel filled with
 * made-up Bluetooth devices and the machine's volumes. The two screens share one builder and hold
 * the same data; only the tab, and the ticks on the Bluetooth tab, differ. The model is filled and
 * pointed at the Devices section before the window is made, and the window then owns it.
 */
#include "gallery/DevicesScreens.h"

#include "app/services/VantryModel.h"
#include "devices/DeviceProbes.h"
#include "devices/services/DevicesState.h"
#include "devices/views/DesktopDevicesView.h"
#include "gallery/GalleryMachine.h"
#include "platform/MountedVolumes.h"
#include "app/views/DesktopDashboardView.h"
#include "ui/views/KitEnvironment.h"

namespace vantry {

namespace {

constexpr QSize kWindowSize{1180, 800};

BluetoothDevice pairedDevice(std::string name, std::string address, bool connected, std::string kind, std::optional<int> battery,
                       bool duplicate = false) {
    BluetoothDevice device;
    // Must come before the moves below, which leave the strings unspecified. Without an address
    // the name is the id: of the two entries called Pixel 8, one gets that name and the other its
    // address, so they stay apart.
    device.id = address.empty() ? name : address;
    device.name = std::move(name);
    device.address = std::move(address);
    device.connected = connected;
    device.kind = std::move(kind);
    device.battery = battery;
    device.duplicate = duplicate;
    return device;
}

// The gallery computer's disks as its mount table and its disks' figures give them.
std::vector<MountedVolume> machineVolumes() {
    const GalleryMachine& machine = GalleryMachine::shared();
    std::vector<VolumeFacts> facts;
    for (const auto& description : MountedVolumes::list(machine.mounts())) {
        // A mount whose capacity can't be had stays in the list with zero for both figures.
        VolumeFacts fact{description, 0, 0};
        if (auto capacity = machine.capacity(description.mountPath)) {
            fact.totalBytes = static_cast<std::int64_t>(capacity->totalBytes);
            fact.freeBytes = static_cast<std::int64_t>(capacity->availableBytes);
        }
        facts.push_back(fact);
    }
    auto volumes = devicesPageVolumes(facts);
    MountedVolume stick;
    stick.id = stick.path = "/media/ada/KINGSTON";
    stick.name = "KINGSTON";
    stick.ejectable = true;
    // 31 GiB, or 33,285,996,544 bytes; the LL matters, as 31 << 30 does not fit a 32-bit int.
    stick.totalBytes = 31LL << 30;
    stick.freeBytes = 700LL << 20;
    stick.blockers = {{4120, 4120, "bash", 1}, {4388, 4388, "vlc", 1}};
    volumes.push_back(stick);
    return volumes;
}

QWidget* devicesPage(DevicesSubTab tab) {
    auto* model = new VantryModel;
    model->setNeedsOnboarding(false);
    auto& state = model->devices();
    state.setBluetoothDevices({
        pairedDevice("MX Master 3", "D4:3A:2C:11:09:7E", true, "Mouse", 64),
        pairedDevice("Keychron K2", "C8:1E:41:70:22:05", true, "Keyboard", 90),
        pairedDevice("WH-1000XM4", "94:DB:56:3A:10:C2", false, "Headphones", std::nullopt),
        pairedDevice("Pixel 8", "", false, "Phone", std::nullopt, true),
        pairedDevice("Pixel 8", "3C:28:6D:9A:51:E0", false, "Phone", std::nullopt, true),
    });
    state.setVolumes(machineVolumes());
    state.setScanned(true);
    model->navigate(DesktopSection::devices);
    auto* view = new DesktopDashboardView(*model);
    model->setParent(view);
    if (auto* page = qobject_cast<DesktopDevicesView*>(view->page())) {
        KitEnvironment::setOverrides(page, {.reduceMotion = true});
        page->setTab(tab);
        if (tab == DevicesSubTab::bluetooth) {
            // The indices follow the list set above: 0 is the connected mouse, 2 the headphones,
            // which are not connected and have no battery figure.
            page->toggleSelection(state.bluetoothDevices()[0]);
            page->toggleSelection(state.bluetoothDevices()[2]);
        }
    }
    return view;
}

}  // namespace

std::vector<Screen> devicesScreens() {
    return {
        {"devices-bluetooth", [] { return devicesPage(DevicesSubTab::bluetooth); }, kWindowSize},
        {"devices-volumes-machine", [] { return devicesPage(DevicesSubTab::volumes); }, kWindowSize},
    };
}

}  // namespace vantry
