#include "system/AudioProcesses.h"

#include "LogLines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace vantry {
namespace audioProcessesTest {
namespace {

// Process objects with their output flag and pid; failures on request.
class FakeAudio final : public AudioObjects {
public:
    struct Process {
        std::optional<std::uint32_t> running;  // nothing: the read fails
        std::optional<std::int32_t> pid;
    };
    std::map<std::uint32_t, Process> processes;
    std::int32_t sizeStatus = 0;
    std::int32_t listStatus = 0;

    std::int32_t propertyDataSize(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t& size) override {
        EXPECT_EQ(object, kAudioSystemObject);
        EXPECT_EQ(address.selector, audioFourCC("prs#"));
        EXPECT_EQ(address.scope, kAudioScopeGlobal);
        size = static_cast<std::uint32_t>(processes.size() * 4);
        return sizeStatus;
    }
    std::int32_t propertyData(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t& size,
                              void* data) override {
        if (address.selector == audioFourCC("prs#")) {
            if (listStatus) return listStatus;
            std::vector<std::uint32_t> ids;
            for (const auto& [id, process] : processes) ids.push_back(id);
            size = static_cast<std::uint32_t>(std::min<std::size_t>(size, ids.size() * 4));
            std::memcpy(data, ids.data(), size);
            return 0;
        }
        auto& process = processes.at(object);
        std::optional<std::uint32_t> value;
        if (address.selector == audioFourCC("piro")) value = process.running;
        if (address.selector == audioFourCC("ppid") && process.pid) value = static_cast<std::uint32_t>(*process.pid);
        if (!value) return 0x77686F3F;  // 'who?'
        std::memcpy(data, &*value, 4);
        size = 4;
        return 0;
    }
};

TEST(AudioProcessesTest, OnlyProcessesRunningOutputAreListed) {
    auto audio = std::make_shared<FakeAudio>();
    audio->processes = {{10, {1, 501}}, {11, {0, 502}}, {12, {std::nullopt, 503}}, {13, {1, std::nullopt}}, {14, {7, 504}}};
    SystemAudioProcesses processes(audio);
    EXPECT_EQ(processes.processObjects(), (std::vector<std::uint32_t>{10, 11, 12, 13, 14}));
    EXPECT_EQ(processes.playingAudio(), (std::set<pid_t>{501, 504}));

    audio->processes.clear();
    EXPECT_TRUE(processes.playingAudio().empty());
}

TEST(AudioProcessesTest, AFailedListIsEmptyAndLogged) {
    Log::clearRecent();
    auto audio = std::make_shared<FakeAudio>();
    audio->processes = {{10, {1, 501}}};
    audio->sizeStatus = 560947818;
    SystemAudioProcesses processes(audio);
    EXPECT_TRUE(processes.playingAudio().empty());
    EXPECT_EQ(test::logLinesContaining("audio process list size query failed: 560947818"), 1);
    audio->sizeStatus = 0;
    audio->listStatus = -50;
    EXPECT_TRUE(processes.playingAudio().empty());
    EXPECT_EQ(test::logLinesContaining("audio process list read failed: -50"), 1);
}

TEST(AudioProcessesTest, LinuxHasNoAudioProcessObjects) {
    Log::clearRecent();
    SystemAudioProcesses processes;
    EXPECT_TRUE(processes.playingAudio().empty());
    EXPECT_EQ(test::logLinesContaining("audio process list"), 0);
}

}  // namespace
}  // namespace audioProcessesTest
}  // namespace vantry
