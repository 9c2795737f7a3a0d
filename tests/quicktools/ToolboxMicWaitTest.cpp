// The Tools page over the real command runner and a pactl on a private PATH
// that holds every set while a file is there: muting from the grid and
// unmuting from the "Switched on" row both say on the control pressed what
// they wait for, and both take the words away once pactl has answered.
#include "quicktools/services/QuickToolsService.h"
#include "quicktools/views/ToolboxSection.h"

#include "QuickToolFakes.h"
#include "model/services/QuickToolsState.h"
#include "platform/AtomicFile.h"
#include "quicktools/views/QuickToolControl.h"
#include "quicktools/views/QuickToolFace.h"
#include "support/FakeAwakeLauncher.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QApplication>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace vantry {
namespace toolboxMicWaitTest {
namespace {

// Keeps the source's volume in a file beside it; a set waits while "hold"
// is there (a minute at most, so a test that fails never leaves it behind).
constexpr const char* kHoldingPactl = R"(#!/bin/sh
here=$(dirname "$0")
case "$1" in
  get-source-volume)
    v=$(cat "$here/volume")
    echo "Volume: front-left: 1 / $v% / 0 dB,   front-right: 1 / $v% / 0 dB" ;;
  set-source-volume)
    n=0
    while [ -f "$here/hold" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done
    echo "${3%\%}" > "$here/volume" ;;
  *) exit 1 ;;
esac
)";

constexpr int kGenerous = 30'000;

struct ToolboxMicWaitTest : ::testing::Test {
    test::TempFolder folder;
    std::unique_ptr<test::ScopedEnv> path;
    test::QuickToolWorld world;
    std::vector<std::string> toasts;
    std::unique_ptr<QuickToolsService> service;
    std::unique_ptr<ToolboxSection> section;
    std::string tools;

    void SetUp() override {
        test::ensureApp();
        tools = folder.mkdir("tools");
        const std::string pactl = folder.write("tools/pactl", kHoldingPactl);
        ::chmod(pactl.c_str(), 0755);
        folder.write("tools/volume", "40\n");
        const char* before = std::getenv("PATH");
        path = std::make_unique<test::ScopedEnv>("PATH", tools + ":" + (before ? before : "/usr/bin:/bin"));
        QuickToolsServiceParts parts;
        parts.state = &world.quickTools;
        parts.showToast = [this](const std::string& text, ToastStyle, std::optional<std::string>) {
            toasts.push_back(text);
        };
        parts.commands = std::make_shared<SystemCommandRunner>();
        // The sound server's watch is not what these tests follow.
        parts.watchLauncher = std::make_shared<test::FakeAwakeLauncher>();
        parts.bus = QDBusConnection(QStringLiteral("toolbox-mic-wait-without-a-bus"));
        service = std::make_unique<QuickToolsService>(std::move(parts));
        world.services.quickTools = service.get();
        section = std::make_unique<ToolboxSection>(world.quickTools, world.network);
        KitEnvironment::setOverrides(section.get(), {.services = &world.services});
        section->resize(760, 900);
        section->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        release();
        section.reset();
        service.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    void hold() { folder.write("tools/hold", ""); }
    void release() { std::remove((tools + "/hold").c_str()); }
};

TEST_F(ToolboxMicWaitTest, MutingAndUnmutingBothSayWhatTheyWaitForOnTheControlPressed) {
    struct Direction {
        const char* name;
        bool mute;
        std::string waiting;
        std::string toast;
        std::string volumeAfter;
    };
    const Direction directions[] = {
        {"muting from the grid", true, "Waiting for pactl to mute the microphone\u2026",
         "Microphone muted (system input)", "0\n"},
        {"unmuting from the switched-on row", false, "Waiting for pactl to unmute the microphone\u2026",
         "Microphone unmuted", "40\n"},
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.name);
        ASSERT_EQ(world.quickTools.micMuted(), !d.mute);
        // Where the press is made: the grid's row while the microphone is
        // live, the "Turn off" of its switched-on row while it is muted.
        QuickToolControl* control = section->control(QuickToolID::mic);
        ControlPillButton* turnOff = section->turnOffButton(QuickToolID::mic);
        ASSERT_EQ(control != nullptr, d.mute);
        ASSERT_EQ(turnOff != nullptr, !d.mute);
        // What the pressed control shows as its second line.
        auto shown = [&]() -> std::optional<std::string> {
            if (d.mute) {
                QuickToolControl* now = section->control(QuickToolID::mic);
                return now ? std::optional(now->rowFace()->explanation()->text().toStdString()) : std::nullopt;
            }
            KitText* words = section->waitingText(QuickToolID::mic);
            return words && words->isVisibleTo(section.get()) ? std::optional(words->text().toStdString())
                                                              : std::nullopt;
        };
        const auto before = shown();
        EXPECT_NE(before, d.waiting);
        toasts.clear();
        hold();
        test::click(d.mute ? static_cast<QWidget*>(control->rowFace()) : static_cast<QWidget*>(turnOff));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == d.waiting; }, kGenerous))
            << "shown: " << shown().value_or("(nothing)");
        if (!d.mute) {
            EXPECT_EQ(section->turnOffButton(QuickToolID::mic)->accessibleDescription().toStdString(), d.waiting);
        }
        // Nothing is said before pactl answers.
        EXPECT_TRUE(toasts.empty());
        release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, kGenerous));
        EXPECT_EQ(toasts.front(), d.toast);
        EXPECT_EQ(readWholeFile(tools + "/volume").value_or(""), d.volumeAfter);
        EXPECT_EQ(world.quickTools.micMuted(), d.mute);
        EXPECT_FALSE(world.quickTools.waitingWords(QuickToolID::mic));
        QApplication::processEvents();
        // The switch has moved: the words went with the act.
        EXPECT_EQ(section->waitingText(QuickToolID::mic), nullptr);
        if (QuickToolControl* now = section->control(QuickToolID::mic)) {
            EXPECT_NE(now->rowFace()->explanation()->text().toStdString(), d.waiting);
        }
    }
}

}  // namespace
}  // namespace toolboxMicWaitTest
}  // namespace vantry
