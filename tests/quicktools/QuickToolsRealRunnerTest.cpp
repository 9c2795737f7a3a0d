// The microphone mute through the real command runner, which finds pactl on
// the children's search path itself: a recording pactl on a temporary PATH
// stands in for the sound server, and a folder and a file without the
// execute bit named pactl lie in front of it.
#include "quicktools/services/QuickToolsService.h"

#include "model/services/QuickToolsState.h"
#include "support/FakeAwakeLauncher.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vantry {
namespace quickToolsRealRunnerTest {
namespace {

// Keeps the default source's volume in a file beside it; "ignore" there makes
// sets answer yes without taking, as a server that lost the source does.
constexpr const char* kRecordingPactl = R"(#!/bin/sh
here=$(dirname "$0")
echo "$*" >> "$here/calls"
case "$1" in
  get-source-volume)
    v=$(cat "$here/volume")
    echo "Volume: front-left: 1 / $v% / 0 dB,   front-right: 1 / $v% / 0 dB" ;;
  set-source-volume)
    [ -f "$here/ignore" ] || echo "${3%\%}" > "$here/volume" ;;
  *) exit 1 ;;
esac
)";

std::string contents(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

struct QuickToolsRealRunnerTest : ::testing::Test {
    test::TempFolder folder;
    std::unique_ptr<test::ScopedEnv> path;
    QuickToolsState state;
    std::vector<std::string> toasts;
    std::string tools;

    void SetUp() override {
        test::ensureApp();
        folder.mkdir("folder-first/pactl");
        folder.write("plain-file/pactl", "#!/bin/sh\necho not me\n");
        tools = folder.mkdir("tools");
        const std::string pactl = folder.write("tools/pactl", kRecordingPactl);
        ::chmod(pactl.c_str(), 0755);
        folder.write("tools/volume", "40\n");
        const char* before = std::getenv("PATH");
        path = std::make_unique<test::ScopedEnv>(
            "PATH", folder / "folder-first" + ":" + folder / "plain-file" + ":relative:" + tools + ":" +
                        (before ? before : "/usr/bin:/bin"));
    }

    std::unique_ptr<QuickToolsService> make() {
        QuickToolsServiceParts parts;
        parts.state = &state;
        parts.showToast = [this](const std::string& text, ToastStyle, std::optional<std::string>) {
            toasts.push_back(text);
        };
        parts.commands = std::make_shared<SystemCommandRunner>();
        // The sound server's watch is not what these tests follow.
        parts.watchLauncher = std::make_shared<test::FakeAwakeLauncher>();
        parts.bus = QDBusConnection(QStringLiteral("real-runner-without-a-bus"));
        return std::make_unique<QuickToolsService>(std::move(parts));
    }
};

TEST_F(QuickToolsRealRunnerTest, MutedIsSaidOnlyWhenPactlReadsItBack) {
    struct Case {
        const char* what;
        bool setsTake;
        std::string toast;
        bool muted;
    };
    for (const Case& c : {Case{"the server takes it", true, "Microphone muted (system input)", true},
                          Case{"sets say yes but do not take", false,
                               "pactl could not mute the microphone, so nothing was muted.", false}}) {
        SCOPED_TRACE(c.what);
        folder.write("tools/volume", "40\n");
        folder.write("tools/calls", "");
        if (c.setsTake) {
            std::remove((tools + "/ignore").c_str());
        } else {
            folder.write("tools/ignore", "");
        }
        state.setMicMuted(false);
        toasts.clear();
        auto service = make();
        service->setMicMuted(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 10'000));
        EXPECT_EQ(toasts.back(), c.toast);
        EXPECT_EQ(state.micMuted(), c.muted);
        // The recording pactl was the one run: read, set, read back.
        EXPECT_EQ(contents(tools + "/calls"),
                  "get-source-volume @DEFAULT_SOURCE@\nset-source-volume @DEFAULT_SOURCE@ 0%\n"
                  "get-source-volume @DEFAULT_SOURCE@\n");
    }

    // And back: the level the mute read, read back above zero.
    std::remove((tools + "/ignore").c_str());
    folder.write("tools/volume", "40\n");
    toasts.clear();
    auto service = make();
    service->setMicMuted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 1; }, 10'000));
    service->setMicMuted(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 2; }, 10'000));
    EXPECT_EQ(toasts.back(), "Microphone unmuted");
    EXPECT_EQ(contents(tools + "/volume"), "40\n");
    EXPECT_FALSE(state.micMuted());
}

}  // namespace
}  // namespace quickToolsRealRunnerTest
}  // namespace vantry
