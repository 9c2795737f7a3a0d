#include "system/AudioProcesses.h"

#include "LogLines.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace audioProcessesTest {
namespace {

using test::FakeCommandRunner;

const std::vector<std::string> kListArguments{"--format=json", "list", "sink-inputs"};

// One playback stream as pactl lists it, cut to the fields that matter here
// (the real listing carries volume, latency and format beside them).
nlohmann::json stream(int index, std::optional<bool> corked, std::optional<std::string> pid) {
    nlohmann::json properties = {{"application.name", "Player " + std::to_string(index)},
                                 {"media.name", "Playback"}};
    if (pid) properties["application.process.id"] = *pid;
    nlohmann::json entry = {{"index", index}, {"driver", "PipeWire"}, {"sink", 0}, {"mute", false},
                            {"properties", properties}};
    if (corked) entry["corked"] = *corked;
    return entry;
}

std::shared_ptr<FakeCommandRunner> listing(const std::string& out, int exit = 0) {
    auto commands = std::make_shared<FakeCommandRunner>();
    commands->answer("pactl", kListArguments, ShellResult{out, "", exit});
    return commands;
}

TEST(AudioProcessesTest, OnlyStreamsThatAreNotCorkedNameTheirProcess) {
    nlohmann::json streams = nlohmann::json::array({
        stream(1, false, "501"),
        stream(2, true, "502"),          // paused by its player
        stream(3, false, std::nullopt),  // a loopback module: no client process
        stream(4, false, "sound"),       // not a process id
        stream(5, false, "504"),
        stream(6, false, "504"),  // a second stream of the same player
        stream(7, std::nullopt, "507"),
        stream(8, false, "-3"),
        stream(9, false, "12x"),
    });
    auto commands = listing(streams.dump());
    SystemAudioProcesses processes(commands);
    EXPECT_EQ(processes.playingAudio(), (std::set<pid_t>{501, 504}));
    ASSERT_EQ(commands->calls().size(), 1u);
    EXPECT_EQ(commands->calls()[0].arguments, kListArguments);

    SystemAudioProcesses quiet(listing("[]\n"));
    EXPECT_TRUE(quiet.playingAudio().empty());
}

// A server that cannot be asked, or that answers something else, plays
// nothing; it is said once, not at every scan, and again only after a list
// has read in between.
TEST(AudioProcessesTest, AFailedListIsEmptyAndSaidOnceUntilAListReadsAgain) {
    Log::clearRecent();
    auto commands = std::make_shared<FakeCommandRunner>();
    commands->answer("pactl", kListArguments, ShellResult{"", "Connection failure: Connection refused\n", 1});
    SystemAudioProcesses processes(commands);
    EXPECT_TRUE(processes.playingAudio().empty());
    EXPECT_TRUE(processes.playingAudio().empty());
    EXPECT_EQ(test::logLinesContaining("audio stream list read failed: exit 1"), 1);

    commands->answer("pactl", kListArguments, ShellResult{nlohmann::json::array({stream(1, false, "77")}).dump(), "", 0});
    EXPECT_EQ(processes.playingAudio(), (std::set<pid_t>{77}));

    for (const char* odd : {"", "Sink Input #1\n\tCorked: no\n", "{\"index\": 1}"}) {
        commands->answer("pactl", kListArguments, ShellResult{odd, "", 0});
        EXPECT_TRUE(processes.playingAudio().empty()) << odd;
    }
    EXPECT_EQ(test::logLinesContaining("audio stream list read failed: not a list of streams"), 1);

    ShellResult late{"", "", -2};
    late.timedOut = true;
    commands->answer("pactl", kListArguments, ShellResult{"[]", "", 0});
    EXPECT_TRUE(processes.playingAudio().empty());
    commands->answer("pactl", kListArguments, late);
    EXPECT_TRUE(processes.playingAudio().empty());
    EXPECT_EQ(test::logLinesContaining("audio stream list read failed: timed out"), 1);
}

TEST(AudioProcessesTest, WithoutARunnerNothingPlays) {
    SystemAudioProcesses processes(nullptr);
    EXPECT_TRUE(processes.playingAudio().empty());
}

// Over generated listings the set is exactly the pids of the streams the
// generator left uncorked, whatever the order, the repeats and the streams
// with no process.
VANTRY_PROPERTY(AudioProcessesProperty, ThePlayingSetIsTheUncorkedStreamsPids, ()) {
    // Corked: 0 no, 1 yes, 2 not said; pid 0: the stream names no process.
    const auto corkings = *rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 3));
    nlohmann::json listed = nlohmann::json::array();
    std::set<pid_t> expected;
    int index = 0;
    for (int corking : corkings) {
        const int pid = *rc::gen::inRange(0, 400);
        std::optional<bool> corked;
        if (corking < 2) corked = corking == 1;
        std::optional<std::string> named;
        if (pid > 0) named = std::to_string(pid);
        listed.push_back(stream(index++, corked, named));
        if (corking == 0 && pid > 0) expected.insert(pid);
    }
    SystemAudioProcesses processes(listing(listed.dump(2)));
    RC_ASSERT(processes.playingAudio() == expected);
}

}  // namespace
}  // namespace audioProcessesTest
}  // namespace vantry
