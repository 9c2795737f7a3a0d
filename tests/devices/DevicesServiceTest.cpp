#include "devices/services/DevicesService.h"

#include "devices/services/DevicesState.h"
#include "platform/MountTable.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

#include "devices/services/BlueZBluetooth.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <set>

#include <atomic>
#include <mutex>
#include <semaphore>

namespace vantry {
namespace devicesServiceTest {
namespace {

// The machine as a script; calls arrive on worker threads.
class FakeProbes final : public DeviceProbing {
public:
    // Guards the scripted answers and the call records while a worker reads or writes them. The
    // test bodies touch the same members without it, so they should do so when no probe call is
    // using them.
    std::mutex lock;
    std::vector<DeviceScan> scans;  // answered in turn; the last one repeats
    std::atomic<int> scanCount{0};
    // Each release lets one scan through. The semaphore belongs to the test and must outlive any
    // scan that may wait on it.
    std::binary_semaphore* gate = nullptr;  // a scan waits here when set
    bool controlAvailable = true;
    std::map<std::string, std::string> unpairErrors;
    std::vector<std::string> unpaired;
    bool settingsOpen = true;
    std::atomic<int> settingsOpened{0};
    std::map<std::string, std::string> ejectRefusals;
    std::vector<std::string> ejected;
    std::map<std::string, std::vector<VolumeBlocker>> holders;
    // An empty list means the listing worked and found nothing; nullopt stands for a listing that
    // failed.
    std::optional<std::vector<VolumeDescription>> listing = std::vector<VolumeDescription>{};

    DeviceScan scan() override {
        // Waits before taking the lock, so a held scan doesn't block the other probe calls. The
        // count below therefore covers scans that got past the gate, not those still waiting.
        if (gate) gate->acquire();
        std::lock_guard guard(lock);
        const int index = scanCount++;
        // With three scripted scans the fourth call has index 3, which min() brings down to 2, the
        // last entry. An empty script gives a default scan, and is tested first because size() - 1
        // would wrap around.
        return scans.empty() ? DeviceScan{} : scans[std::min<std::size_t>(index, scans.size() - 1)];
    }
    std::vector<VolumeBlocker> volumeBlockers(const std::string& path) override {
        std::lock_guard guard(lock);
        // operator[] inserts an empty entry for an unknown path, so a path without a script has no
        // blockers. It also means this lookup writes to the map and needs the lock.
        return holders[path];
    }
    bool bluetoothControlAvailable() override { return controlAvailable; }
    std::expected<void, std::string> unpair(const std::string& address) override {
        std::lock_guard guard(lock);
        // Recorded before the error lookup, so the list holds attempts, including those that then
        // fail.
        unpaired.push_back(address);
        if (auto error = unpairErrors.find(address); error != unpairErrors.end()) return std::unexpected(error->second);
        return {};
    }
    std::binary_semaphore* ejectGate = nullptr;
    std::atomic<int> ejectAttempts{0};
    std::optional<std::string> eject(const std::string& path, const EjectStepStarted&) override {
        // Counted ahead of the gate, so a second eject that reached the probe would show up even
        // while it was held there.
        ++ejectAttempts;
        if (ejectGate) ejectGate->acquire();
        std::lock_guard guard(lock);
        if (auto refusal = ejectRefusals.find(path); refusal != ejectRefusals.end()) return refusal->second;
        // Reached after the refusal check has passed, so this list holds successful ejects, unlike
        // ejectAttempts.
        ejected.push_back(path);
        return std::nullopt;
    }
    std::optional<std::vector<VolumeDescription>> listVolumes() override { return listing; }
    bool openBluetoothSettings() override {
        ++settingsOpened;
        return settingsOpen;
    }
};

BluetoothDevice device(std::string name, std::string address) {
    BluetoothDevice d;
    // The id is the address, or the name when there is no address. It has to be set first, because
    // the lines below move both strings away.
    d.id = address.empty() ? name : address;
    d.name = std::move(name);
    d.address = std::move(address);
    return d;
}

MountedVolume volume(std::string name, std::string path) {
    MountedVolume v;
    // Copied before the next line moves path; in the other order the id would be taken from a
    // moved-from string.
    v.id = path;
    v.path = std::move(path);
    v.name = std::move(name);
    v.ejectable = true;
    return v;
}

// Gives each test a fresh state, script and service. The service gets a pointer to state and
// callbacks into this fixture, so what it reports can be read straight from the members.
class DevicesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        probes = std::make_shared<FakeProbes>();
        DevicesServiceParts parts;
        parts.state = &state;
        parts.probes = probes;
        // Looks the pid up at the time of the call, so a test may change endable after SetUp and
        // the service follows.
        parts.mayEnd = [this](const ProcessToken& token) { return endable.contains(token.pid); };
        parts.showToast = [this](std::string text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({std::move(text), style, std::move(icon)});
        };
        service = std::make_unique<DevicesService>(std::move(parts));
    }

    bool settled() {
        // Passes at once when no scan is running, so it is meaningful after a call that has
        // already set the scanning flag, as scan() does before it returns. The wait runs the event
        // loop and gives up after five seconds.
        return QTest::qWaitFor([&] { return !state.scanning(); }, 5000);
    }
    bool toastCount(std::size_t count) {
        // Counts every toast since the list was last cleared, so a test that doesn't clear it
        // passes a running total: 1, then 2, then 3. Extra toasts also satisfy it.
        return QTest::qWaitFor([&] { return toasts.size() >= count; }, 5000);
    }

    DevicesState state;
    std::shared_ptr<FakeProbes> probes;
    std::vector<test::RecordedToast> toasts;
    // Declared after state and toasts and so destroyed before them, which keeps its pointer and
    // its toast callback valid for as long as it lives.
    std::unique_ptr<DevicesService> service;
    std::set<std::int32_t> endable{5, 7};  // the pids the rule of whose process lets go
};

TEST_F(DevicesServiceTest, RequestsDuringAScanRunExactlyOneMore) {
    // Starts closed, so the first scan is held in the worker while the three further requests
    // arrive and fold into one queued rescan.
    std::binary_semaphore gate(0);
    probes->gate = &gate;
    service->scan();
    EXPECT_TRUE(state.scanning());
    service->scan();
    service->scan();
    service->scan();
    EXPECT_TRUE(service->rescanQueued());
    gate.release();
    // The first scan must have taken its permit before the second release: a binary semaphore
    // holds at most one, and releasing it beyond that is undefined.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes->scanCount == 1; }, 5000));
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes->scanCount == 2 && !state.scanning(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(probes->scanCount, 2);
    EXPECT_TRUE(state.scanned());
    EXPECT_FALSE(service->rescanQueued());
}

// A scan that finds what the last one found tells nobody: the status menu
// and the pages that follow the devices are rebuilt for a change only.
TEST_F(DevicesServiceTest, AScanThatFindsTheSameDevicesTellsNobody) {
    const DeviceScan first{std::vector{device("Keys", "aa:bb")}, true, {volume("Stick", "/media/stick")}, false};
    // Each script entry is copied from the one before with a single difference, so a signal can be
    // traced to one list: first the volumes, then the devices.
    DeviceScan otherVolume = first;
    otherVolume.volumes.push_back(volume("Card", "/media/card"));
    DeviceScan otherDevice = otherVolume;
    otherDevice.bluetooth->front().name = "Keyboard";
    probes->scans = {first, first, otherVolume, otherVolume, otherDevice};
    QSignalSpy news(&state, &DevicesState::devicesChanged);
    // Running totals, not counts per scan. The repeats add 0, the extra volume adds 1 (2 to 3) and
    // the renamed device adds 1 (3 to 4).
    const int expected[] = {2, 2, 3, 3, 4};  // the first scan sets both lists
    for (int round = 0; round < 5; ++round) {
        service->scan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return probes->scanCount == round + 1; }, 5000));
        ASSERT_TRUE(settled());
        EXPECT_EQ(news.count(), expected[round]) << "after scan " << round + 1;
    }
    EXPECT_EQ(state.volumes().size(), 2u);
    EXPECT_EQ(state.bluetoothDevices().front().name, "Keyboard");
}

TEST_F(DevicesServiceTest, ABluetoothTimeOutKeepsTheLastListButUpdatesVolumes) {
    DeviceScan good;
    good.bluetooth = std::vector<BluetoothDevice>{device("Mouse", "aa:bb")};
    good.volumes = {volume("Stick", "/media/a/Stick")};
    // Its bluetooth member stays unset, which means no answer in time. That differs from an empty
    // list, which is an answer that no devices exist and would replace the known ones.
    DeviceScan late;
    late.volumes = {volume("Disk", "/media/a/Disk")};
    late.batteryAccessWouldHelp = true;

    // A first scan that runs out of time leaves the list empty, and scanned.
    probes->scans = {late, good, late};
    service->scan();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.bluetoothDevices().empty());
    EXPECT_TRUE(state.scanned());
    service->scan();
    ASSERT_TRUE(settled());
    ASSERT_EQ(state.bluetoothDevices().size(), 1u);
    service->scan();
    ASSERT_TRUE(settled());
    // The Mouse from the second scan survives the third, while the same late scan replaces Stick
    // with Disk below: the two lists are updated independently.
    EXPECT_EQ(state.bluetoothDevices().size(), 1u);
    ASSERT_EQ(state.volumes().size(), 1u);
    EXPECT_EQ(state.volumes()[0].name, "Disk");
    EXPECT_TRUE(state.batteryAccessWouldHelp());
}

TEST_F(DevicesServiceTest, AScanWithoutBluetoothSaysItIsNotRunningUntilOneFindsIt) {
    DeviceScan absent;
    // An engaged but empty list, so Bluetooth did answer; the flag on the next line carries the
    // news that it isn't running. The second scan relies on that flag being true by default.
    absent.bluetooth = std::vector<BluetoothDevice>{};
    absent.bluetoothRunning = false;
    DeviceScan running;
    running.bluetooth = std::vector<BluetoothDevice>{};
    probes->scans = {absent, running};
    service->scan();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(state.bluetoothRunning());
    service->scan();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.bluetoothRunning());
}

TEST_F(DevicesServiceTest, ForgettingOneDevice) {
    // One row per outcome. An empty error lets the unpair succeed, settings says whether launching
    // Bluetooth Settings works, and unpairs says whether the probe is asked to unpair at all, even
    // if that then fails.
    struct Case {
        bool available;
        std::string address;
        std::string error;
        bool settings;
        test::RecordedToast want;
        bool unpairs;
    };
    const std::string icon = "dot.radiowaves.left.and.right";
    // Longer than the toast accepts: of the 200 characters the expected text keeps the first 120.
    // The row before it shows that surrounding blanks and line breaks are trimmed.
    const std::string longError(200, 'x');
    const std::vector<Case> cases{
        {true, "aa:bb", "", true, {"Forgot Mouse", ToastStyle::success, icon}, true},
        {true, "aa:bb", "  \nDoes Not Exist\n", true, {"Couldn't forget Mouse: Does Not Exist", ToastStyle::error, {}}, true},
        {true, "aa:bb", longError, true, {"Couldn't forget Mouse: " + longError.substr(0, 120), ToastStyle::error, {}}, true},
        {false, "aa:bb", "", true, {"Bluetooth isn't running — opened Bluetooth Settings", ToastStyle::info, icon}, false},
        {true, "", "", true, {"No address for Mouse — opened Bluetooth Settings", ToastStyle::info, icon}, false},
        // Only a launch is reported as opening Settings.
        {false, "aa:bb", "", false, {"Bluetooth isn't running", ToastStyle::info, icon}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want.text);
        toasts.clear();
        probes->unpaired.clear();
        probes->controlAvailable = c.available;
        probes->settingsOpen = c.settings;
        probes->unpairErrors.clear();
        if (!c.error.empty()) probes->unpairErrors["aa:bb"] = c.error;
        // The fixture lives through all rows and the scan count keeps growing, so each row
        // compares against its own starting value.
        const int scansBefore = probes->scanCount;
        service->forgetDevice(device("Mouse", c.address));
        ASSERT_TRUE(toastCount(1));
        EXPECT_EQ(toasts.front(), c.want);
        EXPECT_EQ(probes->unpaired.size(), c.unpairs ? 1u : 0u);
        // The rescan must already be marked as running when the toast is seen; otherwise settled()
        // would pass at once and the count below could be read too early.
        ASSERT_TRUE(settled());
        // Only a successful unpair rescans.
        EXPECT_EQ(probes->scanCount - scansBefore, c.unpairs && c.error.empty() ? 1 : 0);
    }
}

TEST_F(DevicesServiceTest, ForgettingSeveralDevicesOneAfterAnother) {
    const std::string icon = "dot.radiowaves.left.and.right";
    // The device without an address is left out without counting as a failure: three go in, two
    // addresses are unpaired, and the toast says 2.
    service->forgetDevices({device("A", "aa:01"), device("No address", ""), device("B", "aa:02")});
    ASSERT_TRUE(toastCount(1));
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(toasts.back(), (test::RecordedToast{"Forgot 2 devices", ToastStyle::success, icon}));
    EXPECT_EQ(probes->unpaired, (std::vector<std::string>{"aa:01", "aa:02"}));
    ASSERT_TRUE(settled());

    // Both unpairs fail, yet a rescan still follows. A failed unpair of a single device, by
    // contrast, starts none.
    probes->unpairErrors = {{"aa:01", "x"}, {"aa:02", "y"}};
    service->forgetDevices({device("A", "aa:01"), device("B", "aa:02")});
    ASSERT_TRUE(toastCount(2));
    EXPECT_EQ(toasts.back(), (test::RecordedToast{"Forgot 0 · 2 failed", ToastStyle::error, icon}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(probes->scanCount, 2);  // a scan follows both

    probes->unpairErrors.clear();
    service->forgetDevices({device("A", "aa:01")});
    ASSERT_TRUE(toastCount(3));
    ASSERT_TRUE(settled());
    // With no address left to unpair, the request ends in Bluetooth Settings instead.
    service->forgetDevices({device("Only name", "")});
    ASSERT_TRUE(toastCount(4));
    EXPECT_EQ(toasts.back(), (test::RecordedToast{"These devices expose no address — opened Bluetooth Settings",
                                                  ToastStyle::info, icon}));
}

TEST_F(DevicesServiceTest, ARefusedEjectRecordsWhoHoldsTheVolume) {
    DeviceScan scan;
    scan.volumes = {volume("Stick", "/media/a/Stick"), volume("Disk", "/media/a/Disk")};
    probes->scans = {scan};
    service->scan();
    ASSERT_TRUE(settled());

    probes->ejectRefusals["/media/a/Stick"] = "target is busy";
    // Three holders, of which the toast names the first two (bash, less) while the state keeps all
    // three. The refusal text itself doesn't appear in the toast.
    probes->holders["/media/a/Stick"] = {{5, 5, "bash", 77}, {6, 6, "less", 78}, {7, 7, "vim", 79}};
    // A second Eject while the first runs is not another eject.
    std::binary_semaphore gate(0);
    probes->ejectGate = &gate;
    service->ejectVolume(state.volumes()[0]);
    // Holds as soon as ejectVolume returns, before any event is processed. This mark is what the
    // second request runs into.
    EXPECT_TRUE(state.ejecting().contains("/media/a/Stick"));
    service->ejectVolume(state.volumes()[0]);
    gate.release();
    ASSERT_TRUE(toastCount(1));
    // The single permit has been used up, so the later eject of Disk would wait forever if the
    // gate stayed in place.
    probes->ejectGate = nullptr;
    EXPECT_EQ(probes->ejectAttempts, 1);
    EXPECT_EQ(toasts.back(), (test::RecordedToast{"Couldn't eject Stick · in use by bash, less", ToastStyle::error, "eject"}));
    EXPECT_EQ(state.volumes()[0].blockers.size(), 3u);
    EXPECT_EQ(state.volumes()[0].blockers[0].startTime, 77u);
    // Each is offered a quit by the rule of whose process alone.
    std::vector<bool> offered;
    // The script leaves endable unset; the service fills it in through mayEnd. Pids 5, 6 and 7
    // against the set {5, 7} give true, false, true.
    for (const auto& blocker : state.volumes()[0].blockers) offered.push_back(blocker.endable);
    EXPECT_EQ(offered, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(state.ejecting().contains("/media/a/Stick"));
    EXPECT_EQ(probes->scanCount, 1);  // no rescan after a refusal

    // With a completion the sentence goes there and no toast is shown; a success still rescans.
    std::optional<std::optional<std::string>> answer;
    service->ejectVolume(state.volumes()[1], [&](std::optional<std::string> failure) { answer = failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_EQ(toasts.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes->scanCount == 2; }, 5000));
}

TEST_F(DevicesServiceTest, EjectingEveryExternalDrive) {
    VolumeDescription stick;
    stick.mountPath = "/media/a/Stick";
    stick.label = "STICK";
    stick.isInternal = false;
    VolumeDescription root;
    // Keeps its default flags and must stay mounted: the list of ejected paths below holds the
    // stick alone. The toast uses the label STICK, not the folder name Stick.
    root.mountPath = "/";
    probes->listing = std::vector<VolumeDescription>{root, stick};
    service->ejectAllExternal();
    ASSERT_TRUE(toastCount(1));
    EXPECT_EQ(toasts.back(), (test::RecordedToast{"Ejected STICK", ToastStyle::success, "eject.fill"}));
    EXPECT_EQ(probes->ejected, std::vector<std::string>{"/media/a/Stick"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes->scanCount == 1; }, 5000));

    // A failed listing, as opposed to an empty one. The completion receives it as listingFailed,
    // and the toast count stays at 1.
    probes->listing = std::nullopt;
    std::optional<EjectSweep> swept;
    service->ejectAllExternal([&](const EjectSweep& sweep) { swept = sweep; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return swept.has_value(); }, 5000));
    EXPECT_TRUE(swept->listingFailed);
    EXPECT_EQ(toasts.size(), 1u);
    // Leaves time for an unwanted rescan to run before the count is read.
    QTest::qWait(50);
    EXPECT_EQ(probes->scanCount, 1);  // nothing ejected or refused: no rescan
}

TEST_F(DevicesServiceTest, AGoneServiceDropsItsResult) {
    std::binary_semaphore gate(0);
    probes->gate = &gate;
    service->scan();
    // The service going waits for a scan already under way, which waits at
    // the gate: it opens from elsewhere, whichever way the race went.
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.release();
    });
    // Blocks this thread until the held scan is done, so a release written after it here would
    // never be reached.
    service.reset();
    opener.join();
    // Runs the event loop so that a result still queued for this thread would be delivered. The
    // fixture's state outlives the service, and its scanning flag stays set because publishing a
    // result is what clears it.
    QTest::qWait(100);
    EXPECT_TRUE(state.scanning());  // nobody published
    EXPECT_FALSE(state.scanned());
}

// A mount table of the watcher's own, one root mount, so a mount made
// elsewhere on this machine meanwhile is not a change here.
struct OwnMountTable {
    test::TempFolder disks;
    OwnMountTable() {
        // The file is in place before the next line switches the root, so the table isn't read
        // from an empty folder.
        disks.write("proc/self/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
        MountTable::setDisksRoot(disks.path());
    }
    // The destructor body runs before the disks member is destroyed, so the root is switched back
    // while the folder object still exists. The setting is shared by the whole process and would
    // otherwise leak into later tests.
    ~OwnMountTable() { MountTable::setDisksRoot("/"); }
};

TEST(DeviceChangeWatcherTest, DeviceEventsSettleIntoOneChange) {
    test::ensureApp();
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes that separate the fields. Built from a plain
    // literal, the string would end at the first one and hold just "add@/devices/x".
    const std::string hid = "add@/devices/x\0ACTION=add\0SUBSYSTEM=hidraw\0DEVNAME=hidraw4"s;
    const std::string battery = "remove@/x\0ACTION=remove\0SUBSYSTEM=power_supply"s;
    const std::string other = "change@/x\0ACTION=change\0SUBSYSTEM=hidraw"s;
    const std::string disk = "add@/x\0ACTION=add\0SUBSYSTEM=block"s;
    EXPECT_TRUE(DeviceChangeWatcher::isDeviceArrivalOrRemoval(hid));
    EXPECT_TRUE(DeviceChangeWatcher::isDeviceArrivalOrRemoval(battery));
    // Action and subsystem must both fit: this one has the right subsystem but a change action,
    // the next an add action but the block subsystem. The last is cut off in the middle of its
    // action.
    EXPECT_FALSE(DeviceChangeWatcher::isDeviceArrivalOrRemoval(other));
    EXPECT_FALSE(DeviceChangeWatcher::isDeviceArrivalOrRemoval(disk));
    EXPECT_FALSE(DeviceChangeWatcher::isDeviceArrivalOrRemoval("ACTION=ad"));

    // Declared before the watcher, so it is destroyed after it and the watcher sees the same root
    // throughout its life.
    OwnMountTable mounts;
    // No bus: no BlueZ of this machine's is followed.
    DeviceChangeWatcher watcher(QDBusConnection(QStringLiteral("none")));
    int changes = 0;
    watcher.start([&] { ++changes; });
    // A burst restarts the delay each time and is told once.
    for (int i = 0; i < 5; ++i) watcher.noteDeviceEvent();
    // The delay can't run out here, since no event loop has turned since the burst.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(watcher.settling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 3000));
    EXPECT_FALSE(watcher.settling());
    // Has to be longer than the settling delay, or a second report of the same burst would go
    // unnoticed. The wait after stop() depends on the same margin.
    QTest::qWait(700);
    EXPECT_EQ(changes, 1);

    // Stopped while settling: nothing is told.
    watcher.noteDeviceEvent();
    watcher.stop();
    QTest::qWait(700);
    EXPECT_EQ(changes, 1);
}

// Bluetooth started after the app: BlueZ taking its name on the system bus
// is a change, told once it settled; BlueZ stopping is another.
TEST(DeviceChangeWatcherTest, BlueZComingAndGoingIsAChange) {
    test::ensureApp();
    test::PrivateBus bus;
    // The connections below need a bus address, so without one the test is skipped rather than
    // failed.
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    OwnMountTable mounts;
    QDBusConnection watched = QDBusConnection::connectToBus(bus.address(), "device-watch");
    int changes = 0;
    {
        // Lives in an inner block so that it is gone before its named connection is dropped at the
        // end.
        DeviceChangeWatcher watcher(watched);
        watcher.start([&] { ++changes; });
        QTest::qWait(100);
        EXPECT_EQ(changes, 0);
        // A second named connection to the same bus, so the watcher sees the name taken by another
        // peer, as with a real daemon.
        QDBusConnection bluez = QDBusConnection::connectToBus(bus.address(), "fake-bluez");
        ASSERT_TRUE(bluez.registerService(QStringLiteral("org.bluez")));
        // Waiting for the first report before giving the name up matters: both events within one
        // settling delay would merge into a single change, and the count would stop at 1.
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 3000)) << "BlueZ came";
        bluez.unregisterService(QStringLiteral("org.bluez"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 2; }, 3000)) << "BlueZ went";
        QDBusConnection::disconnectFromBus("fake-bluez");
    }
    QDBusConnection::disconnectFromBus("device-watch");
}

// A device paired, removed, connected or with a new battery level after
// launch: BlueZ's own notices are changes, each told once it settled; the
// signal strength a scan moves is not.
TEST(DeviceChangeWatcherTest, BlueZDeviceNoticesAreChangesButSignalStrengthIsNot) {
    test::ensureApp();
    test::PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    test::TempFolder disks;
    disks.write("proc/self/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    MountTable::setDisksRoot(disks.path());
    // A failed ASSERT returns from the test at once, so the root is restored by a destructor.
    // Being declared after disks, it runs before the folder object is destroyed.
    struct Restore {
        ~Restore() { MountTable::setDisksRoot("/"); }
    } restore;
    QDBusConnection watched = QDBusConnection::connectToBus(bus.address(), "device-notices");
    QDBusConnection bluez = QDBusConnection::connectToBus(bus.address(), "fake-bluez-notices");
    // The name is taken before the watcher starts, so its arrival isn't counted among the changes
    // below.
    ASSERT_TRUE(bluez.registerService(QStringLiteral("org.bluez")));
    const QString device = QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF");
    auto changed = [&](const QString& interface, const QVariantMap& properties) {
        QDBusMessage signal = QDBusMessage::createSignal(device, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        // The signal carries three arguments: the interface, the changed values and the names of
        // invalidated properties, here none. The object path is the device's even for the adapter
        // notice; the interface argument is what tells them apart.
        signal << interface << properties << QStringList();
        return bluez.send(signal);
    };
    int changes = 0;
    {
        DeviceChangeWatcher watcher(watched);
        watcher.start([&] { ++changes; });
        QTest::qWait(200);
        // All notices go through one watcher in order, and shown says whether exactly one change
        // must follow.
        struct Notice {
            const char* what;
            std::function<bool()> send;
            bool shown;
        };
        const std::vector<Notice> notices{
            {"the signal strength moved",
             [&] { return changed(QStringLiteral("org.bluez.Device1"), {{QStringLiteral("RSSI"), -60}}); }, false},
            {"the battery level", [&] {
                 // The uchar makes the value travel as a D-Bus byte, the type of a battery
                 // percentage in BlueZ; a plain int would arrive as a 32-bit integer.
                 return changed(QStringLiteral("org.bluez.Battery1"), {{QStringLiteral("Percentage"), uchar(40)}});
             }, true},
            {"connected", [&] {
                 return changed(QStringLiteral("org.bluez.Device1"), {{QStringLiteral("Connected"), true}});
             }, true},
            {"an adapter's discovery",
             [&] { return changed(QStringLiteral("org.bluez.Adapter1"), {{QStringLiteral("Discovering"), true}}); },
             false},
            {"a device paired", [&] {
                 QDBusMessage added = QDBusMessage::createSignal(
                     QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                     QStringLiteral("InterfacesAdded"));
                 // Qt can marshal a custom type into a message once it is registered, so this
                 // comes before the interface map is sent.
                 registerBlueZTypes();
                 // The signal itself comes from the object manager at "/"; the new device is named
                 // in this argument, typed as an object path rather than a string.
                 added << QVariant::fromValue(QDBusObjectPath(device))
                       << QVariant::fromValue(BlueZInterfaces{{QStringLiteral("org.bluez.Device1"), {}}});
                 return bluez.send(added);
             }, true},
        };
        for (const Notice& notice : notices) {
            SCOPED_TRACE(notice.what);
            const int before = changes;
            ASSERT_TRUE(notice.send());
            if (notice.shown) {
                // The report arrives after the delay has run out, so the next notice starts with
                // nothing left to settle.
                EXPECT_TRUE(QTest::qWaitFor([&] { return changes == before + 1; }, 3000));
            } else {
                // Waits the full time, because absence can't be polled for. A late report would
                // otherwise be charged to the next notice.
                QTest::qWait(900);
                EXPECT_EQ(changes, before);
            }
        }
    }
    bluez.unregisterService(QStringLiteral("org.bluez"));
    QDBusConnection::disconnectFromBus("fake-bluez-notices");
    QDBusConnection::disconnectFromBus("device-notices");
}

}  // namespace
}  // namespace devicesServiceTest
}  // namespace vantry
