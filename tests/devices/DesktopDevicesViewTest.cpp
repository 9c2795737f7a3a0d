#include "DeviceFixtures.h"

#include "devices/views/DesktopDevicesView.h"

#include "devices/services/DevicesServicing.h"
#include "devices/services/DevicesState.h"
#include "model/services/AppServices.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace desktopDevicesViewTest {
namespace {

class RecordingDevices final : public DevicesServicing {
public:
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> forgotten;
    void start() override { calls.push_back("start"); }
    void stop() override {}
    void scan() override { calls.push_back("scan"); }
    void forgetDevice(const BluetoothDevice& device) override {
        calls.push_back("forget");
        forgotten.push_back({device.id});
    }
    void forgetDevices(const std::vector<BluetoothDevice>& devices) override {
        calls.push_back("forgetAll");
        std::vector<std::string> ids;
        for (const auto& device : devices) ids.push_back(device.id);
        forgotten.push_back(ids);
    }
    void ejectVolume(const MountedVolume& volume, std::function<void(std::optional<std::string>)>) override {
        calls.push_back("eject " + volume.path);
    }
    void ejectAllExternal(std::function<void(const EjectSweep&)>) override { calls.push_back("ejectAll"); }
};

BluetoothDevice device(std::string name, std::string address, bool connected, std::string kind = {},
                       std::optional<int> battery = {}) {
    BluetoothDevice d;
    d.id = address.empty() ? name : address;
    d.name = std::move(name);
    d.address = std::move(address);
    d.connected = connected;
    d.kind = std::move(kind);
    d.battery = battery;
    return d;
}

using test::deviceNames;

QStringList texts(const QWidget& root) {
    QStringList out;
    for (auto* text : root.findChildren<KitText*>()) {
        if (text->isVisibleTo(&root)) out << text->text();
    }
    return out;
}

class DesktopDevicesViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        services.devices = &devices;
        services.processes = &processes;
    }
    std::unique_ptr<DesktopDevicesView> page() {
        auto view = std::make_unique<DesktopDevicesView>(state, "/home/ada");
        KitEnvironment::setOverrides(view.get(), {.services = &services});
        view->resize(900, 640);
        return view;
    }
    // The confirmation the page shows now (a cancelled one may wait for deletion).
    ConfirmationDialog* dialog(DesktopDevicesView& view) { return view.confirmation(); }

    DevicesState state;
    RecordingDevices devices;
    test::RecordingProcesses processes;
    AppServices services;
};

TEST(DevicesPageListsTest, SearchSortAndOrder) {
    const std::vector<BluetoothDevice> devices{
        device("mouse", "AA:01", true, "Mouse"), device("Mouse", "aa:02", true, "Mouse"),
        device("Zed Keyboard", "aa:03", false, "Keyboard"), device("Buds", "", false, ""),
        device("Alpha Pad", "aa:05", true, "Trackpad")};
    EXPECT_EQ(deviceNames(visibleDevices(devices, "  ", BTSort::status, false)),
              (std::vector<std::string>{"Alpha Pad", "mouse", "Mouse", "Buds", "Zed Keyboard"}));
    EXPECT_EQ(deviceNames(visibleDevices(devices, "", BTSort::status, true)),
              (std::vector<std::string>{"Zed Keyboard", "Buds", "Mouse", "mouse", "Alpha Pad"}));
    // Names differing only in case keep the state's order, and swap when reversed.
    EXPECT_EQ(deviceNames(visibleDevices(devices, "mouse", BTSort::name, false)), (std::vector<std::string>{"mouse", "Mouse"}));
    EXPECT_EQ(deviceNames(visibleDevices(devices, "mouse", BTSort::name, true)), (std::vector<std::string>{"Mouse", "mouse"}));
    // An empty kind comes first by type.
    EXPECT_EQ(deviceNames(visibleDevices(devices, "", BTSort::type, false)).front(), "Buds");
    // Addresses match in any case.
    EXPECT_EQ(deviceNames(visibleDevices(devices, "AA:03", BTSort::status, false)), std::vector<std::string>{"Zed Keyboard"});

    EXPECT_EQ(deviceSubtitle(device("A", "aa:01", true, "Mouse")), "Connected · Mouse · aa:01");
    EXPECT_EQ(deviceSubtitle(device("A", "", false, "")), "Not connected");
    EXPECT_EQ(deviceSubtitle(device("A", "", true, "Mouse")), "Connected · Mouse");

    MountedVolume home{.id = "h", .name = "Stick", .path = "/home/ada/mnt/stick", .totalBytes = 8LL << 30,
                       .freeBytes = 512LL << 20};
    EXPECT_EQ(volumeDetails(home, "/home/ada"), "~/mnt/stick · 536.9 MB free of 8.59 GB");
    MountedVolume root{.id = "/", .name = "/", .path = "/"};
    EXPECT_EQ(volumeDetails(root, "/home/ada"), "/");
    EXPECT_EQ(visibleVolumes({home, root}, "STICK").size(), 1u);
}

TEST_F(DesktopDevicesViewTest, NotesWhileScanningEmptyAndMatchingNothing) {
    auto view = page();
    view->show();
    EXPECT_EQ(devices.calls, std::vector<std::string>{"scan"});  // both lists empty on appearing
    state.setScanning(true);
    EXPECT_TRUE(texts(*view).contains("Scanning Bluetooth…"));
    state.setScanning(false);
    EXPECT_TRUE(texts(*view).contains("No paired Bluetooth devices."));
    EXPECT_EQ(PageChrome::of(view.get())->modifier().subtitle, std::optional<std::string>("0 paired"));
    // Without a Bluetooth service the page says so, never an empty list.
    state.setBluetoothRunning(false);
    EXPECT_TRUE(texts(*view).contains("Bluetooth is not running on this computer."));
    EXPECT_FALSE(texts(*view).contains("No paired Bluetooth devices."));
    EXPECT_EQ(PageChrome::of(view.get())->modifier().subtitle, std::optional<std::string>("Bluetooth off"));
    state.setBluetoothRunning(true);

    state.setBluetoothDevices({device("Mouse", "aa:01", true, "Mouse", 80), device("Keys", "aa:02", false)});
    EXPECT_EQ(view->findChildren<QWidget*>("deviceRow").size(), 2);
    EXPECT_TRUE(texts(*view).contains("80%"));
    view->setQuery(" nothing here ");
    EXPECT_TRUE(texts(*view).contains("No devices match \" nothing here \"."));
    EXPECT_EQ(view->findChildren<QWidget*>("deviceRow").size(), 0);
    EXPECT_EQ(PageChrome::of(view.get())->modifier().subtitle, std::optional<std::string>("2 paired"));
}

// A device paired, a battery drained or a disk mounted since the last scan
// shows as the page comes on screen: it reads again at each showing, with
// lists already held too.
TEST_F(DesktopDevicesViewTest, EachShowingReadsTheDevicesAgain) {
    state.setBluetoothDevices({device("Mouse", "aa:01", true, "Mouse", 80)});
    state.setVolumes({MountedVolume{.id = "s", .name = "Stick", .path = "/media/ada/Stick"}});
    auto view = page();
    view->show();
    EXPECT_EQ(devices.calls, std::vector<std::string>{"scan"});
    view->hide();
    EXPECT_EQ(devices.calls.size(), 1u) << "going off screen reads nothing";
    view->show();
    EXPECT_EQ(devices.calls, (std::vector<std::string>{"scan", "scan"}));
}

TEST_F(DesktopDevicesViewTest, SelectingAndForgettingTheSelection) {
    state.setBluetoothDevices({device("Mouse", "aa:01", true), device("Keys", "aa:02", false), device("Pen", "", false)});
    auto view = page();
    view->show();
    auto rows = view->findChildren<QWidget*>("deviceRow");
    ASSERT_EQ(rows.size(), 3);
    QTest::mouseClick(rows[0], Qt::LeftButton);
    rows = view->findChildren<QWidget*>("deviceRow");
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(view->selected(), (std::set<std::string>{"aa:01", "aa:02"}));
    EXPECT_TRUE(view->selectionBar()->isVisible());
    EXPECT_EQ(view->bottomInset(), 84);

    // The bar and inset leave with the Bluetooth tab and come back with it.
    view->setTab(DevicesSubTab::volumes);
    EXPECT_FALSE(view->selectionBar()->isVisible());
    EXPECT_EQ(view->bottomInset(), 24);
    EXPECT_EQ(view->sortButton(), nullptr);
    view->setTab(DevicesSubTab::bluetooth);
    EXPECT_TRUE(view->selectionBar()->isVisible());
    ASSERT_NE(view->sortButton(), nullptr);

    // A device hidden by the search still counts and goes with the others.
    view->setQuery("Keys");
    view->askToForgetSelected();
    ConfirmationDialog* confirm = dialog(*view);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Forget 2 devices?");
    confirm->confirm();
    EXPECT_EQ(devices.calls.back(), "forgetAll");
    EXPECT_EQ(devices.forgotten.back(), (std::vector<std::string>{"aa:01", "aa:02"}));
    EXPECT_TRUE(view->selected().empty());
    EXPECT_FALSE(view->selectionBar()->isVisible());
}

TEST_F(DesktopDevicesViewTest, OneSelectedDeviceReadsTheSingularMessageAndDeselectAllCloses) {
    state.setBluetoothDevices({device("Mouse", "aa:01", true)});
    auto view = page();
    view->show();
    view->toggleSelection(state.bluetoothDevices()[0]);
    view->askToForgetSelected();
    ConfirmationDialog* confirm = dialog(*view);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Forget 1 device?");
    EXPECT_EQ(confirm->messageLabel()->text(),
              "Unpairs Mouse from this computer. You'll need to pair again to reconnect.");
    view->deselectAll();
    QTest::qWait(10);
    EXPECT_EQ(view->findChild<ConfirmationDialog*>(), nullptr);
    EXPECT_TRUE(devices.forgotten.empty());
}

TEST_F(DesktopDevicesViewTest, SortMenuPicksKeyAndOrder) {
    state.setBluetoothDevices({device("B", "aa:01", false), device("A", "aa:02", true)});
    auto view = page();
    view->show();
    QMenu* menu = view->sortMenu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QStringList items;
    for (QAction* action : menu->actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{"Sort by", "Name", "Status", "Type", "Order", "Ascending", "Descending"}));
    for (QAction* action : menu->actions()) {
        if (action->text() == "Name") action->trigger();
    }
    EXPECT_EQ(view->sort(), BTSort::name);
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->text() == "Name") {
            EXPECT_TRUE(action->isChecked());
        }
    }
    auto rows = view->findChildren<QWidget*>("deviceRow");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->accessibleName(), "A");
    view->setSort(BTSort::name, true);
    rows = view->findChildren<QWidget*>("deviceRow");
    EXPECT_EQ(rows[0]->accessibleName(), "B");
}

TEST_F(DesktopDevicesViewTest, VolumesEjectAndQuitWhatHoldsThem) {
    MountedVolume root{.id = "/", .name = "/", .path = "/", .isInternal = true, .totalBytes = 100LL << 30,
                       .freeBytes = 40LL << 30};
    MountedVolume stick{.id = "/media/ada/Stick", .name = "Stick", .path = "/media/ada/Stick", .ejectable = true};
    MountedVolume fixed{.id = "/mnt/share", .name = "share", .path = "/mnt/share"};
    state.setVolumes({root, stick, fixed});
    auto view = page();
    view->setTab(DevicesSubTab::volumes);
    view->show();
    EXPECT_EQ(PageChrome::of(view.get())->modifier().subtitle, std::optional<std::string>("3 mounted"));
    auto rows = view->findChildren<QWidget*>("volumeRow");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NE(rows[0]->findChild<QWidget*>("lock"), nullptr);
    EXPECT_EQ(rows[0]->findChild<QWidget*>("eject"), nullptr);
    EXPECT_EQ(rows[2]->findChild<QWidget*>("eject"), nullptr);
    EXPECT_EQ(rows[2]->findChild<QWidget*>("lock"), nullptr);
    auto* eject = qobject_cast<QAbstractButton*>(rows[1]->findChild<QWidget*>("eject"));
    ASSERT_NE(eject, nullptr);
    eject->click();
    EXPECT_EQ(devices.calls.back(), "eject /media/ada/Stick");

    // While its eject runs the button waits.
    state.setEjecting("/media/ada/Stick", true);
    eject = qobject_cast<QAbstractButton*>(view->findChildren<QWidget*>("volumeRow")[1]->findChild<QWidget*>("eject"));
    EXPECT_FALSE(eject->isEnabled());
    state.setEjecting("/media/ada/Stick", false);

    // A refusal lists who holds it; Quit asks, then signals that very process.
    ASSERT_TRUE(state.setVolumeBlockers("/media/ada/Stick", {{812, 812, "bash", 4242, true}, {813, 813, "gvfsd", 4343, false}}));
    rows = view->findChildren<QWidget*>("volumeRow");
    ASSERT_NE(rows[1]->findChild<QWidget*>("blockers"), nullptr);
    EXPECT_TRUE(texts(*rows[1]).contains("pid 812"));
    // The session's own holder is listed, and offered no quit.
    EXPECT_TRUE(texts(*rows[1]).contains("pid 813"));
    EXPECT_EQ(rows[1]->findChildren<QWidget*>("quit").size(), 1);
    qobject_cast<QAbstractButton*>(rows[1]->findChild<QWidget*>("quit"))->click();
    ConfirmationDialog* confirm = dialog(*view);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Quit bash?");
    confirm->cancel();
    EXPECT_TRUE(processes.calls.empty());
    qobject_cast<QAbstractButton*>(view->findChildren<QWidget*>("volumeRow")[1]->findChild<QWidget*>("quit"))->click();
    dialog(*view)->confirm();
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].what, "signal");
    EXPECT_EQ(processes.calls[0].processes, (std::vector<ProcessToken>{{812, 4242}}));

    view->setQuery("media");
    EXPECT_EQ(view->findChildren<QWidget*>("volumeRow").size(), 1);
}

TEST_F(DesktopDevicesViewTest, ForgettingOneDeviceFromItsConfirmation) {
    state.setBluetoothDevices({device("Mouse", "aa:01", true)});
    auto view = page();
    view->show();
    view->askToForget(state.bluetoothDevices()[0]);
    ConfirmationDialog* confirm = dialog(*view);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Forget Mouse?");
    // Return is no default: only the button confirms.
    QTest::keyClick(confirm, Qt::Key_Return);
    EXPECT_TRUE(devices.forgotten.empty());
    confirm = dialog(*view);
    ASSERT_NE(confirm, nullptr);
    confirm->confirm();
    EXPECT_EQ(devices.forgotten, (std::vector<std::vector<std::string>>{{"aa:01"}}));
}

// A confirmation names what it acts on, so two devices called alike are
// told apart: by their kind where that differs, else by their address.
TEST_F(DesktopDevicesViewTest, AConfirmationTellsDevicesCalledAlikeApart) {
    struct Case {
        const char* name;
        std::vector<BluetoothDevice> listed;
        std::vector<std::size_t> chosen;  // positions in `listed`
        std::string title;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"two Headphones, one chosen",
         {device("Headphones", "aa:01", true, "Headphones"), device("Headphones", "aa:02", false, "Headphones")},
         {1},
         "Forget 1 device?",
         "Unpairs Headphones (aa:02) from this computer. You'll need to pair again to reconnect."},
        {"alike but of other kinds",
         {device("Studio", "aa:01", true, "Headphones"), device("studio", "aa:02", false, "Speaker")},
         {0, 1},
         "Forget 2 devices?",
         "Unpairs Studio (Headphones) and studio (Speaker) from this computer. You'll need to pair again to "
         "reconnect."},
        {"none alike",
         {device("Mouse", "aa:01", true), device("Keys", "aa:02", false)},
         {0, 1},
         "Forget 2 devices?",
         "Unpairs Mouse and Keys from this computer. You'll need to pair again to reconnect."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.setBluetoothDevices(c.listed);
        auto view = page();
        view->show();
        for (std::size_t index : c.chosen) view->toggleSelection(state.bluetoothDevices()[index]);
        view->askToForgetSelected();
        ConfirmationDialog* confirm = dialog(*view);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->titleLabel()->text().toStdString(), c.title);
        EXPECT_EQ(confirm->messageLabel()->text().toStdString(), c.message);
        if (&c == &cases.front()) {
            for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
                KitEnvironment::setOverrides(view.get(), {.colorScheme = scheme, .services = &services});
                test::snapshot(view.get(), QStringLiteral("forget-alike-") +
                                               (scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light")));
            }
        }
        confirm->cancel();
    }
    // The confirmation of one device names it the same way.
    state.setBluetoothDevices(
        {device("Headphones", "aa:01", true, "Headphones"), device("Headphones", "aa:02", false, "Headphones")});
    auto view = page();
    view->show();
    view->askToForget(state.bluetoothDevices()[0]);
    ASSERT_NE(dialog(*view), nullptr);
    EXPECT_EQ(dialog(*view)->titleLabel()->text().toStdString(), "Forget Headphones (aa:01)?");
}

}  // namespace
}  // namespace desktopDevicesViewTest
}  // namespace vantry
