#include "DeviceFixtures.h"

#include "devices/DeviceProbes.h"

#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace deviceProbesTest {
namespace {

using test::deviceNames;

TEST(DeviceProbesTest, TheReportListsConnectedDevicesFirstEachGroupByName) {
    const auto devices = parseBluetoothReport(R"({"SPBluetoothDataType": [{
        "device_connected": [{"Zed Keyboard": {"device_address": "AA:BB:CC:00:11:22", "device_minorType": "Keyboard",
                                                "device_batteryLevelMain": "80%"}},
                             {"alpha mouse": {"device_minorClassOfDevice_string": "Mouse"}}],
        "device_not_connected": [{"Buds": {"device_batteryLevelLeft": "40%", "device_batteryLevelRight": 65},
                                  "Case only": {"device_batteryLevelCase": "0%"},
                                  "Too full": {"device_batteryLevel": "101%", "device_batteryLevelCombined": 30}},
                                 "not an object",
                                 {"Odd": 7},
                                 {"Zed Keyboard": {}}]
    }]})");
    EXPECT_EQ(deviceNames(devices), (std::vector<std::string>{"alpha mouse", "Zed Keyboard", "Buds", "Case only", "Odd",
                                                         "Too full", "Zed Keyboard"}));
    const auto& keyboard = devices[1];
    EXPECT_EQ(keyboard.id, "AA:BB:CC:00:11:22");
    EXPECT_EQ(keyboard.kind, "Keyboard");
    EXPECT_EQ(keyboard.battery, 80);
    EXPECT_TRUE(keyboard.connected);
    EXPECT_TRUE(keyboard.duplicate);
    EXPECT_TRUE(devices.back().duplicate);
    EXPECT_FALSE(devices[0].duplicate);
    // Without an address the name is the identity.
    EXPECT_EQ(devices[0].id, "alpha mouse");
    EXPECT_EQ(devices[0].kind, "Mouse");
    EXPECT_EQ(devices[2].battery, 40);            // the lower bud
    EXPECT_EQ(devices[3].battery, 0);             // a zero level is a level
    EXPECT_EQ(devices[5].battery, 30);            // 101 % is no level; the next key is read
    EXPECT_EQ(devices[4].battery, std::nullopt);  // properties that are not an object
}

TEST(DeviceProbesTest, ReportsThatAreNotTheReportGiveNoDevices) {
    for (const char* text : {"", "not json", "[]", "{}", R"({"SPBluetoothDataType": {}})",
                             R"({"SPBluetoothDataType": [{"device_connected": {}}]})"}) {
        EXPECT_TRUE(parseBluetoothReport(text).empty()) << text;
    }
}

TEST(DeviceProbesTest, PercentTexts) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases{
        {"57%", 57}, {"0%", 0}, {"100", 100}, {"+5%", 5}, {"-0", 0}, {"-5%", std::nullopt}, {"101%", std::nullopt},
        {"", std::nullopt}, {"%", std::nullopt}, {"5 %", std::nullopt}, {"about 50%", std::nullopt}, {"5%%", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(percentFromText(text), want) << text;
}

TEST(DeviceProbesTest, NormalisedNamesAndAddresses) {
    EXPECT_EQ(normalizedDeviceName("Magic  Keyboard\t"), "magickeyboard");
    EXPECT_EQ(normalizedDeviceName("MX\u00a0Master 3"), "mxmaster3");
    EXPECT_EQ(normalizedDeviceAddress("AA-BB-CC:00:11:22"), "aabbcc001122");
    EXPECT_EQ(normalizedDeviceAddress("none"), "e");
    EXPECT_EQ(normalizedDeviceAddress("xyz"), "");
}

TEST(DeviceProbesTest, AccessoryChargesAndDeviceLevelsFillWhatTheReportLacks) {
    std::vector<BluetoothDevice> devices(3);
    devices[0].name = "MX Master 3";
    devices[0].address = "AA:BB:CC:00:11:22";
    devices[0].connected = true;
    devices[0].battery = 90;
    devices[1].name = "K380";
    devices[1].address = "aa:bb:cc:00:11:33";
    devices[1].connected = true;
    devices[2].name = "Away";
    devices[2].address = "aa:bb:cc:00:11:44";

    AccessoryPowerSources::Charge master{"mx  master 3", "Mouse", 55, true, 10, std::nullopt};
    AccessoryPowerSources::Charge twin{"MX Master 3", "Keyboard", 12, false, std::nullopt, std::nullopt};
    mergeAccessoryCharges(devices, {master, twin});
    EXPECT_EQ(devices[0].battery, 90);  // its own report level stays
    EXPECT_EQ(devices[0].kind, "Mouse");
    EXPECT_TRUE(devices[0].charging);
    EXPECT_EQ(devices[0].lowWarnLevel, 10);

    // Only connected devices without a level are asked, by normalised address.
    EXPECT_EQ(wantedBatteryAddresses(devices), std::vector<std::string>{"aabbcc001133"});
    applyDeviceLevels(devices, {{"aabbcc001133", 64}, {"aabbcc001144", 20}, {"aabbcc001122", 1}});
    EXPECT_EQ(devices[0].battery, 90);
    EXPECT_EQ(devices[1].battery, 64);
    EXPECT_EQ(devices[2].battery, 20);
}

TEST(DeviceProbesTest, TheSystemsOwnDisksAreNeverEjectCandidates) {
    auto describe = [](std::string path, bool internal, bool local, bool onSystemDisk, bool home) {
        VolumeDescription d;
        d.mountPath = std::move(path);
        d.isInternal = internal;
        d.isLocal = local;
        d.onSystemDisk = onSystemDisk;
        d.holdsHome = home;
        return d;
    };
    std::vector<VolumeFacts> facts{
        {describe("/media/ada/Stick", false, true, false, false), 8LL << 30, 1LL << 29},
        {describe("/", true, true, true, false), 0, 0},
        {describe("/media/ada/Home disk", false, true, true, false), 0, 0},
        {describe("/mnt/share", false, false, false, false), 0, 0},
        {describe("/data", true, true, false, false), 0, 0},
    };
    facts[0].description.label = "STICK";
    const auto volumes = devicesPageVolumes(facts);
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& volume : volumes) seen.emplace_back(volume.name, volume.ejectable);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"/", false}, {"data", false}, {"Home disk", false}, {"share", false}, {"STICK", true}}));
    EXPECT_EQ(volumes.back().totalBytes, 8LL << 30);
    EXPECT_EQ(volumes.back().path, "/media/ada/Stick");

    int asked = 0;
    std::vector<VolumeDescription> listing;
    for (const auto& fact : facts) listing.push_back(fact.description);
    const auto sweep = sweepExternalVolumes(
        listing,
        [&](const VolumeDescription&) {
            ++asked;
            return std::optional<std::string>();
        },
        {});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(sweep.ejected, std::vector<std::string>{"STICK"});
}

TEST(DeviceProbesTest, SweepRefusalsNameTheirHoldersAndGoOn) {
    std::vector<VolumeDescription> listing(3);
    for (std::size_t i = 0; i < listing.size(); ++i) {
        listing[i].mountPath = "/media/ada/Disk" + std::to_string(i);
        listing[i].isInternal = false;
    }
    const auto sweep = sweepExternalVolumes(
        listing,
        [](const VolumeDescription& d) -> std::optional<std::string> {
            if (d.mountPath.ends_with("1")) return std::nullopt;
            return "target is busy";
        },
        [](const std::string& path) {
            if (path.ends_with("0")) return std::vector<VolumeBlocker>{{7, 7, "bash", 1}};
            return std::vector<VolumeBlocker>{};
        });
    EXPECT_EQ(sweep.ejected, std::vector<std::string>{"Disk1"});
    ASSERT_EQ(sweep.refused.size(), 2u);
    EXPECT_EQ(sweep.refused[0].blockers.size(), 1u);
    EXPECT_EQ(sweep.refused[1].reason, "target is busy");
    EXPECT_TRUE(sweepExternalVolumes(std::nullopt, {}, {}).listingFailed);
}

TEST(DeviceProbesTest, SweepToasts) {
    using enum ToastStyle;
    const VolumeBlocker shell{1, 1, "bash", 1}, editor{2, 2, "code", 1}, tail{3, 3, "zsh", 1};
    struct Case {
        EjectSweep sweep;
        EjectToast want;
    };
    const std::vector<Case> cases{
        {{{}, {}, {}, true}, {"Couldn't read this computer's list of drives · nothing was ejected", error, "eject"}},
        {{{"A"}, {{"Stick", {shell, editor, tail}, "busy"}}, {}, false},
         {"Couldn't eject Stick · in use by bash, code", error, "eject"}},
        {{{}, {{"Stick", {}, "Device or resource busy"}}, {}, false},
         {"Couldn't eject Stick · Device or resource busy", error, "eject"}},
        {{{}, {{"One", {shell}, "busy"}, {"Two", {}, "x"}, {"Three", {}, "y"}}, {}, false},
         {"Couldn't eject 3 drives · One is in use by bash", error, "eject"}},
        {{{}, {{"One", {}, "busy"}, {"Two", {}, "x"}}, {}, false}, {"Couldn't eject 2 drives · One says busy", error, "eject"}},
        {{{"Stick"}, {}, {"X"}, false}, {"Ejected Stick", success, "eject.fill"}},
        {{{"A", "B"}, {}, {}, false}, {"Ejected 2 drives", success, "eject.fill"}},
        {{{}, {}, {"X"}, false}, {"Couldn't tell whether X is a drive you can eject", error, "eject"}},
        {{{}, {}, {"X", "Y"}, false}, {"Couldn't tell what 2 of this computer's drives are", error, "eject"}},
        {{}, {"No external drives to eject", info, "eject"}},
    };
    for (const auto& c : cases) EXPECT_EQ(EjectToast::forSweep(c.sweep), c.want) << c.want.text;
    EXPECT_EQ(blockerSummary({}), std::nullopt);
}

TEST(DeviceProbesTest, AProcessWorkingInsideAVolumeHoldsIt) {
    test::TempFolder volume;
    volume.mkdir("inside");
    test::SleepingChild child("/bin/sleep", "60", volume / "inside");
    const auto blockers = processesHolding(volume.path());
    const auto found = std::find_if(blockers.begin(), blockers.end(),
                                    [&](const VolumeBlocker& b) { return b.pid == child.pid(); });
    ASSERT_NE(found, blockers.end());
    EXPECT_EQ(found->command, "sleep");
    EXPECT_EQ(found->id, found->pid);
    EXPECT_EQ(std::optional<std::uint64_t>(found->startTime), readProcessStartTime(child.pid()));

    // A sibling folder whose name merely begins the same is not inside.
    test::TempFolder other;
    EXPECT_TRUE(std::none_of(processesHolding(other.path()).begin(), processesHolding(other.path()).end(),
                             [&](const VolumeBlocker& b) { return b.pid == child.pid(); }));
    const auto prefix = processesHolding(volume.path().substr(0, volume.path().size() - 1));
    EXPECT_TRUE(std::none_of(prefix.begin(), prefix.end(), [&](const VolumeBlocker& b) { return b.pid == child.pid(); }));
}

TEST(DeviceProbesTest, PowerSourceSymbols) {
    EXPECT_EQ(PowerSource::machine().symbol(), "laptopcomputer");
    EXPECT_EQ(PowerSource::ofPeripheral(BluetoothDeviceClass::laptop).symbol(), "laptopcomputer");
    EXPECT_EQ(PowerSource::ofPeripheral(classifyDevice("Magic Mouse")).symbol(), "magicmouse");
    EXPECT_NE(PowerSource::machine(), PowerSource::ofPeripheral(BluetoothDeviceClass::laptop));
    EXPECT_EQ(PowerSource::ofPeripheral(BluetoothDeviceClass::mouse), PowerSource::ofPeripheral(BluetoothDeviceClass::mouse));
}

}  // namespace
}  // namespace deviceProbesTest
}  // namespace vantry
