#include "system/CaptureDevices.h"

#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace vantry {
namespace captureDevicesTest {
namespace {

using test::FakeCommandRunner;

const std::vector<std::string> kSourcesArguments{"--format=json", "list", "sources"};

std::string recorded(const std::string& name) {
    std::ifstream in(std::string(VANTRY_TEST_DATA_DIR) + "/system/pactl-sources-" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CaptureDevicesTest, AMicrophoneIsInUseWhileACaptureStreamRuns) {
    struct Case {
        const char* stream;
        const char* status;
        bool inUse;
    };
    const std::vector<Case> cases{
        {"pcm0c", "state: RUNNING\nowner_pid   : 4242\n", true},
        {"pcm0c", "closed\n", false},
        {"pcm0c", "state: PREPARED\n", false},
        {"pcm0p", "state: RUNNING\n", false},  // playback, not capture
    };
    for (const auto& c : cases) {
        test::TempFolder root;
        root.write(std::string("proc/asound/card1/") + c.stream + "/sub0/status", c.status);
        root.write("proc/asound/card0/pcm0p/sub0/status", "closed\n");
        FakeCommandRunner noServer;
        EXPECT_EQ(micInUse(noServer, root.path()), c.inUse) << c.stream << " " << c.status;
    }
    test::TempFolder empty;
    FakeCommandRunner noServer;
    EXPECT_FALSE(micInUse(noServer, empty.path()));
}

// What PulseAudio 16.1's pactl listed with a null sink and a null source: no
// client, a recorder on the source, and a recorder on the sink's monitor
// while a player plays into the sink. No card is needed for the first to count.
TEST(CaptureDevicesTest, TheSoundServerSaysARecorderUsesTheMicrophoneButNotOneOfWhatPlays) {
    test::TempFolder noCards;
    struct Case {
        const char* listing;
        bool inUse;
    };
    for (const Case& c : {Case{"idle", false}, Case{"recording", true}, Case{"monitor", false}}) {
        const std::string text = recorded(c.listing);
        ASSERT_FALSE(text.empty()) << c.listing;
        FakeCommandRunner server;
        server.answer("pactl", kSourcesArguments, ShellResult{text, "", 0});
        EXPECT_EQ(micInUse(server, noCards.path()), c.inUse) << c.listing;
        EXPECT_EQ(capturingSource(text), std::optional<bool>(c.inUse)) << c.listing;
    }
}

// A server that cannot be asked, an answer that is no list, a card that
// already says so: nothing is guessed, and the server is not asked twice.
TEST(CaptureDevicesTest, AServerThatCannotBeAskedIsNoMicrophoneInUse) {
    test::TempFolder noCards;
    ShellResult late{"", "", -2};
    late.timedOut = true;
    for (const ShellResult& answer : {ShellResult{"", "Connection failure: Connection refused\n", 1}, late,
                                      ShellResult{"Source #1\n\tState: RUNNING\n", "", 0}, ShellResult{"{}", "", 0}}) {
        FakeCommandRunner server;
        server.answer("pactl", kSourcesArguments, answer);
        EXPECT_FALSE(micInUse(server, noCards.path())) << answer.out << answer.err;
        EXPECT_EQ(server.calls().size(), 1u);
    }
    EXPECT_EQ(capturingSource("Source #1\n"), std::nullopt);

    test::TempFolder card;
    card.write("proc/asound/card0/pcm0c/sub0/status", "state: RUNNING\n");
    FakeCommandRunner server;
    server.answer("pactl", kSourcesArguments, ShellResult{recorded("idle"), "", 0});
    EXPECT_TRUE(micInUse(server, card.path()));
    EXPECT_TRUE(server.calls().empty());
}

// Over generated source lists, in either way a monitor is marked, the
// microphone is in use exactly when the generator made a running source
// that monitors no output.
VANTRY_PROPERTY(CaptureDevicesProperty, AMicrophoneIsInUseExactlyWhenAnInputSourceRuns, ()) {
    const std::vector<std::string> states{"RUNNING", "IDLE", "SUSPENDED", "UNKNOWN"};
    // Marked: 0 an input, 1 pactl names the output, 2 only its class says monitor.
    const auto sources = *rc::gen::container<std::vector<std::pair<int, int>>>(
        rc::gen::pair(rc::gen::inRange(0, 4), rc::gen::inRange(0, 3)));
    nlohmann::json listed = nlohmann::json::array();
    bool expected = false;
    int index = 0;
    for (const auto& [state, marked] : sources) {
        nlohmann::json properties = {{"device.description", "Source " + std::to_string(index)},
                                     {"device.class", marked == 2 ? "monitor" : "sound"}};
        listed.push_back({{"index", index},
                          {"name", "source" + std::to_string(index)},
                          {"state", states[static_cast<std::size_t>(state)]},
                          {"monitor_source", marked == 1 ? "sink" + std::to_string(index) : ""},
                          {"mute", false},
                          {"properties", properties}});
        ++index;
        if (state == 0 && marked == 0) expected = true;
    }
    FakeCommandRunner server;
    server.answer("pactl", kSourcesArguments, ShellResult{listed.dump(), "", 0});
    test::TempFolder noCards;
    RC_ASSERT(micInUse(server, noCards.path()) == expected);
}

TEST(CaptureDevicesTest, ACameraIsInUseWhileAProcessHoldsAVideoDevice) {
    test::TempFolder root;
    root.write("dev/video0");
    root.write("dev/null");
    root.symlink("proc/100/fd/0", root / "dev/null");
    root.mkdir("proc/self-not-a-pid/fd");
    EXPECT_FALSE(cameraInUse(root.path()));
    root.symlink("proc/200/fd/5", root / "dev/video0");
    EXPECT_TRUE(cameraInUse(root.path()));
}

}  // namespace
}  // namespace captureDevicesTest
}  // namespace vantry
