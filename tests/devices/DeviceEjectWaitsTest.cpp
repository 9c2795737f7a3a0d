#include "devices/services/DevicesService.h"

#include "devices/services/DevicesState.h"
#include "devices/views/DesktopDevicesView.h"
#include "support/FakeCommandRunner.h"
#include "support/HoldingRunner.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitText.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace deviceEjectWaitsTest {
namespace {

// The machine's eject over a recorded udisksctl and a mount table of the
// fixture's own; nothing else of the machine is read.
class EjectOnlyProbes final : public DeviceProbing {
public:
    SystemDeviceProbes system;
    DeviceScan scan() override { return {}; }
    std::vector<VolumeBlocker> volumeBlockers(const std::string&) override { return {}; }
    bool bluetoothControlAvailable() override { return false; }
    std::expected<void, std::string> unpair(const std::string&) override { return {}; }
    std::optional<std::string> eject(const std::string& mountPath, const EjectStepStarted& stepStarted) override {
        return system.eject(mountPath, stepStarted);
    }
    std::optional<std::vector<VolumeDescription>> listVolumes() override { return std::vector<VolumeDescription>{}; }
    bool openBluetoothSettings() override { return false; }
};

// A held udisksctl step says on the volume's row what it waits for within a
// few seconds, and the words go when it ends; one answered at once says
// nothing; one past its limit says what it waited for.
TEST(DeviceEjectWaitsTest, AHeldEjectSaysOnItsRowWhatItWaitsFor) {
    test::ensureApp();
    test::TempFolder folder;
    folder.write("proc/self/mountinfo",
                 "22 1 259:2 / / rw - ext4 /dev/vda rw\n"
                 "40 22 8:17 / /media/ada/Stick rw,nosuid - exfat /dev/sdb1 rw\n");
    auto recorded = std::make_shared<test::FakeCommandRunner>();
    recorded->answerAny("/usr/bin/udisksctl", ShellResult{"", "", 0});
    const std::string waiting = "Waiting for udisksctl to unmount Stick\u2026";

    using Run = test::HoldingRunner::Run;
    for (Run run : test::HoldingRunner::kRuns) {
        SCOPED_TRACE(test::HoldingRunner::named(run));
        auto holding = std::make_shared<test::HoldingRunner>(recorded, "udisksctl");
        holding->heldArgument = "unmount";
        holding->holdFor(run);
        auto probes = std::make_shared<EjectOnlyProbes>();
        probes->system.commands = holding;
        probes->system.locate = [](std::string_view name) {
            return name == "udisksctl" ? std::string("/usr/bin/udisksctl") : std::string();
        };
        probes->system.mountTableRoot = folder.path();
        DevicesState state;
        MountedVolume stick;
        stick.id = "stick";
        stick.name = "Stick";
        stick.path = "/media/ada/Stick";
        stick.ejectable = true;
        state.setVolumes({stick});
        std::vector<std::string> toasts;
        DevicesServiceParts parts;
        parts.state = &state;
        parts.probes = probes;
        parts.showToast = [&](std::string text, ToastStyle, std::optional<std::string>) { toasts.push_back(std::move(text)); };
        auto service = std::make_unique<DevicesService>(parts);
        DesktopDevicesView page(state, "/home/ada");
        page.setTab(DevicesSubTab::volumes);
        const auto rowWords = [&]() -> std::optional<std::string> {
            auto* words = page.findChild<KitText*>(QStringLiteral("ejectWaiting"));
            if (!words) return std::nullopt;
            return words->text().toStdString();
        };
        std::vector<std::string> shown;
        QObject::connect(&state, &DevicesState::devicesChanged, [&] {
            for (const auto& [id, words] : state.ejectWaits()) shown.push_back(words);
        });

        const auto started = std::chrono::steady_clock::now();
        service->ejectVolume(stick);
        if (run == Run::held) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return state.ejectWaits().contains(stick.id); }, 4'000));
            EXPECT_EQ(state.ejectWaits().at(stick.id), waiting);
            EXPECT_EQ(rowWords(), waiting);
            holding->release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
            EXPECT_EQ(toasts.front(), "Ejected Stick");
            EXPECT_TRUE(state.ejectWaits().empty());
            EXPECT_EQ(rowWords(), std::nullopt);
        } else if (run == Run::pastItsLimit) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
            EXPECT_EQ(toasts.front(), "Couldn't eject Stick \u00b7 udisksctl took longer than 30 seconds to unmount Stick");
            EXPECT_EQ(holding->limits(), std::vector<std::optional<double>>{30.0});
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
            EXPECT_EQ(toasts.front(), "Ejected Stick");
            // An answer the machine was too busy to deliver before the wait
            // is said took that long: only a quick one must stay quiet (a
            // coarse timer may fire up to a twentieth early).
            const bool quick = std::chrono::steady_clock::now() - started <
                               std::chrono::duration<double>(kWaitSaidAfterSeconds * 0.9);
            QTest::qWait(static_cast<int>(kWaitSaidAfterSeconds * 1000) + 300);
            if (quick) {
                EXPECT_TRUE(shown.empty()) << "a quick eject said it waits";
            }
            EXPECT_EQ(rowWords(), std::nullopt);
        }
        holding->release();
        service.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
}

}  // namespace
}  // namespace deviceEjectWaitsTest
}  // namespace vantry
