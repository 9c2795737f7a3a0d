#include "disk/DiskServiceFixture.h"
#include "disk/views/VolumePickerGrid.h"
#include "disk/views/VolumeTile.h"
#include "support/HoldingRunner.h"
#include "ui/views/KitText.h"

#include <chrono>

namespace vantry {
namespace diskEjectWaitsTest {
namespace {

using test::volume;

class DiskEjectWaitsTest : public test::DiskServiceFixture {};

// A held udisksctl step says on the volume's own Eject what it waits for;
// the words go when it ends; a step answered at once
// says nothing; a step past its limit is said to have run out of time.
TEST_F(DiskEjectWaitsTest, AHeldEjectSaysOnItsVolumeWhatItWaitsFor) {
    const std::string udisksctl = "/usr/bin/udisksctl";
    folder.write("table/proc/self/mountinfo",
                 "22 1 259:2 / / rw - ext4 /dev/vda rw\n"
                 "40 22 8:17 / /media/usb rw,nosuid - exfat /dev/sdb1 rw\n");
    parts().tools = std::make_shared<ToolLocations>(
        [udisksctl](std::string_view name) { return name == "udisksctl" ? udisksctl : std::string(); });
    runner->answerAny(udisksctl, ShellResult{"", "", 0});
    auto holding = std::make_shared<test::HoldingRunner>(runner, "udisksctl");
    holding->heldArgument = "unmount";
    parts().commands = holding;
    auto startup = volume("root", VolumeRole::startup);
    auto stick = volume("usb", VolumeRole::removable);
    mounted = {startup, stick};
    make().refreshVolumes();
    ASSERT_TRUE(waitFor([&] { return scan().volumes() == mounted; }));
    VolumePickerGrid grid(scan());
    const auto tileWords = [&]() -> std::optional<std::string> {
        for (VolumeTile* tile : grid.tiles()) {
            if (tile->volume().id != stick.id) continue;
            auto* words = tile->findChild<KitText*>(QStringLiteral("ejectWaiting"));
            if (!words || words->isHidden()) return std::nullopt;
            return words->text().toStdString();
        }
        return std::nullopt;
    };
    const std::string waiting = "Waiting for udisksctl to unmount Disk usb\u2026";

    using Run = test::HoldingRunner::Run;
    for (Run run : test::HoldingRunner::kRuns) {
        SCOPED_TRACE(test::HoldingRunner::named(run));
        holding->holdFor(run);
        std::vector<std::string> shown;
        const auto heard = QObject::connect(&scan(), &DiskScanState::ejectWaitsChanged, [&] {
            for (const auto& [id, words] : scan().ejectWaits()) shown.push_back(words);
        });
        const auto toastsBefore = toasts.size();
        const auto started = std::chrono::steady_clock::now();
        make().ejectVolume(stick);
        if (run == Run::held) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return scan().ejectWaits().contains(stick.id); }, 20'000));
            EXPECT_EQ(scan().ejectWaits().at(stick.id), waiting);
            EXPECT_EQ(tileWords(), waiting);
            holding->release();
            ASSERT_TRUE(waitFor([&] { return toasts.size() > toastsBefore; }));
            EXPECT_EQ(toasts.back().text, "Ejected Disk usb");
            EXPECT_FALSE(scan().ejectWaits().contains(stick.id));
            EXPECT_EQ(tileWords(), std::nullopt);
        } else if (run == Run::pastItsLimit) {
            ASSERT_TRUE(waitFor([&] { return toasts.size() > toastsBefore; }));
            EXPECT_EQ(toasts.back().text,
                      "Couldn't eject Disk usb \u00b7 udisksctl took longer than 30 seconds to unmount Disk usb");
            EXPECT_EQ(holding->limits().back(), std::optional<double>(30.0));
        } else {
            ASSERT_TRUE(waitFor([&] { return toasts.size() > toastsBefore; }));
            // An answer the machine was too busy to deliver before the wait
            // is said took that long: only a quick one must stay quiet (a
            // coarse timer may fire up to a twentieth early).
            const bool quick = std::chrono::steady_clock::now() - started <
                               std::chrono::duration<double>(kWaitSaidAfterSeconds * 0.9);
            QTest::qWait(static_cast<int>(kWaitSaidAfterSeconds * 1000) + 300);
            if (quick) {
                EXPECT_TRUE(shown.empty()) << "a quick eject said it waits";
            }
            EXPECT_EQ(tileWords(), std::nullopt);
        }
        QObject::disconnect(heard);
        mounted = {startup, stick};
        make().refreshVolumes();
        ASSERT_TRUE(waitFor([&] { return scan().volumes() == mounted; }));
    }
    holding->release();
}

}  // namespace
}  // namespace diskEjectWaitsTest
}  // namespace vantry
